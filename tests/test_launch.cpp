#include "TestPaths.h"
#include "launch/ErrorReportDialog.h"
#include "launch/GamingWindow.h"
#include "launch/core/GameClock.h"
#include "launch/core/LaunchCommand.h"
#include "platform/MessageBox.h"
#include "platform/WindowPlacement.h"
#include "settings/core/ConfigFile.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace qvx;

namespace {

void SetStandIn(const char* name, const QByteArray& value)
{
    qputenv(QByteArray("QVX_STANDIN_").append(name).constData(), value);
}

// A clock that reads start at its first call (the game run's start) and start + seconds after.
std::function<QDateTime()> SteppedClock(qint64 seconds)
{
    // The count is shared, so copies of the returned function go on counting together; a count
    // held by value would let a copy begin again at start.
    auto calls = std::make_shared<int>(0);
    const QDateTime start(QDate(2024, 5, 1), QTime(20, 0, 0));
    // With 21 seconds the first call gives 20:00:00 and each later call 20:00:21. Further readings
    // add nothing, so the measured time does not depend on how often the clock is asked.
    return [calls, start, seconds] { return (*calls)++ == 0 ? start : start.addSecs(seconds); };
}

// Resolves links, since a temporary folder may be reached by more than one path. A path that does
// not exist gives an empty string.
QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Null when no modal window is open or when the topmost one is of another kind.
ErrorReportDialog* OpenErrorWindow()
{
    return qobject_cast<ErrorReportDialog*>(QApplication::activeModalWidget());
}

// Answers the error window from inside its own event loop: notes what it shows, then presses Esc.
class ErrorWindowAnswer {
  public:
    // Holds copies, because the report may be gone when the test looks at them. The owner is kept
    // only to compare its address.
    struct Seen {
        QString title;
        QString text;
        QWidget* owner = nullptr;
        QPoint centre;
    };

    // Has to exist before the gaming window is shown. The timer then ticks within the report's own
    // event loop, where the test function cannot act.
    ErrorWindowAnswer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ErrorReportDialog* report = OpenErrorWindow();
            // No report is open yet, so the timer keeps running and looks again at the next tick.
            if (!report)
                return;
            // Stopped before Esc is sent, so that a later tick does not answer a second time.
            m_timer.stop();
            m_seen.title = report->windowTitle();
            // toPlainText() separates lines with a bare line feed, so the expected texts hold no
            // carriage return.
            m_seen.text = report->findChild<QPlainTextEdit*>(QStringLiteral("tbxError"))->toPlainText();
            m_seen.owner = report->parentWidget();
            m_seen.centre = report->frameGeometry().center();
            m_answered = true;
            // Comes last, as the report closes on this key and must not be read afterwards.
            QTest::keyClick(report, Qt::Key_Escape);
        });
        m_timer.start(10);
    }

    bool answered() const { return m_answered; }
    const Seen& seen() const { return m_seen; }

  private:
    QTimer m_timer;
    Seen m_seen;
    bool m_answered = false;
};

} // namespace

class LaunchTest : public QObject {
    Q_OBJECT

    // A program folder with the stand-in emulator and one game, game1, in the slot-0 ROM folder.
    struct Folder {
        // The order of the members counts: dir is made first because state is built from its path,
        // and it is removed last, after the state that refers to it.
        QTemporaryDir dir;
        AppState state;
        LaunchData launch;
        Folder() : state(test::MakeState(dir.path()))
        {
            // Comes before BuildLaunchInfo, which leaves the program path empty when the folder
            // has no emulator.
            test::InstallStandIn(dir.path());
            test::WriteFile(dir.filePath(QStringLiteral("roms/game1.zip")), "zip");
            QDir(dir.path()).mkdir(QStringLiteral("Config")); // as start-up makes it
            state.GameList.append(
                GameEntry{QStringLiteral("Nebula Drift"), QStringLiteral("game1"), true, 0});
            // Built once for the folder as it is now. A test that changes the ROM folder, the
            // input method or the emulator has to build it again.
            launch = BuildLaunchInfo(state, 0);
        }
    };

