/*
 * Checks two text helpers with Qt Test: JoinLines, which turns raw bytes with any mix of line ends
 * into text whose lines all end in CR LF, and Utf8Builder, which appends text, numbers and
 * settings to a growing UTF-8 buffer. Qt runs each test slot once for every row its _data slot
 * adds, and QFETCH picks the columns by name.
 */
#include "platform/core/TextLines.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace qvx;

class TextLinesTest : public QObject {
    Q_OBJECT
  private slots:
    void lineEndsBecomeCrLf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("CR") << QByteArray("a\rb\r") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\r\n") << QStringLiteral("a\r\nb\r\nc\r\nd\r\n");
        // A last line without an end still gets CR LF, while the empty input above stays empty.
        QTest::newRow("no final end") << QByteArray("a\r\nb") << QStringLiteral("a\r\nb\r\n");
        // Read as LF, CR LF, CR: three empty lines, not four.
        QTest::newRow("empty lines") << QByteArray("\n\r\n\r") << QStringLiteral("\r\n\r\n\r\n");
        // The first CR ends a line by itself; only the second pairs with the LF, so an empty line
        // lies between a and b.
        QTest::newRow("CR then LF apart") << QByteArray("a\r\r\nb") << QStringLiteral("a\r\n\r\nb\r\n");
        // Lines longer than four characters take the four-at-a-time path; the end falls on each offset.
        for (int length = 4; length <= 9; ++length) {
            const QByteArray line(length, 'x');
            QTest::addRow("LF after %d", length)
                << line + "\n" + line << QString::fromLatin1(line + "\r\n" + line + "\r\n");
            QTest::addRow("CR LF after %d", length) << line + "\r\n" << QString::fromLatin1(line + "\r\n");
        }
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9\n") << QStringLiteral("Caf\u00E9\r\n");
        // E9 followed by CR is not valid UTF-8, so the expected text takes the byte as
        // Windows-1252.
        QTest::newRow("Windows-1252 line")
            << QByteArray("Caf\xE9\r\nok\r\n") << QStringLiteral("Caf\u00E9\r\nok\r\n");
    }
    void lineEndsBecomeCrLf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(JoinLines(bytes), text);
    }

    void builderWritesUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ASCII") << QStringLiteral("FullScreen");
        // A character beyond ASCII at each place of the four-at-a-time copy.
        for (int at = 0; at < 6; ++at)
            QTest::addRow("non-ASCII at %d", at) << QStringLiteral("abcdef").replace(at, 1, u'\u00E9');
        // Every length around the four-at-a-time copy, and a unit above ASCII whose low byte is.
        for (int length = 1; length <= 9; ++length)
            QTest::addRow("ASCII of %d", length) << QStringLiteral("abcdefghi").left(length);
        // The low byte of 0x0161 is 0x61, an ASCII letter, so a check of low bytes alone would let
        // it through.
        QTest::newRow("high byte only") << QStringLiteral("ab") + QChar(0x0161) + QStringLiteral("cd");
        QTest::newRow("three-byte") << QStringLiteral("x\u20ACy");
        QTest::newRow("four-byte") << QString::fromUcs4(U"a\U0001F3AEb");
    }
    void builderWritesUtf8()
    {
        QFETCH(QString, text);
        // Room for one byte only: every add must grow the buffer it writes into.
        Utf8Builder out(1);
        out.add(QLatin1StringView("["));
        out.add(text);
        out.crLf();
        out.addSetting(text, QStringLiteral("v"));
        out.addNumber(-42);
        out.addLine("Name = ", text);
        out.addLine(QByteArrayView(), text);
        // The fixed part is 1 for the bracket, 2 for crLf, 6 for " = v" with its end, 3 for -42, 7
        // for "Name = " and 2 for each addLine end: 23. The text itself is written four times.
        QCOMPARE(out.size(), 23 + 4 * text.toUtf8().size());
        QCOMPARE(out.take(), "[" + text.toUtf8() + "\r\n" + text.toUtf8() +
                                 " = v\r\n-42Name = " + text.toUtf8() + "\r\n" + text.toUtf8() + "\r\n");
    }
};

QVX_TEST_MAIN(TextLinesTest)
#include "test_text_lines.moc"
