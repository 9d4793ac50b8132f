/*
 * Checks the journal file that lets a game run be counted even if its launcher ended before
 * recording it. RunJournal writes a .run file at begin(), moves its last moment on with touch()
 * and removes it at finish(); RecoverUnfinishedRuns reads the files left behind and records the
 * runs whose launcher is gone. The first tests call these parts directly, the last two go through
 * MainWindow with a small shell script run as the emulator. The journal folder and the user store
 * are shared between tests, so init() empties both.
 */
#include "app/MainWindow.h"
#include "launch/GamingWindow.h"
#include "launch/core/RunJournal.h"
#include "platform/core/ProcessInfo.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace qvx;

namespace {

// The id of a process that has ended: a real child, started and waited for.
qint64 EndedProcessId()
{
    QProcess child;
    qint64 pid = 0;
    // The id is taken when the process starts, because QProcess reports 0 once it has ended. If
    // the start fails, pid stays 0, which the recovery test rules out before using it.
    QObject::connect(&child, &QProcess::started, [&] { pid = child.processId(); });
    child.start(QStringLiteral("/bin/true"), {});
    child.waitForFinished(5000);
    return pid;
}

// Puts down a journal as a launcher that never finished would leave it. The file name is fixed, so
// a second call replaces the first journal.
void WriteJournalFile(const JournalEntry& entry)
{
    test::WriteFile(JournalFolder() + QStringLiteral("/left-over.run"), JournalText(entry));
}

// One game, available, and an emulator whose game run lasts half a second.
void WriteCatalogueAndEmulator(const QString& folder)
{
    test::WriteFile(folder + "/catalogue.txt",
                    "Quorvantix: A Retro 3D-Era Arcade Emulator (Version 0.3a)\r\n\r\n"
                    "ROM Set         Title\r\n-------         -----\r\nstarvane        Star Vane\r\n");
    const QString script = folder + "/Quorvantix";
    // The script finds catalogue.txt by a relative path, so it has to be run from the program
    // folder. Any first argument other than -print-games leads to the half-second sleep.
    test::WriteFile(script,
                    "#!/bin/sh\nif [ \"$1\" = -print-games ]; then cat catalogue.txt; else sleep 0.5; fi\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    test::WriteFile(folder + "/roms/starvane.zip", "data");
}

// A folder that doesn't exist gives an empty list, so this also works right after init() has
// removed it.
QStringList Journals()
{
    return QDir(JournalFolder()).entryList({QStringLiteral("*.run")}, QDir::Files);
}

} // namespace

class RunJournalTest : public QObject {
    Q_OBJECT
  private slots:
    void init()
    {
        test::UserStore().clear();
        QDir(JournalFolder()).removeRecursively();
    }
    // Runs after a failed test too, so a modal window left open can't block the next one.
    void cleanup() { test::CloseModalWindows(); }

    void journalTextReadsBack()
    {
        // The 250 milliseconds show that the text keeps more than whole seconds.
        const QDateTime start(QDate(2026, 12, 18), QTime(20, 0, 0, 250), Qt::UTC);
        const JournalEntry entry{"/games/Quorvantix UI", "zephyrcoil", start, start.addSecs(61), 4242, "b-1"};
        JournalEntry read;
        QVERIFY(ParseJournalText(JournalText(entry), read));
        QCOMPARE(read.ProgramFolder, entry.ProgramFolder);
        QCOMPARE(read.RomName, entry.RomName);
        QCOMPARE(read.Start, entry.Start);
        QCOMPARE(read.Last, entry.Last);
        QCOMPARE(read.Pid, entry.Pid);
        QCOMPARE(read.BootId, entry.BootId);
        // A journal without its last moment is no journal.
        QByteArray cut = JournalText(entry);
        cut.replace("last=", "lost=");
        QVERIFY(!ParseJournalText(cut, read));
    }