    // Shows the gaming window and waits until the game run has ended and the window closed.
    static void RunUntilClosed(GamingWindow& window)
    {
        // Watches before the window is shown, so that even the shortest run cannot finish
        // unnoticed.
        QSignalSpy closed(&window, &QDialog::finished);
        window.show();
        // 20 seconds is the limit, not the usual wait. A failure here ends only this helper: it is
        // recorded, but the calling test goes on with its next line.
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 20000);
        QVERIFY(!window.isRunning());
    }

  private slots:
    void init()
    {
        test::ClearStandInSettings();
        // Runs end at once unless a test asks for more, which those do that must catch the game
        // while it is running.
        SetStandIn("RUN_SECONDS", "0");
    }

    void cleanup()
    {
        // Closes the topmost modal window first and then the ones below it, as a report may lie
        // over the gaming window.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        test::ClearStandInSettings();
    }

    // An empty slotTail keeps the folder's own slot 0. The command tail begins right after the
    // slot's text, so the same row works for a temporary folder of whatever name.
    void buildsCommandLineAndArguments_data()
    {
        QTest::addColumn<int>("inputMethod");
        QTest::addColumn<int>("folderIndex");
        QTest::addColumn<QString>("slotTail");      // below the user folder; empty: slot 0
        QTest::addColumn<QString>("archiveOnDisk"); // below the slot's real folder
        QTest::addColumn<QString>("commandTail");   // after the slot text
        QTest::addColumn<QString>("option");

        QTest::newRow("DirectInput, own folder") << 0 << 0 << ""
                                                 << "roms/game1.zip"
                                                 << "/game1.zip\""
                                                 << "";
        QTest::newRow("XInput") << 1 << 0 << ""
                                << "roms/game1.zip"
                                << "/game1.zip\" -input-system=xinput"
                                << "-input-system=xinput";
        QTest::newRow("Raw Input") << 2 << 0 << ""
                                   << "roms/game1.zip"
                                   << "/game1.zip\" -input-system=rawinput"
                                   << "-input-system=rawinput";
        // A number without a meaning adds no option, just as method 0 does.
        QTest::newRow("unknown method 7 is DirectInput") << 7 << 0 << ""
                                                         << "roms/game1.zip"
                                                         << "/game1.zip\""
                                                         << "";
        QTest::newRow("user folder with blank") << 1 << 2 << "My Games"
                                                << "My Games/game1.zip"
                                                << "/game1.zip\" -input-system=xinput"
                                                << "-input-system=xinput";
        // The command line keeps the slot as typed and so has two separators, "arcade//game1.zip",
        // while the argument is the plain path of the file.
        QTest::newRow("user folder ending in separator") << 0 << 3 << "arcade/"
                                                         << "arcade/game1.zip"
                                                         << "/game1.zip\""
                                                         << "";
        // The two results differ here: the command line shows the configured folder and ROM name,
        // the argument the spelling found on disk, "ROMS/Game1.ZIP".
        QTest::newRow("archive in other letter case") << 0 << 0 << ""
                                                      << "ROMS/Game1.ZIP"
                                                      << "/game1.zip\""
                                                      << "";
        // With no archive found, the argument falls back to the slot's path plus "/game1.zip".
        QTest::newRow("archive missing") << 0 << 0 << ""
                                         << ""
                                         << "/game1.zip\""
                                         << "";
    }

    void buildsCommandLineAndArguments()
    {
        QFETCH(int, inputMethod);
        QFETCH(int, folderIndex);
        QFETCH(QString, slotTail);
        QFETCH(QString, archiveOnDisk);
        QFETCH(QString, commandTail);
        QFETCH(QString, option);

        QTemporaryDir dir;
        QTemporaryDir user;
        test::InstallStandIn(dir.path());
        AppState state = test::MakeState(dir.path());
        state.Settings[1].InputMethod = quint8(inputMethod);
        // Set to XInput as a decoy: if this section were read, the DirectInput rows would gain an
        // option they do not expect.
        state.Settings[0].InputMethod = 1; // only the global section counts
        const QString slot =
            slotTail.isEmpty() ? state.RomPaths[0] : user.path() + QLatin1Char('/') + slotTail;
        state.RomPaths[folderIndex] = slot;
        // The folder in which the archive is really written; slot is only the text that the
        // settings hold.
        const QString base = slotTail.isEmpty() ? dir.path() : user.path();
        if (!archiveOnDisk.isEmpty())
            test::WriteFile(base + QLatin1Char('/') + archiveOnDisk, "zip");
        // Takes row 0, so that asking for row 1 also proves the index is used. Mixing the rows up
        // would give "other".
        state.GameList.append(GameEntry{QStringLiteral("Other"), QStringLiteral("other"), true, 0});
        state.GameList.append(
            GameEntry{QStringLiteral("Nebula Drift"), QStringLiteral("game1"), true, quint8(folderIndex)});

        const LaunchData info = BuildLaunchInfo(state, 1);
        // Only the archive path stands in quotes. With slot 0 and XInput the line reads
        // Quorvantix, the quoted path, then -input-system=xinput.
        QCOMPARE(info.CommandLine, QStringLiteral("Quorvantix \"") + slot + commandTail);
        QCOMPARE(info.RomName, QStringLiteral("game1"));
        QCOMPARE(info.Program, dir.filePath(QStringLiteral("Quorvantix")));
        QStringList expected{archiveOnDisk.isEmpty() ? slot + QStringLiteral("/game1.zip")
                                                     : base + QLatin1Char('/') + archiveOnDisk};
        if (!option.isEmpty())
            expected << option;
        // The option is an argument of its own. Without one the list holds just the path, with no
        // empty entry after it.
        QCOMPARE(info.Arguments, expected);
    }

    // Needs no files at all: the command line is made from the settings alone, even when neither
    // ROM folder nor emulator exists.
    void commandLineQuotesTheArchivePath()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        state.RomPaths[1] = QStringLiteral("C:/Games/roms");
        state.GameList.append(GameEntry{QStringLiteral("Nebula Drift"), QStringLiteral("game1"), true, 1});
        QCOMPARE(BuildLaunchInfo(state, 0).CommandLine,
                 QStringLiteral("Quorvantix \"C:/Games/roms/game1.zip\""));
        state.Settings[1].InputMethod = 2;
        QCOMPARE(BuildLaunchInfo(state, 0).CommandLine,
                 QStringLiteral("Quorvantix \"C:/Games/roms/game1.zip\" -input-system=rawinput"));
        // No emulator in the folder gives an empty program path, and a row beyond the list gives
        // an empty ROM name.
        QVERIFY(BuildLaunchInfo(state, 0).Program.isEmpty());
        QVERIFY(BuildLaunchInfo(state, 5).RomName.isEmpty());
    }

    // The same choice of options as above, now judged by what the started process received.
    void emulatorReceivesArgumentsInProgramFolder_data()
    {
        QTest::addColumn<int>("inputMethod");
        QTest::addColumn<QString>("option");
        QTest::newRow("DirectInput") << 0 << "";
        QTest::newRow("XInput") << 1 << "-input-system=xinput";
        QTest::newRow("Raw Input") << 2 << "-input-system=rawinput";
        QTest::newRow("unknown method 7") << 7 << "";
    }

    void emulatorReceivesArgumentsInProgramFolder()
    {
        QFETCH(int, inputMethod);
        QFETCH(QString, option);
        Folder folder;
        // A ROM folder with a blank and a quote reaches the emulator as one argument.
        QTemporaryDir user;
        const QString slot = user.path() + QStringLiteral("/Arcade \"Best\" Of");
        // The capital letter differs from the game's ROM name, so the argument log also shows that
        // the disk's spelling is passed on.
        test::WriteFile(slot + QStringLiteral("/Game1.zip"), "zip");
        folder.state.RomPaths[1] = slot;
        folder.state.GameList[0].FolderIndex = 1;
        folder.state.Settings[1].InputMethod = quint8(inputMethod);
        // The folder's launch data was made for slot 0 and no input option, so it is built again
        // after these changes.
        folder.launch = BuildLaunchInfo(folder.state, 0);
        const QString argsLog = user.filePath(QStringLiteral("args.txt"));
        SetStandIn("LOG_ARGS", QFile::encodeName(argsLog));
        // Without a log the window closes as soon as the emulator ends, with no delay to wait for.
        SetStandIn("NO_LOG", "1");
        // The launcher is started from elsewhere: the emulator still runs in the program folder.
        const QString before = QDir::currentPath();
        QDir::setCurrent(user.path());

        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        RunUntilClosed(window);
        // Put back before the checks: a failed one leaves the function, and the process would stay
        // in a folder that is then deleted.
        QDir::setCurrent(before);

        QStringList lines =
            QString::fromUtf8(test::ReadFile(argsLog)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty(), "the emulator wrote no argument log");
        const QString cwd = lines.takeLast();
        QVERIFY2(cwd.startsWith(QStringLiteral("cwd=")), qPrintable(cwd));
        // The first four characters are "cwd=". Both paths are resolved, as the process may report
        // its folder with the links followed.
        QCOMPARE(Canonical(cwd.mid(4)), Canonical(folder.dir.path()));
        QStringList expected{slot + QStringLiteral("/Game1.zip")};
        if (!option.isEmpty())
            expected << option;
        QCOMPARE(lines, expected);
    }

    // The limit is strict: 21 seconds are recorded, 20 are not. 3725 seconds are one hour (3600),
    // two minutes (120) and 5 seconds, shown as 1:02:05.
    void gameRunIsRecordedWhenLongerThanTwentySeconds_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shownTime");
        QTest::newRow("21 seconds") << 21 << "0:00:21";
        QTest::newRow("20 seconds") << 20 << "0:00:20";
        QTest::newRow("an hour and a bit") << 3725 << "1:02:05";
    }

    void gameRunIsRecordedWhenLongerThanTwentySeconds()
    {
        QFETCH(int, seconds);
        QFETCH(QString, shownTime);
        Folder folder;
        folder.state.Clock = SteppedClock(seconds);
        SetStandIn("NO_LOG", "1");
        QSettings store = test::UserStore();
        store.clear();
        // Writes the emptied store out before the run, so that the keys found later were stored by
        // this run.
        store.sync();

        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        window.setCloseDelay(60000); // no log was left: the window must not wait
        RunUntilClosed(window);

        // The time is shown for each row, also for the run too short to be recorded.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblTime"))->text(), shownTime);
        // Entry 0 can be read even when nothing was recorded; its Game is then empty.
        const PlayLogEntry& first = folder.state.PlayLog[0];
        // Brings in what was stored through other QSettings objects during the run.
        store.sync();
        if (seconds > 20) {
            QCOMPARE(first.Game, QStringLiteral("game1"));
            QCOMPARE(first.Count, QStringLiteral("1"));
            QCOMPARE(first.Seconds, QString::number(seconds));
            // The stored value is the count, a comma and the seconds, for example "1,21".
            QCOMPARE(store.value(QStringLiteral("GameTimeLog/game1")).toString(),
                     QStringLiteral("1,%1").arg(seconds));
            // The configuration file already holds it: the next start shows the count.
            AppState next = test::MakeState(folder.dir.path());
            LoadConfigFile(next);
            QCOMPARE(next.PlayLog[0].Game, QStringLiteral("game1"));
            QCOMPARE(next.PlayLog[0].Seconds, QString::number(seconds));
        } else {
            QVERIFY(first.Game.isEmpty());
            // Nothing was stored, not even the other preferences.
            QVERIFY(store.allKeys().isEmpty());
        }
    }

    // A play log that cannot reach the file (its place taken by a FIFO, which is never replaced)
    // is reported in the user's language; the run still counts in memory.
    void playLogThatCannotBeStoredSaysSo()
    {
        Folder folder;
        // 60 seconds lie above the limit of twenty, so this run has to be recorded and the failed
        // write has to show.
        folder.state.Clock = SteppedClock(60);
        folder.state.Language = 2;
        SetStandIn("NO_LOG", "1");
        const QString ini = folder.dir.filePath(QStringLiteral("Config/Quorvantix.ini"));
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
        // Forgets the box of an earlier test, so that the check below cannot pass on it.
        MessageBox::clearLastShown();
        // Given in advance, because the message comes up while RunUntilClosed waits and nobody is
        // there to press a button.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        RunUntilClosed(window);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->icon, QMessageBox::Critical);
        QCOMPARE(MessageBox::lastShown()->text,
                 LocalText(2, msg::PlayTimeNotWritten).arg(ConfigFilePath(folder.state)));
        QCOMPARE(folder.state.PlayLog[0].Count, QStringLiteral("1"));
        struct stat info;
        // lstat looks at the entry itself. It must still be the FIFO, not a regular file put in
        // its place.
        QCOMPARE(::lstat(QFile::encodeName(ini).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    void emulatorThatCannotRunRecordsNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not executable") << "not executable";
        QTest::newRow("crashes at once") << "crash";
    }

    void emulatorThatCannotRunRecordsNothing()
    {
        QFETCH(QString, fault);
        Folder folder;
        const QString emulator = folder.dir.filePath(QStringLiteral("Quorvantix"));
        if (fault == QLatin1String("missing"))
            QVERIFY(QFile::remove(emulator));
        else if (fault == QLatin1String("not executable"))
            QVERIFY(QFile::setPermissions(emulator, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        else
            SetStandIn("CRASH", "1");
        // Built again because the lookup of the emulator may now turn out differently, as it does
        // when the file is missing.
        folder.launch = BuildLaunchInfo(folder.state, 0);
        // A failed start is no game run even when the clock jumps; a crash at once is a short run.
        folder.state.Clock = SteppedClock(fault == QLatin1String("crash") ? 0 : 600);

        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        window.setCloseDelay(60000); // no log was left: the window must not wait
        RunUntilClosed(window);
        // For the two failed starts the clock would give 600 seconds, far above the limit, so an
        // empty entry shows that no run was counted at all.
        QVERIFY(folder.state.PlayLog[0].Game.isEmpty());
        QVERIFY(!OpenErrorWindow());
    }

    void normalEndKeepsTheWindowForAWhile()
    {
        Folder folder;
        // Long enough that the run is seen before it ends, however soon the emulator exits.
        SetStandIn("RUN_SECONDS", "1");
        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        QCOMPARE(window.closeDelay(), 3000);
        // Long enough that the window cannot close by itself while the checks below are made.
        window.setCloseDelay(60000);
        window.show();
        // isRunning() is also false before the start, so the run has to be seen first; otherwise
        // the next wait could pass before the game began.
        QTRY_VERIFY_WITH_TIMEOUT(window.isRunning(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isRunning(), 20000);
        // The log was read and deleted, no report opened, and the window still waits.
        QVERIFY(!QFile::exists(folder.dir.filePath(QStringLiteral("error.log"))));
        QVERIFY(!OpenErrorWindow());
        QVERIFY(window.isVisible());
        // Once the game has ended, Esc closes the window before its time.
        QSignalSpy closed(&window, &QDialog::finished);
        QTest::keyClick(&window, Qt::Key_Escape);
        // Checked without a further wait: the window has to close within the key press itself.
        QCOMPARE(closed.count(), 1);
    }

    void normalEndClosesAfterTheDelay()
    {
        Folder folder;
        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        // A short delay instead of the default of 3000 ms. The window has to close without a key
        // or a call from the test.
        window.setCloseDelay(50);
        RunUntilClosed(window);
        QVERIFY(!QFile::exists(folder.dir.filePath(QStringLiteral("error.log"))));
    }

    void errorReportOpensTheErrorWindow_data()
    {
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QString>("logFile");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("reported error") << QByteArray("Board failure\\nat 0x0040") << ""
                                        << "Board failure\nat 0x0040\n";
        QTest::newRow("ten-line log") << QByteArray() << "ten-lines.log"
                                      << "Lost sync with the board.\nAddress 0x0040\nStopped.\n";
        // The marker of a normal end does not count within the header, so this log still opens a
        // report.
        QTest::newRow("marker only in the header") << QByteArray() << "marker-in-header.log"
                                                   << "The board did not answer.\n";
    }

    void errorReportOpensTheErrorWindow()
    {
        QFETCH(QByteArray, error);
        QFETCH(QString, logFile);
        QFETCH(QString, shownText);
        Folder folder;
        if (!error.isEmpty())
            SetStandIn("ERROR", error);
        if (!logFile.isEmpty())
            SetStandIn("ERROR_LOG_FILE",
                       QFile::encodeName(QStringLiteral(QVX_TEST_DATA_DIR "/launch/") + logFile));
        QWidget main;
        // A fixed place and size, shown on screen, so that the report's centre has something
        // definite to be compared with.
        main.setGeometry(100, 80, 900, 700);
        main.show();
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        // Longer than the 20 seconds allowed below, so a window that waited for the normal delay
        // would fail the test.
        window.setCloseDelay(60000);
        QSignalSpy closed(&window, &QDialog::finished);
        ErrorWindowAnswer answer;
        window.show();

        // The window closes as soon as the report is closed, without the normal-end delay.
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 20000);
        QVERIFY(answer.answered());
        // The report belongs to the gaming window, although it is centred over the main window.
        QCOMPARE(answer.seen().owner, &window);
        QCOMPARE(answer.seen().title, QStringLiteral(" Quorvantix has encountered an error:"));
        QCOMPARE(answer.seen().text, shownText);
        // Centred before it is shown, so the window frame may shift it by a few pixels.
        QVERIFY((answer.seen().centre - main.frameGeometry().center()).manhattanLength() <= 8);
        QVERIFY(!QFile::exists(folder.dir.filePath(QStringLiteral("error.log"))));
    }

    void shortLogOpensAnEmptyErrorWindow()
    {
        Folder folder;
        QTemporaryDir logs;
        const QString log = logs.filePath(QStringLiteral("short.log"));
        // Seven lines, all of which count as header. The log has no normal end, so a report opens,
        // but nothing is left to show in it.
        test::WriteFile(log, "Quorvantix log\nVersion 0.3a\nDate\nROM\nInput\nh6\nh7\n");
        SetStandIn("ERROR_LOG_FILE", QFile::encodeName(log));
        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        window.setCloseDelay(60000);
        ErrorWindowAnswer answer;
        RunUntilClosed(window);
        QVERIFY(answer.answered());
        QVERIFY(answer.seen().text.isEmpty());
    }

    // No ErrorWindowAnswer is set up: a report opened by mistake would stay open and the test
    // could not pass.
    void markerInOtherCaseAndLineEndsIsANormalEnd()
    {
        Folder folder;
        SetStandIn("ERROR_LOG_FILE",
                   QFile::encodeName(QStringLiteral(QVX_TEST_DATA_DIR "/launch/upper-marker-lf.log")));
        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        window.setCloseDelay(0);
        RunUntilClosed(window);
        QVERIFY(!QFile::exists(folder.dir.filePath(QStringLiteral("error.log"))));
    }

    void closingByHandWhileTheGameRunsIsIgnored()
    {
        Folder folder;
        // One second leaves time for the three attempts to close the window while the game still
        // runs.
        SetStandIn("RUN_SECONDS", "1");
        SetStandIn("NO_LOG", "1");
        QWidget main;
        GamingWindow window(folder.state, folder.launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
        QSignalSpy closed(&window, &QDialog::finished);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isRunning(), 20000);
        // close() returns false when the window refuses. Esc and reject() are tried as well, since
        // they reach a dialog by another way than its close event.
        QVERIFY(!window.close());
        QTest::keyClick(&window, Qt::Key_Escape);
        window.reject();
        QVERIFY(window.isVisible());
        QCOMPARE(closed.count(), 0);
        // Once the emulator has ended, the window closes by itself. The refused attempts must not
        // have stopped that, nor be counted as a finish.
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 20000);
    }

    void gamingWindowShowsTitleIconAndKeys_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Spanish") << 1;
        QTest::newRow("Portuguese") << 2;
    }

    void gamingWindowShowsTitleIconAndKeys()
    {
        QFETCH(int, language);
        // The folder need not exist, as the window is only built here and never shown, so no game
        // is started.
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        state.Language = quint8(language);
        QPixmap icon(32, 32);
        icon.fill(Qt::red);
        QWidget main;
        GamingWindow window(state, LaunchData{}, QStringLiteral("Nebula Drift"), icon, &main);

        QVERIFY(window.windowTitle().isEmpty());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblGameTitle"))->text(),
                 QStringLiteral("Nebula Drift"));
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("imgIcon"))->pixmap().isNull());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 LocalText(state.Language, msg::GamingTime));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 LocalText(state.Language, msg::InGameKeys));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblTime"))->text(), QStringLiteral("0:00:00"));
        QVERIFY(window.findChild<QFrame*>(QStringLiteral("Shape1")));
        const QString keys = window.findChild<QLabel*>(QStringLiteral("lblInfo"))->text();
        QCOMPARE(keys, InGameKeysText(state.Language));
        const QStringList lines = keys.split(QStringLiteral("\r\n"));
        // Seven lines also means no line break after the last one, which would make an eighth,
        // empty piece.
        QCOMPARE(lines.size(), 7);
        // The blank after the key belongs to the text, in the last line too.
        QCOMPARE(lines[0], LocalText(state.Language, msg::KeyReset) + QStringLiteral(":  ALT + R "));
        QCOMPARE(lines[6], LocalText(state.Language, msg::KeyFrameLimit) + QStringLiteral(":  ALT + T "));
    }

    void inGameKeysInEnglish()
    {
        QCOMPARE(InGameKeysText(0), QStringLiteral("Reset:  ALT + R \r\n"
                                                   "Pause:  ALT + P \r\n"
                                                   "State Save/Change/Load:  F5 / F6 / F7 \r\n"
                                                   "Music volume Down/Up:  F9 / F10 \r\n"
                                                   "Sound volume Down/Up:  F11 / F12 \r\n"
                                                   "Select Crosshairs:  ALT + I \r\n"
                                                   "Toggle Frame Limiting:  ALT + T "));
    }

    // Minutes and seconds have two digits, hours as many as they need: 725 is 12 * 60 + 5 and
    // gives 0:12:05, 36000 gives 10:00:00. A negative time is shown as zero.
    void elapsedText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0:00:00";
        QTest::newRow("45") << qint64(45) << "0:00:45";
        QTest::newRow("59") << qint64(59) << "0:00:59";
        QTest::newRow("725") << qint64(725) << "0:12:05";
        QTest::newRow("3600") << qint64(3600) << "1:00:00";
        QTest::newRow("3599") << qint64(3599) << "0:59:59";
        QTest::newRow("36000") << qint64(36000) << "10:00:00";
        QTest::newRow("clock set back") << qint64(-5) << "0:00:00";
    }

    void elapsedText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ElapsedText(seconds), text);
    }

    // Return, Enter and Space must do nothing, so that a key still being pressed from the game or
    // the list does not close the report unread.
    void errorWindowClosesOnEscOnly_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
    }

    void errorWindowClosesOnEscOnly()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        QWidget owner;
        ErrorReportDialog report(QStringLiteral("Board failure\r\nat 0x0040\r\n"), 1, &owner);
        QCOMPARE(report.windowTitle(), LocalText(1, msg::EmulatorError));
        auto* text = report.findChild<QPlainTextEdit*>(QStringLiteral("tbxError"));
        QVERIFY(text->isReadOnly());
        // The carriage returns given above do not come back, as the text field keeps line breaks
        // in its own form.
        QCOMPARE(text->toPlainText(), QStringLiteral("Board failure\nat 0x0040\n"));
        QSignalSpy closed(&report, &QDialog::finished);
        report.show();
        QVERIFY(QTest::qWaitForWindowExposed(&report));
        // The key goes to the text field, which has to let Esc through to the window although it
        // handles keys itself.
        text->setFocus();
        QTest::keyClick(text, Qt::Key(key));
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(report.isVisible(), !closes);
    }

    void windowsShowTheirTextsUnclipped_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Spanish") << 1;
        QTest::newRow("Portuguese") << 2;
    }

    void windowsShowTheirTextsUnclipped()
    {
        QFETCH(int, language);
        Folder folder;
        folder.state.Language = quint8(language);
        // From its second reading on, the clock stands at 725 seconds, so the label reaches
        // 0:12:05 at once and stays there.
        folder.state.Clock = SteppedClock(725);
        // The game runs on while the window is looked at; closing the window ends the emulator.
        SetStandIn("RUN_SECONDS", "60");
        SetStandIn("NO_LOG", "1");
        QWidget main;
        main.setGeometry(190, 100, 900, 700);
        main.show();
        QPixmap icon(32, 32);
        icon.fill(Qt::darkCyan);
        auto window = std::make_unique<GamingWindow>(
            folder.state, folder.launch, QStringLiteral("Nebula Drift: The Long Night"), icon, &main);
        // Placed before it is shown, as the window's position depends on the main window and not
        // on its own appearance.
        CenterOverMainWindow(*window, main);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(window->isRunning());
        QTRY_COMPARE(window->findChild<QLabel*>(QStringLiteral("lblTime"))->text(),
                     QStringLiteral("0:12:05"));
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // A wrapped label may be narrower than its size hint and still show its whole text, so
            // the comparison would prove nothing.
            if (label->wordWrap())
                continue;
            // The size hint is the room the full text needs in the present language and font.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
            QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->objectName()));
        }
        // Keeps the window from passing the check above simply by growing to whatever size the
        // texts ask for.
        QVERIFY(window->width() <= 700 && window->height() <= 600);

        window.reset();
    }
};

QVX_TEST_MAIN(LaunchTest)
#include "test_launch.moc"
