// --play and --list through the real launcher and the stand-in emulator, and a launcher killed
// during a game whose run the next start records.
#include "TestPaths.h"
#include "app/core/CommandLine.h"
#include "launch/core/RunJournal.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace qvx;

namespace {

// Drives the launcher as a child process against a temporary program folder and checks its exit
// status, its two output streams and what it leaves on disk. ProgramFolder builds the folder and
// the child's environment, and its run() returns an Outcome, while start() leaves the process in
// the caller's hands for the test that kills it. The helpers named Child... read the per-user
// store that the child writes, so a test can look at the play log and journals after the launcher
// has gone. That store is shared by all tests here, which is why init() wipes it before each one.
// Only readPlayAndList() stays in-process, calling ReadCommandLine() directly.
struct Outcome {
    // Stays -1 when the launcher ran out of time or crashed, so neither can pass for a real exit
    // code such as 0.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// A program folder with the stand-in emulator; starvane and vexbricks are available.
struct ProgramFolder {
    QTemporaryDir dir;

    // Only these two sets get a file. The --list test expects exactly this pair, and "neonkeel"
    // serves as the unavailable game because it has none here.
    ProgramFolder()
    {
        test::InstallStandIn(dir.path());
        test::WriteFile(dir.path() + "/roms/starvane.zip", "data");
        test::WriteFile(dir.path() + "/roms/vexbricks.zip", "data");
    }

    // Builds on the system environment so that XDG_CONFIG_HOME reaches the child unchanged;
    // ChildStoreFolder() reads the same variable, and both must agree on the store.
    QProcessEnvironment environment(const QByteArray& runSeconds, const QByteArray& exitCode = "0") const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QVX_STANDIN_RUN_SECONDS", QString::fromLatin1(runSeconds));
        env.insert("QVX_STANDIN_EXIT_CODE", QString::fromLatin1(exitCode));
        env.insert("QVX_STANDIN_NO_LOG", "1"); // a run left behind must not leave a log for the next
        return env;
    }

    void start(QProcess& launcher, const QStringList& arguments, const QByteArray& runSeconds,
               const QByteArray& exitCode = "0") const
    {
        // Has to come before start(), since a QProcess takes its environment at launch.
        launcher.setProcessEnvironment(environment(runSeconds, exitCode));
        launcher.start(QStringLiteral(QVX_LAUNCHER), QStringList{"--folder", dir.path()} + arguments);
    }

    // Blocks until the launcher ends, for at most 30 seconds. On a timeout the Outcome goes back
    // untouched: status -1 and both streams empty.
    Outcome run(const QStringList& arguments, const QByteArray& runSeconds = "0",
                const QByteArray& exitCode = "0") const
    {
        QProcess launcher;
        start(launcher, arguments, runSeconds, exitCode);
        Outcome outcome;
        if (!launcher.waitForFinished(30000)) {
            launcher.kill();
            // Waits for the killed process to be gone before the QProcess is destroyed.
            launcher.waitForFinished();
            return outcome;
        }
        // exitCode() means something only after a normal exit, so a crash is mapped to -1.
        outcome.status = launcher.exitStatus() == QProcess::NormalExit ? launcher.exitCode() : -1;
        outcome.out = launcher.readAllStandardOutput();
        outcome.err = launcher.readAllStandardError();
        // Qt prints this notice when XDG_RUNTIME_DIR is unset. Tests compare standard error as a
        // whole, so it would fail them if it stayed.
        outcome.err.replace("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'\n",
                            "");
        return outcome;
    }
};

// The per-user store and journals as the launcher, started without any test mode, finds them.
QString ChildStoreFolder()
{
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Quorvantix UI");
}

QString ChildPlayLog(const QString& rom)
{
    QSettings store(ChildStoreFolder() + QStringLiteral("/Quorvantix UI.conf"), QSettings::IniFormat);
    // A game without an entry gives an empty string, which is how a test sees that nothing has
    // been recorded yet.
    return store.value(QStringLiteral("GameTimeLog/") + rom).toString();
}

// A missing journal folder gives an empty list too, just like a folder without *.run files.
QStringList ChildJournals()
{
    return QDir(ChildStoreFolder() + QStringLiteral("/journal"))
        .entryList({QStringLiteral("*.run")}, QDir::Files);
}

} // namespace

class PlayCommandTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QDir(ChildStoreFolder()).removeRecursively(); }
    void cleanup() { test::ClearStandInSettings(); }

    void readPlayAndList_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("rom");
        // Matched with contains(), so a row with an empty text makes no demand on the message.
        QTest::addColumn<QString>("text");
        const auto refuse = int(CommandLineAction::Refuse);
        QTest::newRow("play") << QStringList{"--play", "starvane"} << int(CommandLineAction::Play)
                              << "starvane"
                              << "";
        QTest::newRow("play=") << QStringList{"--play=Star Vane"} << int(CommandLineAction::Play)
                               << "Star Vane"
                               << "";
        QTest::newRow("list") << QStringList{"--list"} << int(CommandLineAction::List) << ""
                              << "";
        QTest::newRow("play without a name") << QStringList{"--play"} << refuse << ""
                                             << "Missing value after '--play'";
        // The name is a single space, not an empty string: a blank name is refused as well.
        QTest::newRow("play of an empty name") << QStringList{"--play", " "} << refuse << ""
                                               << "--play needs a ROM set name";
        QTest::newRow("two games") << QStringList{"--play", "a", "--play", "b"} << refuse << ""
                                   << "--play is given more than once";
        QTest::newRow("play and list") << QStringList{"--list", "--play", "a"} << refuse << ""
                                       << "--play and --list cannot be given together";
        QTest::newRow("help names them") << QStringList{"--help"} << int(CommandLineAction::ShowHelp) << ""
                                         << "--play <ROMSET>";
    }
    void readPlayAndList()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, rom);
        QFETCH(QString, text);
        const CommandLine command = ReadCommandLine(QStringList{"QuorvantixUI"} + arguments);
        QCOMPARE(int(command.action), action);
        QCOMPARE(command.rom, rom);
        QVERIFY2(command.text.contains(text), qPrintable(command.text));
    }

    void listPrintsTheAvailableGamesAndWritesNothing()
    {
        ProgramFolder folder;
        const QStringList before = QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const Outcome outcome = folder.run({"--list"});
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.out, QByteArray("starvane\tStar Vane\nvexbricks\tVexbricks Deluxe\n"));
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void playRefusesAGameItCannotStart_data()
    {
        QTest::addColumn<QString>("rom");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("unknown") << "nosuchgame" << QByteArray("QuorvantixUI: Unknown ROM set: nosuchgame\n");
        // A known set without its file gets a different message from an unknown one.
        QTest::newRow("not available")
            << "neonkeel" << QByteArray("QuorvantixUI: ROM set not available: neonkeel\n");
        QTest::newRow("letter case differs")
            << "STARVANE" << QByteArray("QuorvantixUI: Unknown ROM set: STARVANE\n");
    }
    void playRefusesAGameItCannotStart()
    {
        QFETCH(QString, rom);
        QFETCH(QByteArray, error);
        ProgramFolder folder;
        const Outcome outcome = folder.run({"--play", rom});
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.err, error);
        QCOMPARE(outcome.out, QByteArray());
    }

    void playEndsWithTheEmulatorsExitStatus_data()
    {
        QTest::addColumn<QByteArray>("exitCode");
        QTest::newRow("0") << QByteArray("0");
        // A value other than 0 and 1 shows that the emulator's own status is passed on, not just
        // success or failure.
        QTest::newRow("7") << QByteArray("7");
    }
    void playEndsWithTheEmulatorsExitStatus()
    {
        QFETCH(QByteArray, exitCode);
        ProgramFolder folder;
        const Outcome outcome = folder.run({"--play", "vexbricks"}, "0.2", exitCode);
        QCOMPARE(outcome.status, exitCode.toInt());
        QCOMPARE(outcome.err, QByteArray());
        // A run that ended normally leaves no journal for the next start to pick up.
        QCOMPARE(ChildJournals(), QStringList());
    }

    void runOfAKilledLauncherIsRecordedOnceAtTheNextStart()
    {
        ProgramFolder folder;
        QProcess launcher;
        // The game outlasts the launcher; the emulator left behind ends by itself soon after.
        folder.start(launcher, {"--play", "starvane"}, "3");
        QVERIFY(launcher.waitForStarted());
        // waitForStarted() says only that the process exists; the journal comes later. Killing the
        // launcher before it is written would leave the next start nothing to record.
        QVERIFY2(QTest::qWaitFor([] { return !ChildJournals().isEmpty(); }, 15000),
                 "the run keeps a journal");
        launcher.kill(); // SIGKILL: nothing of the launcher runs after this
        QVERIFY(launcher.waitForFinished());
        // Confirms that the kill ended the launcher, rather than the game finishing first and the
        // run being closed normally.
        QCOMPARE(launcher.exitStatus(), QProcess::CrashExit);
        QCOMPARE(ChildPlayLog("starvane"), QString());

        // The run began an hour before its last known moment, as after a long game.
        const QString path = ChildStoreFolder() + "/journal/" + ChildJournals().first();
        JournalEntry entry;
        QVERIFY(ParseJournalText(test::ReadFile(path), entry));
        QCOMPARE(entry.RomName, QStringLiteral("starvane"));
        // Only Start moves and Last stays, so the run lasts exactly 3600 seconds, which is the
        // figure expected in the log below.
        entry.Start = entry.Last.addSecs(-3600);
        test::WriteFile(path, JournalText(entry));

        // The next start records it (another game of under 20 seconds adds nothing)...
        QCOMPARE(folder.run({"--play", "vexbricks"}, "0.2").status, 0);
        // One run of 3600 seconds. The journal must be gone along with it, or the following start
        // would count the same run again.
        QCOMPARE(ChildPlayLog("starvane"), QStringLiteral("1,3600"));
        QCOMPARE(ChildJournals(), QStringList());
        // The same figures also have to appear in the program folder's ini file, on a line that
        // starts with a semicolon and ends in CRLF.
        QVERIFY(test::ReadFile(folder.dir.path() + "/Config/Quorvantix.ini")
                    .contains(";GameTimeLog=starvane,1,3600\r\n"));
        // ...and only that start.
        QCOMPARE(folder.run({"--play", "vexbricks"}, "0.2").status, 0);
        QCOMPARE(ChildPlayLog("starvane"), QStringLiteral("1,3600"));
    }
};

QVX_TEST_MAIN(PlayCommandTest)
#include "test_play_command.moc"