    void journalIsRenewedAndEndsWithItsRun()
    {
        QTemporaryDir dir;
        const AppState state = test::MakeState(dir.path());
        const QDateTime start(QDate(2026, 12, 18), QTime(20, 0), Qt::UTC);
        RunJournal journal;
        QVERIFY(journal.begin(state, "starvane", start));
        JournalEntry read;
        QVERIFY(ParseJournalText(test::ReadFile(journal.path()), read));
        // The last moment equals the start at first, so a journal left before any touch() stands
        // for a run of 0 seconds.
        QCOMPARE(read.Last, start);
        // Recovery uses this id to tell whether the launcher that wrote the journal is still
        // running.
        QCOMPARE(read.Pid, CurrentProcessId());
        journal.touch(start.addSecs(60));
        QVERIFY(ParseJournalText(test::ReadFile(journal.path()), read));
        QCOMPARE(read.Last, start.addSecs(60));
        // True means that the journal was still there and the run is the caller's to record; the
        // false below means it must not be counted again.
        QVERIFY(journal.finish());
        QCOMPARE(Journals(), QStringList());

        // A run another start took over (it removed the journal and recorded the run) is not ours
        // to record, and renewing it does not bring its journal back.
        RunJournal taken;
        QVERIFY(taken.begin(state, "starvane", start));
        QVERIFY(QFile::remove(taken.path()));
        taken.touch(start.addSecs(120));
        QCOMPARE(Journals(), QStringList());
        QVERIFY(!taken.finish());
    }

    // A run is recorded if its launcher is gone and it lasted more than 20 seconds. A run that is
    // too short loses its journal without being counted, while the journal of a live launcher or
    // of another program folder is left in place.
    void recoveryRecordsOnlyRunsWhoseLauncherIsGone_data()
    {
        QTest::addColumn<bool>("writerAlive");
        QTest::addColumn<bool>("sameBoot");
        QTest::addColumn<bool>("sameFolder");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("kept");
        QTest::newRow("launcher killed") << false << true << true << 3600 << true << false;
        QTest::newRow("killed within 20 seconds") << false << true << true << 20 << false << false;
        QTest::newRow("launcher still running") << true << true << true << 3600 << false << true;
        // The process id exists, but it belongs to another start of the machine, so it says
        // nothing about the launcher that wrote the journal.
        QTest::newRow("power lost (machine started again)") << true << false << true << 3600 << true << false;
        QTest::newRow("another program folder") << false << true << false << 3600 << false << true;
    }
    void recoveryRecordsOnlyRunsWhoseLauncherIsGone()
    {
        QFETCH(bool, writerAlive);
        QFETCH(bool, sameBoot);
        QFETCH(bool, sameFolder);
        QFETCH(int, seconds);
        QFETCH(bool, recorded);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        QTemporaryDir other;
        AppState state = test::MakeState(dir.path());
        const QDateTime start(QDate(2026, 12, 18), QTime(18, 0), Qt::UTC);
        const QString boot = sameBoot ? MachineBootId() : QStringLiteral("an earlier start of the machine");
        // This test process plays the living launcher, as its id is certain to be in use.
        const qint64 pid = writerAlive ? CurrentProcessId() : EndedProcessId();
        QVERIFY(pid > 0);
        // The canonical path is used because the temporary folder may be reached through a
        // symbolic link, which would give the same folder two different texts.
        const QString folder = QFileInfo(sameFolder ? dir.path() : other.path()).canonicalFilePath();
        WriteJournalFile(JournalEntry{folder, "zephyrcoil", start, start.addSecs(seconds), pid, boot});

        QCOMPARE(RecoverUnfinishedRuns(state), recorded ? 1 : 0);
        QCOMPARE(state.PlayLog[0].Game, recorded ? QStringLiteral("zephyrcoil") : QString());
        if (recorded) {
            QCOMPARE(state.PlayLog[0].Count, QStringLiteral("1"));
            // The length is the journal's last moment minus its start, not the time up to the
            // recovery.
            QCOMPARE(state.PlayLog[0].Seconds, QString::number(seconds));
            // The date last played is the start of the run, not its last moment.
            QCOMPARE(state.History.LastPlayed.value("zephyrcoil"), start);
            QCOMPARE(test::UserStore().value("GameTimeLog/zephyrcoil").toString(),
                     "1," + QString::number(seconds));
        }
        QCOMPARE(Journals().size(), kept ? 1 : 0);
        // Never twice: the next start finds nothing more to record.
        QCOMPARE(RecoverUnfinishedRuns(state), 0);
        QCOMPARE(state.PlayLog[0].Count, recorded ? QStringLiteral("1") : QString());
    }

