// The launcher's command line: the parse itself, the real executable without a display, and the
// report of a start that ends on a fatal condition.
#include "TestPaths.h"
#include "app/MainWindow.h"
#include "app/core/CommandLine.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qvx;

class CommandLineTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup()
    {
        test::ClearStandInSettings();
        test::CloseModalWindows();
    }

    void readCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "@" stands for an existing folder
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text"); // a part of the text; "@" as above
        const auto run = int(CommandLineAction::Run);
        const auto refuse = int(CommandLineAction::Refuse);
        QTest::newRow("nothing") << QStringList{} << run << "";
        QTest::newRow("folder") << QStringList{"--folder", "@"} << run << "";
        QTest::newRow("folder=") << QStringList{"--folder=@"} << run << "";
        QTest::newRow("help") << QStringList{"--help"} << int(CommandLineAction::ShowHelp)
                              << "Usage: QuorvantixUI [options]";
        QTest::newRow("-h with folder")
            << QStringList{"--folder", "@", "-h"} << int(CommandLineAction::ShowHelp) << "--folder <DIR>";
        QTest::newRow("version") << QStringList{"--version"} << int(CommandLineAction::ShowVersion)
                                 << "Quorvantix UI 0.9.151\n";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << refuse
                                        << "QuorvantixUI: Unknown option 'bogus'; see QuorvantixUI --help";
        QTest::newRow("folder without value")
            << QStringList{"--folder"} << refuse << "Missing value after '--folder'";
        QTest::newRow("folder that is missing")
            << QStringList{"--folder", "@/missing"} << refuse << "'@/missing' is not a folder";
        QTest::newRow("folder that is a file")
            << QStringList{"--folder", "@/file"} << refuse << "'@/file' is not a folder";
        QTest::newRow("empty folder") << QStringList{"--folder", ""} << refuse << "'' is not a folder";
        QTest::newRow("two folders") << QStringList{"--folder", "@", "--folder", "@"} << refuse
                                     << "--folder is given more than once";
        QTest::newRow("argument") << QStringList{"game"} << refuse << "unexpected argument 'game'";
    }
    void readCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, text);
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("file")), "x");
        QStringList given{QStringLiteral("/usr/lib/quorvantix-ui/QuorvantixUI")};
        for (const QString& argument : arguments)
            given.append(QString(argument).replace(QLatin1Char('@'), dir.path()));
        const CommandLine command = ReadCommandLine(given);
        QCOMPARE(int(command.action), action);
        QVERIFY2(command.text.contains(text.replace(QLatin1Char('@'), dir.path())), qPrintable(command.text));
        if (command.action == CommandLineAction::Refuse)
            QVERIFY(!command.text.contains(QLatin1Char('\n')));
        const bool folderGiven = command.action == CommandLineAction::Run && !arguments.isEmpty();
        QCOMPARE(command.folder, folderGiven ? dir.path() : QString());
    }

    // A relative folder is made absolute against the working folder, without "." or "..".
    void relativeFolderBecomesAbsolute()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("a"))));
        const CommandLine command = ReadCommandLine(
            {QStringLiteral("QuorvantixUI"), QStringLiteral("--folder"), QStringLiteral("./b/../b/")});
        QDir::setCurrent(before);
        QCOMPARE(int(command.action), int(CommandLineAction::Run));
        QCOMPARE(command.folder, QFileInfo(dir.filePath(QStringLiteral("a/b"))).absoluteFilePath());
    }

    // The real executable, with no display at all: help and version still answer, and a wrong
    // option is one line on standard error with exit status 2.
    void executableWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // start of standard output
        QTest::addColumn<QString>("err"); // all of standard error
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: QuorvantixUI [options]\n"
                              << "";
        QTest::newRow("version") << QStringList{"-v"} << 0 << "Quorvantix UI 0.9.151\n"
                                 << "";
        QTest::newRow("unknown") << QStringList{"--colour=red"} << 2 << ""
                                 << "QuorvantixUI: Unknown option 'colour'; see QuorvantixUI --help\n";
        QTest::newRow("missing folder") << QStringList{"--folder", "/nonexistent/quorvantix"} << 2 << ""
                                        << "QuorvantixUI: '/nonexistent/quorvantix' is not a folder; see "
                                           "QuorvantixUI --help\n";
    }
    void executableWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess launcher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform that needs a display: any attempt to open a window would fail the run.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        launcher.setProcessEnvironment(environment);
        launcher.start(QStringLiteral(QVX_LAUNCHER), arguments);
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), status);
        QCOMPARE(QString::fromLocal8Bit(launcher.readAllStandardOutput()).left(out.size()), out);
        QCOMPARE(QString::fromLocal8Bit(launcher.readAllStandardError()), err);
    }

    // The real executable on a folder without an emulator: the line naming the folder is on standard
    // error while the message box still waits for the user.
    void executableNamesTheFolderSearched()
    {
        QTemporaryDir dir;
        QTemporaryDir home;
        QProcess launcher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        launcher.setProcessEnvironment(environment);
        launcher.setReadChannel(QProcess::StandardError);
        launcher.start(QStringLiteral(QVX_LAUNCHER), {QStringLiteral("--folder"), dir.path()});
        QVERIFY(launcher.waitForStarted(20000));
        // Qt may warn on standard error as well; the launcher's own lines begin with its name.
        QStringList own;
        while (own.isEmpty() && launcher.waitForReadyRead(20000))
            while (launcher.canReadLine()) {
                const QString line = QString::fromLocal8Bit(launcher.readLine());
                if (line.startsWith(QLatin1String("QuorvantixUI:")))
                    own.append(line);
            }
        QCOMPARE(launcher.state(), QProcess::Running);
        launcher.kill();
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(own, QStringList{
                          QStringLiteral("QuorvantixUI: no emulator (Quorvantix or Quorvantix.exe) in %1\n")
                              .arg(dir.path())});
    }

    // A start that ends on a fatal condition leaves the line naming the folder searched.
    void fatalStartNamesTheFolder_data()
    {
        QTest::addColumn<bool>("emulator"); // false: none; true: one that crashes at once
        QTest::addColumn<QString>("line");  // "@" stands for the folder
        QTest::newRow("no emulator") << false
                                     << "QuorvantixUI: no emulator (Quorvantix or Quorvantix.exe) in @";
        QTest::newRow("no catalogue")
            << true << "QuorvantixUI: the emulator in @ did not list its games as expected";
    }
    void fatalStartNamesTheFolder()
    {
        QFETCH(bool, emulator);
        QFETCH(QString, line);
        QTemporaryDir dir;
        if (emulator) {
            test::InstallStandIn(dir.path());
            qputenv("QVX_STANDIN_CRASH", "1");
        }
        AppState state;
        state.ProgramFolder = dir.path();
        MainWindow window(state);
        int ended = 0;
        window.EndProgram = [&ended] { ++ended; };
        QStringList reported;
        bool boxShown = false;
        // The line comes before the message box, so a terminal shows it while the box waits.
        window.ReportStartFailure = [&reported, &boxShown](const QString& reportedLine) {
            boxShown = MessageBox::lastShown().has_value();
            reported.append(reportedLine);
        };
        MessageBox::clearLastShown();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.Form_Load();
        QCOMPARE(ended, 1);
        QVERIFY(!boxShown);
        QVERIFY(MessageBox::lastShown().has_value());
        line.replace(QLatin1Char('@'), dir.path());
        QCOMPARE(reported, QStringList{line});
        QCOMPARE(window.startFailure(), line);
    }

    // A start that reads the catalogue reports nothing.
    void goodStartReportsNothing()
    {
        QTemporaryDir dir;
        test::InstallStandIn(dir.path());
        AppState state;
        state.ProgramFolder = dir.path();
        MainWindow window(state);
        window.EndProgram = [] {};
        window.ReportStartFailure = [](const QString& line) { QFAIL(qPrintable(line)); };
        window.Form_Load();
        QVERIFY(!window.hasEnded());
        QVERIFY(window.startFailure().isEmpty());
    }
};

QVX_TEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
