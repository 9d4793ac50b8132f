// What the emulator prints during a game run: kept in the last-game log under the XDG state folder,
// replaced by each run, and never written through a link or into a FIFO.
#include "launch/GamingWindow.h"
#include "launch/core/GameOutput.h"
#include "launch/core/LaunchCommand.h"
#include "model/AppState.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace qvx;

namespace {

// Settings travel through the environment, which a started process inherits, so they must be set
// before play(). The joined name is a temporary that lives until qputenv() has returned.
void SetStandIn(const char* name, const QByteArray& value)
{
    qputenv(QByteArray("QVX_STANDIN_").append(name).constData(), value);
}

} // namespace

class GameOutputTest : public QObject {
    Q_OBJECT

    // A program folder with the stand-in emulator and one game, and a state folder of its own.
    struct Folder {
        // Declared before state, which the constructor initialises from dir.path(); members are
        // initialised in the order of declaration.
        QTemporaryDir dir;
        QTemporaryDir stateHome;
        AppState state;
        LaunchData launch;
        Folder() : state(test::MakeState(dir.path()))
        {
            test::InstallStandIn(dir.path());
            test::WriteFile(dir.filePath(QStringLiteral("roms/game1.zip")), "zip");
            state.GameList.append(
                GameEntry{QStringLiteral("Nebula Drift"), QStringLiteral("game1"), true, 0});
            // Index 0 is the game just appended, so the launch data can be built only after the
            // append.
            launch = BuildLaunchInfo(state, 0);
            qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.path()));
        }
        QString log() const { return stateHome.filePath(QStringLiteral("quorvantix-ui/last-game.log")); }
        // Runs one game to its end. The window closes by itself when the run is over; if it has
        // not after 20 seconds, the check fails and returns from here, not from the calling test.
        void play()
        {
            // Declared before the window it is parent of, so the window is destroyed first and the
            // parent does not delete an object on the stack.
            QWidget main;
            GamingWindow window(state, launch, QStringLiteral("Nebula Drift"), QPixmap(), &main);
            // The spy is connected before show(), so even a run that ends at once is counted.
            QSignalSpy closed(&window, &QDialog::finished);
            window.show();
            QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 20000);
        }
    };

  private slots:
    // Qt Test calls init() and cleanup() around each data row as well, so settings of one row do
    // not reach the next.
    void init()
    {
        test::ClearStandInSettings();
        SetStandIn("RUN_SECONDS", "0");
        SetStandIn("NO_LOG", "1");
    }
    void cleanup()
    {
        test::ClearStandInSettings();
        qunsetenv("XDG_STATE_HOME");
    }

    void logPath_data()
    {
        QTest::addColumn<QByteArray>("stateHome"); // "-": not set
        QTest::addColumn<QString>("path");         // "~" stands for the home folder
        QTest::newRow("set") << QByteArray("/var/tmp/st") << "/var/tmp/st/quorvantix-ui/last-game.log";
        QTest::newRow("set with trailing slash")
            << QByteArray("/var/tmp/st/") << "/var/tmp/st/quorvantix-ui/last-game.log";
        QTest::newRow("not set") << QByteArray("-") << "~/.local/state/quorvantix-ui/last-game.log";
        // Set but empty counts as not set, and a relative path is treated the same way: both fall
        // back to the folder under home.
        QTest::newRow("empty") << QByteArray("") << "~/.local/state/quorvantix-ui/last-game.log";
        QTest::newRow("relative, ignored")
            << QByteArray("state") << "~/.local/state/quorvantix-ui/last-game.log";
    }
    void logPath()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, path);
        // "-" is a marker of this table, needed because an empty value is a case of its own.
        if (stateHome == "-")
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        QCOMPARE(LastGameLogPath(), path.replace(QLatin1Char('~'), QDir::homePath()));
    }

    // Both channels reach the log, in the order printed; the next run replaces it.
    void gameOutputIsKept()
    {
        Folder folder;
        SetStandIn("GAME_STDOUT", "Video board found.");
        SetStandIn("GAME_STDERR", "Warning: no sound device, sound is off.");
        folder.play();
        QCOMPARE(test::ReadFile(folder.log()),
                 QByteArray("Video board found.\nWarning: no sound device, sound is off.\n"));
        SetStandIn("GAME_STDOUT", "Second run.");
        // Otherwise the warning would be printed by the second run too, and the log could not show
        // whether the first one was replaced.
        qunsetenv("QVX_STANDIN_GAME_STDERR");
        folder.play();
        QCOMPARE(test::ReadFile(folder.log()), QByteArray("Second run.\n"));
    }

    // A link, a FIFO or a folder in the log's place is left as it is, and the game still runs.
    void strangeLogPlaceIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a user file") << "link";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("state folder is a file") << "file";
    }
    void strangeLogPlaceIsLeftAlone()
    {
        QFETCH(QString, kind);
        Folder folder;
        const QString userFile = folder.stateHome.filePath(QStringLiteral("notes.txt"));
        test::WriteFile(userFile, "my notes");
        // The folder of the log must exist before a link, a FIFO or a folder can be put in the
        // log's place.
        QVERIFY(QDir().mkpath(QFileInfo(folder.log()).absolutePath()));
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(userFile, folder.log()));
        } else if (kind == QLatin1String("fifo")) {
            // Nobody reads this FIFO. A plain open for writing would wait for a reader and hold up
            // the run.
            QCOMPARE(mkfifo(QFile::encodeName(folder.log()).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(folder.log()));
        } else {
            // The folder gives way to a file of the same name, so the log's path leads through a
            // file and cannot be created.
            QVERIFY(QDir(QFileInfo(folder.log()).absolutePath()).removeRecursively());
            test::WriteFile(QFileInfo(folder.log()).absolutePath(), "a file");
        }
        const QString args = folder.stateHome.filePath(QStringLiteral("args.txt"));
        SetStandIn("LOG_ARGS", QFile::encodeName(args));
        SetStandIn("GAME_STDOUT", "printed");
        folder.play();
        QVERIFY2(QFile::exists(args), "the emulator did not run");
        // Text written through the link would have ended up in this file.
        QCOMPARE(test::ReadFile(userFile), QByteArray("my notes"));
        const QFileInfo log(folder.log());
        // The link must also still be a link: replacing it with a regular log would spare the
        // user's file but not leave the place as it was.
        if (kind == QLatin1String("link"))
            QVERIFY(log.isSymLink());
        if (kind == QLatin1String("fifo"))
            QVERIFY(!log.isFile() && log.exists());
        if (kind == QLatin1String("folder"))
            QVERIFY(log.isDir());
    }
};

QVX_TEST_MAIN(GameOutputTest)
#include "test_game_output.moc"