    void mainWindowRecordsARunLeftUnfinished()
    {
        QTemporaryDir dir;
        WriteCatalogueAndEmulator(dir.path());
        const QDateTime start(QDate(2026, 12, 18), QTime(18, 0), Qt::UTC);
        // The launcher's process has ended during this same start of the machine, so the run
        // counts: 1800 seconds, shown below as 0:30:00.
        WriteJournalFile(JournalEntry{QFileInfo(dir.path()).canonicalFilePath(), "starvane", start,
                                      start.addSecs(1800), EndedProcessId(), MachineBootId()});
        AppState state;
        state.ProgramFolder = dir.path();
        MainWindow window(state);
        window.EndProgram = [] {};
        // Loading the window has to recover the run before it fills the labels, and it has to
        // write the ini file as well as the store.
        window.Form_Load();
        QCOMPARE(window.lstGames->currentItem()->text(), QStringLiteral("Star Vane"));
        QCOMPARE(window.lblTP->text(),
                 LocalText(0, msg::PlayCountLabel) + "1\n" + LocalText(0, msg::PlayTimeLabel) + "0:30:00");
        QVERIFY(test::ReadFile(dir.path() + "/Config/Quorvantix.ini")
                    .contains(";GameTimeLog=starvane,1,1800\r\n"));
        QCOMPARE(Journals(), QStringList());
    }

    void gameRunKeepsAJournalOnlyWhileItRuns()
    {
        QTemporaryDir dir;
        WriteCatalogueAndEmulator(dir.path());
        AppState state;
        state.ProgramFolder = dir.path();
        auto calls = std::make_shared<int>(0);
        const QDateTime start(QDate(2026, 12, 18), QTime(20, 0));
        // The first reading gives the start and each later one a moment 90 seconds after it, so
        // the length doesn't depend on the script's half second. If anything read the clock before
        // the run, both ends would be 90 seconds on and the run would be too short to count. The
        // counter is shared because copies of the lambda must go on counting together.
        state.Clock = [calls, start] { return (*calls)++ == 0 ? start : start.addSecs(90); };
        MainWindow window(state);
        window.EndProgram = [] {};
        window.Form_Load();

        QStringList seen;
        QTimer poll;
        // The click below doesn't return until the game run is over, so the journal can only be
        // observed from a timer that fires inside the modal window's event loop. Only the first
        // sighting is kept.
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* gaming = qobject_cast<GamingWindow*>(QApplication::activeModalWidget());
            if (gaming && gaming->isRunning() && seen.isEmpty())
                seen = Journals();
        });
        poll.start(10);
        QTest::mouseClick(window.cmdPlay, Qt::LeftButton);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(state.PlayLog[0].Count, QStringLiteral("1"));
        // The journal is gone once the run is recorded; if it stayed, a later start could count
        // the same run again.
        QCOMPARE(Journals(), QStringList());
        // The next start has nothing to add.
        QCOMPARE(RecoverUnfinishedRuns(state), 0);
        QCOMPARE(state.PlayLog[0].Count, QStringLiteral("1"));
    }
};

QVX_TEST_MAIN(RunJournalTest)
#include "test_run_journal.moc"
