/*
 * Checks how a finished game run is added to the play log in AppState, how SavePreferences puts
 * that log and the other preferences into the user store, and how StorePlayLogInConfigFile changes
 * the log's line in the ini file. A test builds its own state, fills slots with SetSlot where a
 * history is needed and fixes the end of the run with SetClock, so the run's length is the clock
 * minus kStart. Results are read from the slots and then from disk. The user store is shared
 * between the tests, so init() empties it first; the ini tests use a temporary folder each.
 */
#include "settings/core/ConfigFile.h"
#include "settings/core/Preferences.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace qvx;

namespace {

// Serves as both the folder name and the file name of the store, so the path ends in "Quorvantix
// UI/Quorvantix UI.conf".
const QString kApp = QStringLiteral("Quorvantix UI");

// Keys inside groups are listed too, as "group/key", so an empty list means that nothing at all
// was saved.
QStringList AllKeys()
{
    QSettings store = test::UserStore();
    return store.allKeys();
}

// QSettings lists a group only while it holds a key. A play log without games therefore leaves no
// GameTimeLog group here.
QStringList Groups()
{
    QSettings store = test::UserStore();
    return store.childGroups();
}

// Returns "<absent>" for a missing key, so a test can tell it from a key that was stored with an
// empty text.
QString Stored(const QString& group, const QString& key)
{
    QSettings store = test::UserStore();
    store.beginGroup(group);
    return store.contains(key) ? store.value(key).toString() : QStringLiteral("<absent>");
}

QStringList StoredKeys(const QString& group)
{
    QSettings store = test::UserStore();
    store.beginGroup(group);
    return store.childKeys();
}

// Start of the runs in these tests. Only its distance to the clock set by SetClock matters.
const QDateTime kStart(QDate(2024, 5, 1), QTime(20, 0, 0));

// A state whose clock stands seconds after kStart.
void SetClock(AppState& state, qint64 seconds)
{
    // The lambda holds its own copy of seconds, so it stays valid after this function returns.
    // Each call gives the same moment, and a negative value puts the end of a run before its
    // start.
    state.Clock = [seconds] { return kStart.addSecs(seconds); };
}

// Count and seconds are passed as text, as the log keeps them, which lets sums() put in values
// that are not numbers.
void SetSlot(AppState& state, int k, const QString& game, const QString& count, const QString& secs)
{
    state.PlayLog[k] = PlayLogEntry{game, count, secs};
}

} // namespace

class PlayLogTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // what an earlier one stored.
    void init()
    {
        QSettings store = test::UserStore();
        store.clear();
        // Writes the removal to disk at once, without waiting for the settings object to be
        // destroyed.
        store.sync();
    }

    // init() clears this store again and again, so it has to lie under a temporary home folder and
    // not among the user's real settings.
    void storeLivesInTheIsolatedLocation()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        // Saves something first, since the last check needs the file to exist.
        SavePreferences(state);
        QSettings store = test::UserStore();
        const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
        QVERIFY(home.startsWith(QDir::tempPath()));
        QVERIFY2(store.fileName().startsWith(home), qPrintable(store.fileName()));
        QVERIFY(store.fileName().endsWith(kApp + QLatin1Char('/') + kApp + QStringLiteral(".conf")));
        QVERIFY(QFileInfo::exists(store.fileName()));
    }

    // The limit lies between the first two rows: a run of 20 seconds is dropped, one of 21 is
    // recorded. The third row ends 500 seconds before it starts, and such a negative length counts
    // as too short.
    void firstRun_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("20 s is too short") << qint64(20) << false;
        QTest::newRow("21 s counts") << qint64(21) << true;
        QTest::newRow("clock went back") << qint64(-500) << false;
    }
    void firstRun()
    {
        QFETCH(qint64, seconds);
        QFETCH(bool, recorded);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        SetClock(state, seconds);
        RecordGameRun(state, QStringLiteral("zorbhex"), kStart);
        if (recorded) {
            QCOMPARE(state.PlayLog[0].Game, QStringLiteral("zorbhex"));
            QCOMPARE(state.PlayLog[0].Count, QStringLiteral("1"));
            QCOMPARE(state.PlayLog[0].Seconds, QString::number(seconds));
            // The store keeps one key per game with the value "count,seconds", so the 21 second
            // run reads "1,21".
            QCOMPARE(Stored(QStringLiteral("GameTimeLog"), QStringLiteral("zorbhex")),
                     QStringLiteral("1,%1").arg(seconds));
        } else {
            QCOMPARE(state.PlayLog[0].Game, QString());
            QCOMPARE(state.PlayLog[0].Count, QString());
            // Nothing recorded: the preferences are not stored either.
            QCOMPARE(AllKeys(), QStringList());
        }
        // Holds for both outcomes: one run fills at most one slot.
        QCOMPARE(state.PlayLog[1].Game, QString());
    }

    // The game is found by name in slot 1, behind another game. Its count goes from 1 to 2 and its
    // seconds from 21 to 21 + 100 = 121.
    void secondRunAddsUp()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        SetSlot(state, 0, QStringLiteral("tallwick"), QStringLiteral("5"), QStringLiteral("999"));
        SetSlot(state, 1, QStringLiteral("zorbhex"), QStringLiteral("1"), QStringLiteral("21"));
        SetClock(state, 100);
        RecordGameRun(state, QStringLiteral("zorbhex"), kStart);
        QCOMPARE(state.PlayLog[1].Count, QStringLiteral("2"));
        QCOMPARE(state.PlayLog[1].Seconds, QStringLiteral("121"));
        QCOMPARE(state.PlayLog[0].Count, QStringLiteral("5"));
        // A known game must not also be appended as a new entry in the next free slot.
        QCOMPARE(state.PlayLog[2].Game, QString());
        QCOMPARE(Stored(QStringLiteral("GameTimeLog"), QStringLiteral("zorbhex")), QStringLiteral("2,121"));
        // This game was not played, yet its value is in the store: recording a run saves the whole
        // log, not just the changed entry.
        QCOMPARE(Stored(QStringLiteral("GameTimeLog"), QStringLiteral("tallwick")), QStringLiteral("5,999"));
    }

    // "Zorbhex" and "zorbhex" are two games. The first keeps its count, and the run opens a new
    // entry in slot 1 with its own 40 seconds.
    void romNamesMatchWithLetterCase()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        SetSlot(state, 0, QStringLiteral("Zorbhex"), QStringLiteral("1"), QStringLiteral("30"));
        SetClock(state, 40);
        RecordGameRun(state, QStringLiteral("zorbhex"), kStart);
        QCOMPARE(state.PlayLog[0].Count, QStringLiteral("1"));
        QCOMPARE(state.PlayLog[1].Game, QStringLiteral("zorbhex"));
        QCOMPARE(state.PlayLog[1].Seconds, QStringLiteral("40"));
    }

    // A game not yet in the log takes the first empty slot, here the one after g0, g1 and g2, and
    // starts with count 1.
    void fourthGameGoesToSlotThree()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        SetSlot(state, 0, QStringLiteral("g0"), QStringLiteral("1"), QStringLiteral("30"));
        SetSlot(state, 1, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("60"));
        SetSlot(state, 2, QStringLiteral("g2"), QStringLiteral("3"), QStringLiteral("90"));
        SetClock(state, 45);
        RecordGameRun(state, QStringLiteral("mirelup"), kStart);
        QCOMPARE(state.PlayLog[3].Game, QStringLiteral("mirelup"));
        QCOMPARE(state.PlayLog[3].Count, QStringLiteral("1"));
        QCOMPARE(state.PlayLog[3].Seconds, QStringLiteral("45"));
        QCOMPARE(state.PlayLog[4].Game, QString());
        // The store was empty before, so the four keys are the three games set by hand and the new
        // one.
        QCOMPARE(StoredKeys(QStringLiteral("GameTimeLog")).size(), 4);
    }

    // With every slot taken, a new game is dropped. It must not push out an older entry or be
    // written past the end of the array, so each slot is compared with what was put in.
    void fullLogTakesNo42ndGame()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        for (int k = 0; k < kPlayLogSlots; ++k)
            SetSlot(state, k, QStringLiteral("game%1").arg(k), QStringLiteral("1"), QStringLiteral("30"));
        SetClock(state, 60);
        RecordGameRun(state, QStringLiteral("newcomer"), kStart);
        for (int k = 0; k < kPlayLogSlots; ++k) {
            QCOMPARE(state.PlayLog[k].Game, QStringLiteral("game%1").arg(k));
            QCOMPARE(state.PlayLog[k].Count, QStringLiteral("1"));
            QCOMPARE(state.PlayLog[k].Seconds, QStringLiteral("30"));
        }
        // The log is saved from the slots, so a game without a slot must not reach the store
        // either.
        QVERIFY(!StoredKeys(QStringLiteral("GameTimeLog")).contains(QStringLiteral("newcomer")));

        // A game already in the full log is still counted, in its last slot too.
        RecordGameRun(state, QStringLiteral("game40"), kStart);
        QCOMPARE(state.PlayLog[40].Count, QStringLiteral("2"));
        // 30 seconds from the setup plus the 60 second run.
        QCOMPARE(state.PlayLog[40].Seconds, QStringLiteral("90"));
    }

    // Each row starts with one entry, adds one run and gives the texts expected afterwards. Count
    // and seconds are each capped at 2147483647, the largest signed 32-bit value, and neither one
    // affects the other.
    void sums_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<qint64>("run");
        QTest::addColumn<QString>("newCount");
        QTest::addColumn<QString>("newSeconds");
        // 2147483600 + 100 would be 2147483700, so the sum stops at the limit, while the count
        // still goes from 7 to 8.
        QTest::newRow("seconds reach the limit") << "7"
                                                 << "2147483600" << qint64(100) << "8"
                                                 << "2147483647";
        // The count stays where it is instead of wrapping to a negative number, and the seconds
        // still add up: 10 + 30 = 40.
        QTest::newRow("count at the limit") << "2147483647"
                                            << "10" << qint64(30) << "2147483647"
                                            << "40";
        // A count that can't be read is taken as 0 and becomes 1 with this run. The readable
        // seconds are kept: 50 + 30 = 80.
        QTest::newRow("count not a number") << "many"
                                            << "50" << qint64(30) << "1"
                                            << "80";
        // Empty text is taken as 0, so the new total is the run's own 30 seconds.
        QTest::newRow("seconds not a number") << "3"
                                              << "" << qint64(30) << "4"
                                              << "30";
        // Blanks are ignored when a number is read, and the new texts are written without them.
        QTest::newRow("blanks around numbers") << " 3 "
                                               << " 50" << qint64(30) << "4"
                                               << "80";
        // A number too large for 32 bits is taken as the limit, not as unreadable. Otherwise the
        // total would fall back to 30.
        QTest::newRow("beyond the limit in the file") << "1"
                                                      << "99999999999" << qint64(30) << "2"
                                                      << "2147483647";
        // The run alone exceeds 32 bits. Cut down to 32 bits it would become 705032704, a
        // believable but wrong length, so it must be compared with the limit as a 64-bit value.
        QTest::newRow("very long run") << "1"
                                       << "0" << qint64(5000000000) << "2"
                                       << "2147483647";
    }
    // The entry exists beforehand, so these rows go through the adding of a run to a known game.
    void sums()
    {
        QFETCH(QString, count);
        QFETCH(QString, seconds);
        QFETCH(qint64, run);
        QFETCH(QString, newCount);
        QFETCH(QString, newSeconds);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        SetSlot(state, 0, QStringLiteral("zorbhex"), count, seconds);
        SetClock(state, run);
        RecordGameRun(state, QStringLiteral("zorbhex"), kStart);
        QCOMPARE(state.PlayLog[0].Count, newCount);
        QCOMPARE(state.PlayLog[0].Seconds, newSeconds);
    }

    // The same limit applies when the entry is created, where there is no earlier total to add to.
    void newGameAfterVeryLongRunStopsAtTheLimit()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        SetClock(state, qint64(3000000000));
        RecordGameRun(state, QStringLiteral("zorbhex"), kStart);
        QCOMPARE(state.PlayLog[0].Seconds, QStringLiteral("2147483647"));
    }

    // A folder's key is its index followed by its kind, so RomPaths[2] is stored as "2ROMS" and
    // IconPaths[4] as "4ICON".
    void savePreferencesWritesEveryKey()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        state.GameListPref = 1;
        state.Language = 2;
        state.RomPaths[2] = QStringLiteral("/games/roms two");
        state.IconPaths[4] = QStringLiteral("/games/icons4");
        SavePreferences(state);
        QCOMPARE(Stored(QStringLiteral("General"), QStringLiteral("GameListPref")), QStringLiteral("1"));
        QCOMPARE(Stored(QStringLiteral("General"), QStringLiteral("Language")), QStringLiteral("2"));
        QCOMPARE(Stored(QStringLiteral("Path"), QStringLiteral("2ROMS")), QStringLiteral("/games/roms two"));
        QCOMPARE(Stored(QStringLiteral("Path"), QStringLiteral("4ICON")), QStringLiteral("/games/icons4"));
        // An unset folder is stored as an empty text. Were the key left out, Stored would return
        // "<absent>".
        QCOMPARE(Stored(QStringLiteral("Path"), QStringLiteral("1SNAP")), QString());
    }

    // A state with nothing set still writes 12 path keys, for folders 1 to 4 with three kinds
    // each, and both General values as "0".
    void savePreferencesWithNothingExtra()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        SavePreferences(state);
        QStringList expected;
        for (int n = 1; n <= 4; ++n)
            for (const char* kind : {"ROMS", "SNAP", "ICON"})
                expected << QString::number(n) + QLatin1String(kind);
        // Both lists are sorted, so the order in which the store returns its keys doesn't matter.
        expected.sort();
        QStringList keys = StoredKeys(QStringLiteral("Path"));
        keys.sort();
        QCOMPARE(keys, expected);
        for (const QString& key : expected)
            QCOMPARE(Stored(QStringLiteral("Path"), key), QString());
        QCOMPARE(StoredKeys(QStringLiteral("GameTimeLog")), QStringList());
        QCOMPARE(Stored(QStringLiteral("General"), QStringLiteral("GameListPref")), QStringLiteral("0"));
        QCOMPARE(Stored(QStringLiteral("General"), QStringLiteral("Language")), QStringLiteral("0"));
        // No GameTimeLog group appears, because no game was there to write.
        QCOMPARE(Groups(), (QStringList{QStringLiteral("General"), QStringLiteral("Path")}));
    }

    // Saving writes the games in the log but removes no key of a game that is no longer in it.
    void gamesThatLeftTheLogKeepTheirStoredValue()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        SetSlot(state, 0, QStringLiteral("zorbhex"), QStringLiteral("2"), QStringLiteral("50"));
        SetSlot(state, 1, QStringLiteral("tallwick"), QStringLiteral("1"), QStringLiteral("25"));
        // Slot 2 stays empty. Saving stops at the first empty slot, so this game is not among the
        // stored keys below.
        SetSlot(state, 3, QStringLiteral("behindagap"), QStringLiteral("1"), QStringLiteral("25"));
        SavePreferences(state);
        QStringList keys = StoredKeys(QStringLiteral("GameTimeLog"));
        keys.sort();
        QCOMPARE(keys, (QStringList{QStringLiteral("tallwick"), QStringLiteral("zorbhex")}));
        state.PlayLog = {};
        SavePreferences(state);
        QCOMPARE(Stored(QStringLiteral("GameTimeLog"), QStringLiteral("zorbhex")), QStringLiteral("2,50"));
    }

    // ---- the play log on disk after each recorded game run ----

    // In a file the writer made without a play log, the line goes exactly where the writer
    // puts it: the stored file is what the writer writes with the log.
    void playLogLineGoesWhereTheWriterPutsIt_data()
    {
        // Each column turns on one of the lines that can stand beside the play log, which moves
        // the place where the log has to go.
        QTest::addColumn<bool>("folders");
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<bool>("language");
        QTest::newRow("no other launcher line") << false << false << false;
        QTest::newRow("after the folders") << true << false << false;
        QTest::newRow("before the input method") << false << true << false;
        QTest::newRow("between the language and the input method") << false << true << true;
        QTest::newRow("all of them") << true << true << true;
    }
    // The file is first written without a log, then the log is stored into it. Comparing with
    // BuildConfigText ties the two ways of writing together: if the writer's line order changes,
    // the insertion has to follow.
    void playLogLineGoesWhereTheWriterPutsIt()
    {
        QFETCH(bool, folders);
        QFETCH(bool, inputMethod);
        QFETCH(bool, language);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        AppState state = test::MakeState(dir.path());
        if (folders)
            state.IconPaths[1] = QStringLiteral("/icons");
        if (inputMethod)
            state.Settings[1].InputMethod = 2;
        if (language)
            state.Language = 1;
        QVERIFY(WriteConfigFile(state));
        SetSlot(state, 0, QStringLiteral("zorbhex"), QStringLiteral("1"), QStringLiteral("30"));
        // A comma separates the fields of an entry, so a name containing one would be read back
        // wrongly. This game is left out, and the line goes straight from zorbhex to mirelup, with
        // "*" between the games.
        SetSlot(state, 1, QStringLiteral("tall,wick"), QStringLiteral("1"), QStringLiteral("30"));
        SetSlot(state, 2, QStringLiteral("mirelup"), QStringLiteral("2"), QStringLiteral("99"));
        QCOMPARE(StorePlayLogInConfigFile(state), FileWrite::Written);
        const QByteArray stored = test::ReadFile(dir.filePath(QStringLiteral("Config/Quorvantix.ini")));
        QCOMPARE(stored, BuildConfigText(state).toUtf8());
        QVERIFY(stored.contains(";GameTimeLog=zorbhex,1,30*mirelup,2,99\r\n"));
        QVERIFY(!ConfigFileChangedOnDisk(state)); // the launcher's own write is no one else's change
    }

    // Only the play-log line changes: line ends, Windows-1252 bytes, settings the emulator or the
    // user wrote meanwhile and a missing final line end all stay; a second play-log line goes.
    void onlyThePlayLogLineChanges_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray line = ";GameTimeLog=zorbhex,2,80";
        // The old line is found in any letter case and keeps its own "\n". A single "\r" also ends
        // a line, so the second log line is removed together with its "\r\n". The same text inside
        // the quoted value stays, as it doesn't begin a line. The byte E9 is not valid UTF-8 here
        // and would be lost if the file were decoded and encoded again.
        QTest::newRow("line replaced")
            << QByteArray("; caf\xE9\n[ Global ]\nXResolution = 640\n;gametimelog=old,1,30\n"
                          "Extra = \"a;GameTimeLog=b\"\r;GameTimeLog=x,1,1\r\n;InputMethod=1")
            << "; caf\xE9\n[ Global ]\nXResolution = 640\n" + line +
                   "\nExtra = \"a;GameTimeLog=b\"\r;InputMethod=1";
        // The last line first gets the missing line end, or the log would be joined to the
        // XResolution value. The added ends are "\r\n", as in the rest of the file.
        QTest::newRow("foreign file, no final line end")
            << QByteArray("[ Global ]\r\nXResolution = 640")
            << "[ Global ]\r\nXResolution = 640\r\n" + line + "\r\n";
        // ";GameTimeLog=" inside the ICONpaths line is part of that line's value, so a new line is
        // added after it, with the "\n" this file uses.
        QTest::newRow("before the closing empty lines")
            << QByteArray("[ Global ]\n;ROMpaths=/r\n;ICONpaths=/i;GameTimeLog=\n\n\n")
            << "[ Global ]\n;ROMpaths=/r\n;ICONpaths=/i;GameTimeLog=\n" + line + "\n\n\n";
    }
    void onlyThePlayLogLineChanges()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Config/Quorvantix.ini"));
        test::WriteFile(ini, before);
        AppState state = test::MakeState(dir.path());
        LoadConfigFile(state);
        // Drops the entries that loading may have taken from the file, so the new line comes from
        // the slot set next and nothing else.
        state.PlayLog = {};
        SetSlot(state, 0, QStringLiteral("zorbhex"), QStringLiteral("2"), QStringLiteral("80"));
        QCOMPARE(StorePlayLogInConfigFile(state), FileWrite::Written);
        QCOMPARE(test::ReadFile(ini), after);
    }

    // With no file yet, the whole file is written.
    void noFileGetsTheWholeFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        AppState state = test::MakeState(dir.path());
        LoadConfigFile(state);
        SetClock(state, 45);
        // The end of the run is passed in here as a fourth argument; the clock stands 45 seconds
        // after kStart.
        QVERIFY(RecordGameRun(state, QStringLiteral("zorbhex"), kStart, state.Now()));
        QCOMPARE(StorePlayLogInConfigFile(state), FileWrite::Written);
        QCOMPARE(test::ReadFile(dir.filePath(QStringLiteral("Config/Quorvantix.ini"))),
                 BuildConfigText(state).toUtf8());
        // A second state reads the file, which shows that the written line can be loaded again and
        // not just that its bytes match.
        AppState next = test::MakeState(dir.path());
        LoadConfigFile(next);
        QCOMPARE(next.PlayLog[0].Seconds, QStringLiteral("45"));
    }
};

// The Q_OBJECT class is declared in this .cpp, so the moc output is included here. Without it the
// class's meta-object code would be missing at link time.
QVX_TEST_MAIN(PlayLogTest)
#include "test_play_log.moc"
