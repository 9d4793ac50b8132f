#include "launch/core/ErrorLog.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace qvx;

namespace {

// Seven header lines as the emulator writes them, with the given line end.
QByteArray Header(const QByteArray& end)
{
    QByteArray bytes;
    const char* lines[] = {"Quorvantix log",      "Version 0.3a", "Date 2024-05-01", "ROM /roms/game1.zip",
                           "Input system dinput", "Threads 2",    "Board ready"};
    for (const char* line : lines)
        bytes += QByteArray(line) + end;
    return bytes;
}

} // namespace

class ErrorLogTest : public QObject {
    Q_OBJECT
  private slots:
    void readsAndDeletesTheLog_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reportsError");
        QTest::addColumn<QString>("errorText");

        QTest::newRow("normal end after line seven")
            << "error.log" << Header("\r\n") + "Program terminated normally.\r\n"
            << false << "";
        QTest::newRow("marker inside a later line")
            << "error.log" << Header("\r\n") + "Closing. Program terminated normally. Bye\r\n"
            << false << "";
        QTest::newRow("marker only in the header")
            << "error.log"
            << QByteArray("Program terminated normally.\r\n") + Header("\r\n").mid(16) + "Board lost.\r\n"
            << true << "Board lost.\r\n";
        QTest::newRow("marker in capitals")
            << "error.log" << Header("\r\n") + "PROGRAM TERMINATED NORMALLY.\r\n"
            << false << "";
        QTest::newRow("log name in capitals")
            << "ERROR.LOG" << Header("\r\n") + "program terminated normally.\r\n"
            << false << "";
        QTest::newRow("ten lines") << "error.log"
                                   << Header("\r\n") +
                                          "   Lost sync with the board.\r\nAddress 0x0040\r\nStopped.  \r\n"
                                   << true << "Lost sync with the board.\r\nAddress 0x0040\r\nStopped.  \r\n";
        QTest::newRow("ten lines without final line end")
            << "error.log" << Header("\r\n") + "  one\r\ntwo\r\nthree" << true << "one\r\ntwo\r\nthree\r\n";
        QTest::newRow("seven lines") << "error.log" << Header("\r\n") << true << "";
        QTest::newRow("fewer than seven lines")
            << "error.log" << QByteArray("Quorvantix log\r\n") << true << "";
        QTest::newRow("empty file") << "error.log" << QByteArray() << true << "";
        QTest::newRow("LF line ends") << "error.log" << Header("\n") + "Bad opcode\nat 0x10\n"
                                      << true << "Bad opcode\r\nat 0x10\r\n";
        QTest::newRow("LF line ends, normal end")
            << "error.log" << Header("\n") + "Program terminated normally.\n"
            << false << "";
        QTest::newRow("CR line ends")
            << "error.log" << Header("\r") + "Bad opcode\rat 0x10\r" << true << "Bad opcode\r\nat 0x10\r\n";
        QTest::newRow("empty later lines are kept") << "error.log" << Header("\r\n") + "\r\nFault\r\n"
                                                    << true << "\r\nFault\r\n";
        QTest::newRow("Windows-1252 text") << "error.log" << Header("\r\n") + "Fehler \xe4 Ger\xe4t\r\n"
                                           << true << QString::fromUtf8("Fehler \xc3\xa4 Ger\xc3\xa4t\r\n");
    }

    void readsAndDeletesTheLog()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reportsError);
        QFETCH(QString, errorText);

        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        test::WriteFile(path, bytes);

        const std::optional<QString> report = ReadErrorLog(dir.path());
        QCOMPARE(report.has_value(), reportsError);
        QVERIFY(!QFile::exists(path));
        if (reportsError)
            QCOMPARE(*report, errorText);
    }

    void missingLogAnswersFalse()
    {
        QTemporaryDir dir;
        QVERIFY(!ReadErrorLog(dir.path()));
        // A folder of that name is no log and stays.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("error.log")));
        QVERIFY(!ReadErrorLog(dir.path()));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("error.log"))).isDir());
    }

    void unreadableLogStaysAndAnswersFalse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("error.log"));
        test::WriteFile(path, Header("\r\n") + "Fault\r\n");
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission");
        QVERIFY(!ReadErrorLog(dir.path()));
        QVERIFY(QFile::exists(path));
    }

    void exactNameWinsOverOtherCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("error.log")), Header("\r\n") + "Exact\r\n");
        test::WriteFile(dir.filePath(QStringLiteral("Error.LOG")), Header("\r\n") + "Other\r\n");
        QCOMPARE(ReadErrorLog(dir.path()), std::optional<QString>(QStringLiteral("Exact\r\n")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("error.log"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Error.LOG"))));
    }

    void parsesWithoutAFile()
    {
        QString report = QStringLiteral("unchanged");
        QVERIFY(!ParseErrorLog(Header("\r\n") + "x\r\nProgram Terminated Normally.\r\n", report));
        QCOMPARE(report, QStringLiteral("unchanged"));
        QVERIFY(ParseErrorLog(Header("\r\n") + " \t tab stays \r\n", report));
        QCOMPARE(report, QStringLiteral("\t tab stays \r\n"));
    }
};

QVX_TEST_MAIN(ErrorLogTest)
#include "test_error_log.moc"
