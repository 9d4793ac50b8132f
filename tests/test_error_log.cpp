/*
 * Writes error logs into temporary folders, lets ReadErrorLog or ParseErrorLog digest them, and
 * checks both the answer and what is left on disk. A log counts as an error unless the normal-end
 * marker stands somewhere after its seven header lines; the report is the text from line eight on.
 * ReadErrorLog on a folder answers an empty optional both for a normal end and for a log it cannot
 * read, so the tests tell these apart by whether the file is gone. ParseErrorLog works on bytes
 * alone and serves as the yardstick for reading in steps. The last test hands a report straight to
 * the error window.
 */
#include "launch/ErrorReportDialog.h"
#include "launch/core/ErrorLog.h"
#include "support/FifoWatch.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

using namespace qvx;

namespace {

// Seven header lines as the emulator writes them, with the given line end.
QByteArray Header(const QByteArray& end)
{
    // With CR LF the first line takes 16 bytes (14 characters and the line end), so
    // Header("\r\n").mid(16) leaves lines two to seven. Tests that put a first line of their own
    // in front rely on this; changing that line's length breaks them.
    QByteArray bytes;
    const char* lines[] = {"Quorvantix log",      "Version 0.3a", "Date 2024-05-01", "ROM /roms/game1.zip",
                           "Input system dinput", "Threads 2",    "Board ready"};
    for (const char* line : lines)
        bytes += QByteArray(line) + end;
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test, except a slot ending in _data, which fills the table
// for the test of the same name.
class ErrorLogTest : public QObject {
    Q_OBJECT
  private slots:
    void readsAndDeletesTheLog_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reportsError");
        // Compared only where reportsError is true; rows with a normal end leave it empty.
        QTest::addColumn<QString>("errorText");

        QTest::newRow("normal end after line seven")
            << "error.log" << Header("\r\n") + "Program terminated normally.\r\n"
            << false << "";
        // The marker need not fill its line: text before and after it does not matter.
        QTest::newRow("marker inside a later line")
            << "error.log" << Header("\r\n") + "Closing. Program terminated normally. Bye\r\n"
            << false << "";
        // The marker replaces line one and six header lines follow, so "Board lost." is line
        // eight. A marker within the first seven lines does not count as a normal end.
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
        // Spaces before the first report line are dropped, while those after "Stopped." stay.
        QTest::newRow("ten lines") << "error.log"
                                   << Header("\r\n") +
                                          "   Lost sync with the board.\r\nAddress 0x0040\r\nStopped.  \r\n"
                                   << true << "Lost sync with the board.\r\nAddress 0x0040\r\nStopped.  \r\n";
        // A last line without a line end gets CR LF in the report.
        QTest::newRow("ten lines without final line end")
            << "error.log" << Header("\r\n") + "  one\r\ntwo\r\nthree" << true << "one\r\ntwo\r\nthree\r\n";
        // Without a line eight there is no marker either, so this is an error with an empty text:
        // the optional holds an empty string, which differs from holding nothing.
        QTest::newRow("seven lines") << "error.log" << Header("\r\n") << true << "";
        QTest::newRow("fewer than seven lines")
            << "error.log" << QByteArray("Quorvantix log\r\n") << true << "";
        QTest::newRow("empty file") << "error.log" << QByteArray() << true << "";
        // Whatever line end the log uses, the report has CR LF.
        QTest::newRow("LF line ends") << "error.log" << Header("\n") + "Bad opcode\nat 0x10\n"
                                      << true << "Bad opcode\r\nat 0x10\r\n";
        QTest::newRow("LF line ends, normal end")
            << "error.log" << Header("\n") + "Program terminated normally.\n"
            << false << "";
        QTest::newRow("CR line ends")
            << "error.log" << Header("\r") + "Bad opcode\rat 0x10\r" << true << "Bad opcode\r\nat 0x10\r\n";
        // Dropping the leading spaces must stop at the line end, or this empty first line would be
        // lost.
        QTest::newRow("empty later lines are kept") << "error.log" << Header("\r\n") + "\r\nFault\r\n"
                                                    << true << "\r\nFault\r\n";
        QTest::newRow("Windows-1252 text") << "error.log" << Header("\r\n") + "Fehler \xe4 Ger\xe4t\r\n"
                                           << true << QString::fromUtf8("Fehler \xc3\xa4 Ger\xc3\xa4t\r\n");
        // The bytes FC DF in line one are not valid UTF-8, so the whole log is read as
        // Windows-1252, skipped header included. The later C3 A9, which would be one é in UTF-8,
        // therefore comes out as two characters. The literal is split because "\xdfe" would be
        // taken as one longer hex escape.
        QTest::newRow("Windows-1252 only in the header")
            << "error.log"
            << QByteArray("Gr\xfc\xdf"
                          "e\r\n") +
                   Header("\r\n").mid(16) + "caf\xc3\xa9\r\n"
            << true << QString::fromUtf8("caf\xc3\x83\xc2\xa9\r\n");
        // The log is read 64 KB at a time: here the CR of a CR LF ends one read, its LF starts the next.
        QTest::newRow("CR LF across two reads")
            << "error.log" << QByteArray(65535, 'h') + "\r\n" + Header("\r\n").mid(16) + "Fault\r\n"
            << true << "Fault\r\n";
        // Past the header a byte-order mark is a character of the report, as in the log read whole.
        QTest::newRow("byte-order mark opening the report")
            << "error.log"
            << Header("\r\n") + "\xef\xbb\xbf"
                                "Fault\r\n"
            << true << QString(QChar(0xFEFF)) + QStringLiteral("Fault\r\n");
        QTest::newRow("byte-order mark opening the file") << "error.log"
                                                          << "\xef\xbb\xbf" + Header("\r\n") + "Fault\r\n"
                                                          << true << "Fault\r\n";
        // 60000 lines of 18 bytes are 1,080,000 bytes, so the marker lies beyond the 1 MB of
        // report that is kept and must still be found.
        QTest::newRow("normal end after a long report")
            << "error.log"
            << Header("\r\n") + QByteArray("line of a report\r\n").repeated(60000) +
                   "Program terminated normally.\r\n"
            << false << "";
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

        const std::optional<QString> report = ReadErrorLog(dir.path(), 0);
        QCOMPARE(report.has_value(), reportsError);
        // The log is deleted after a normal end as well as after an error.
        QVERIFY(!QFile::exists(path));
        if (reportsError)
            QCOMPARE(*report, errorText);

        // Read in steps of every small size, so that every byte once starts a step, the log
        // reads as its bytes do at once.
        QString whole;
        const bool wholeError = ParseErrorLog(bytes, whole);
        QCOMPARE(wholeError, reportsError);
        // Tiny steps would be slow on the long report. 4093 shares no factor with its 18-byte
        // lines, so the step borders still fall on every position within a line, between CR and LF
        // too.
        const QList<qint64> steps =
            bytes.size() > 256 * 1024 ? QList<qint64>{4093} : QList<qint64>{1, 2, 3, 5, 7};
        for (const qint64 step : steps) {
            // A new buffer for each step size starts reading at the first byte again.
            QBuffer device(&bytes);
            QVERIFY(device.open(QIODevice::ReadOnly));
            QString report;
            const ErrorLogReading reading = ReadErrorLog(device, 0, report, step);
            QCOMPARE(reading, reportsError ? ErrorLogReading::Error : ErrorLogReading::NormalEnd);
            if (reportsError)
                QCOMPARE(report, whole);
        }
    }

    void missingLogAnswersFalse()
    {
        QTemporaryDir dir;
        // With no log at all the answer is the same empty optional as after a normal end.
        QVERIFY(!ReadErrorLog(dir.path(), 0));
        // A folder of that name is no log and stays.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("error.log")));
        QVERIFY(!ReadErrorLog(dir.path(), 0));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("error.log"))).isDir());
    }

    void unreadableLogStaysAndAnswersFalse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("error.log"));
        test::WriteFile(path, Header("\r\n") + "Fault\r\n");
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QFile probe(path);
        // A user such as root opens the file despite its permissions, and then the case cannot be
        // produced.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission");
        QVERIFY(!ReadErrorLog(dir.path(), 0));
        // On Unix, deleting needs write permission on the folder, not on the file, so the file
        // would be gone had ReadErrorLog tried to delete it unread.
        QVERIFY(QFile::exists(path));
    }

    // Needs a file system that tells upper from lower case, so that both logs can exist side by
    // side.
    void exactNameWinsOverOtherCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("error.log")), Header("\r\n") + "Exact\r\n");
        test::WriteFile(dir.filePath(QStringLiteral("Error.LOG")), Header("\r\n") + "Other\r\n");
        QCOMPARE(ReadErrorLog(dir.path(), 0), std::optional<QString>(QStringLiteral("Exact\r\n")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("error.log"))));
        // Only the log that was read is deleted; the other one stays.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Error.LOG"))));
    }

    void parsesWithoutAFile()
    {
        // A value to recognise: after a normal end the caller's string must be left as it was.
        QString report = QStringLiteral("unchanged");
        QVERIFY(!ParseErrorLog(Header("\r\n") + "x\r\nProgram Terminated Normally.\r\n", report));
        QCOMPARE(report, QStringLiteral("unchanged"));
        // Only spaces are dropped at the start: the one before the tab goes, while the tab and all
        // after it stay.
        QVERIFY(ParseErrorLog(Header("\r\n") + " \t tab stays \r\n", report));
        QCOMPARE(report, QStringLiteral("\t tab stays \r\n"));
    }

    // A log of 100 MB is read in part: the header skipped as it comes, at most 1 MB of whole report
    // lines kept and a line saying that the report was cut; the marker counts wherever it is.
    void hugeLogsAreReadInPart_data()
    {
        // The table holds only a name for each log; the test builds the bytes itself, so 100 MB
        // are not kept for every row.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("reportsError");
        QTest::newRow("100 MB report, marker at the end") << "marker at the end" << false;
        QTest::newRow("100 MB report without marker") << "no marker" << true;
        QTest::newRow("100 MB header line") << "long header" << true;
        QTest::newRow("4 MB report without a line end") << "one line" << true;
    }
    void hugeLogsAreReadInPart()
    {
        QFETCH(QString, shape);
        QFETCH(bool, reportsError);
        QTemporaryDir dir;
        AppState state = test::MakeState(dir.path());
        // A language other than 0 shows that the line about the cut is taken from the language
        // passed in.
        state.Language = 1;
        const QString path = dir.filePath(QStringLiteral("error.log"));
        const QByteArray line = "Board 0x0040 lost sync, retrying\r\n"; // 35 bytes
        const qsizetype lines = 100 * 1024 * 1024 / line.size();
        QString expected;
        {
            // The inner block closes the file, and so writes out what is buffered, before
            // ReadErrorLog opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (shape == QLatin1String("long header")) {
                file.write(QByteArray(100 * 1024 * 1024, 'h') + "\r\n" + Header("\r\n").mid(16) +
                           "Fault\r\n");
                // Line one alone is 100 MB, yet no line about a cut is expected: skipped header
                // bytes do not count towards the limit.
                expected = QStringLiteral("Fault\r\n");
            } else if (shape == QLatin1String("one line")) {
                // An "a" and then two-byte characters: the cut at 1 MB falls inside one.
                file.write(Header("\r\n") + "a" + QByteArray("\xC3\xA9").repeated(2 * 1024 * 1024));
                // The "a" takes one byte and each é two, so kMaxReportBytes / 2 - 1 of them end
                // one byte short of the limit and another would pass it. The split character is
                // dropped whole, and a line end is added before the line about the cut.
                expected = QLatin1Char('a') + QString(QChar(0xE9)).repeated(kMaxReportBytes / 2 - 1) +
                           QStringLiteral("\r\n") + LocalText(1, msg::ReportCutShort) +
                           QStringLiteral("\r\n");
            } else {
                file.write(Header("\r\n"));
                const QByteArray block = line.repeated(4096);
                // Written in blocks of 4096 lines, so the count is rounded up to whole blocks and
                // the log is at least 100 MB.
                for (qsizetype i = 0; i < lines; i += 4096)
                    file.write(block);
                if (shape == QLatin1String("marker at the end"))
                    file.write("Program terminated normally.\r\n");
                // The integer division leaves out the line that the limit would split.
                const qsizetype keptLines = kMaxReportBytes / line.size();
                expected = QString::fromLatin1(line).repeated(keptLines) + LocalText(1, msg::ReportCutShort) +
                           QStringLiteral("\r\n");
            }
        }
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> report = ReadErrorLog(state.ProgramFolder, state.Language);
        QCOMPARE(report.has_value(), reportsError);
        // The time is only printed; no limit on it is checked.
        qInfo("%s: read in %lld ms", qPrintable(shape), timer.elapsed());
        QVERIFY(!QFile::exists(path));
        if (reportsError)
            QCOMPARE(*report, expected);
    }

    // The line that says a report was cut exists in every language.
    void cutReportLineInEveryLanguage()
    {
        QStringList texts;
        for (quint8 language = 0; language < 3; ++language) {
            texts << LocalText(language, msg::ReportCutShort);
            QVERIFY(texts.last().contains(QStringLiteral("1 MB")));
        }
        // All three pairs must differ, so a language that repeats another's text fails here.
        QVERIFY(texts[0] != texts[1] && texts[1] != texts[2] && texts[0] != texts[2]);
    }

    // An error.log that is a FIFO is never opened (it would block until a writer came) and stays.
    void fifoLogIsNeverOpened()
    {
        QTemporaryDir dir;
        AppState state = test::MakeState(dir.path());
        test::FifoWatch fifo(dir.filePath(QStringLiteral("error.log")));
        QVERIFY(fifo.created());
        QVERIFY(!ReadErrorLog(state.ProgramFolder, state.Language));
        // The answer alone would not prove this, since a missing log gives the same one.
        QVERIFY(!fifo.wasOpened());
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("error.log"))));
    }

    // The error window shows a report of 1 MB with one line break per line.
    void errorWindowShowsABigReport()
    {
        // The closing "end\rlast" adds a lone CR, which must also become one line break.
        const QString report =
            QStringLiteral("Board 0x0040 lost sync\r\n").repeated(40000) + QStringLiteral("end\rlast");
        QElapsedTimer timer;
        timer.start();
        ErrorReportDialog window(report, 0, nullptr);
        qInfo("a report of %lld characters shown in %lld ms", qint64(report.size()), timer.elapsed());
        // The text box is looked up by its object name, so the dialog must keep "tbxError". Plain
        // text comes back with LF alone; a CR LF taken as two breaks would show up as an empty
        // line after each line.
        QCOMPARE(window.findChild<QPlainTextEdit*>(QStringLiteral("tbxError"))->toPlainText(),
                 QStringLiteral("Board 0x0040 lost sync\n").repeated(40000) + QStringLiteral("end\nlast"));
    }
};

// The .moc file included next holds the generated code for the Q_OBJECT class and must come after
// the class, since that is defined in this source file and not in a header.
QVX_TEST_MAIN(ErrorLogTest)
#include "test_error_log.moc"
