/*
 * Fills an AppState with settings, folders and play records, has the configuration text built or
 * written, and compares the exact text, the bytes on disk or what a second state holds after
 * loading the file. Tests that only build text use the folder /nowhere, while those that write
 * need a Config folder in a temporary directory first, because the writer does not create one.
 * Settings[0] holds the defaults, Settings[1] the global section and later indexes the games.
 * StorableCharacterByCharacter restates the storing rules slowly, as the yardstick for
 * ValueCanBeStored and for the lines built.
 */
#include "TestPaths.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"
#include "settings/core/StorableValues.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qvx;

namespace {

QByteArray DefaultsFixture()
{
    return test::ReadFile(QStringLiteral(QVX_TEST_DATA_DIR "/config/defaults.ini"));
}

// Hidden and system entries are listed too, so a temporary file left behind by a write shows up
// whatever its name. The sorting gives comparisons a fixed order.
QStringList ConfigFolderEntries(const QString& programFolder)
{
    return QDir(programFolder + QStringLiteral("/Config"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const QString kLauncherBlock = QStringLiteral(";*** QFE configuration\r\n;****\r\n");

// Everything after the launcher block's decoration.
QString LauncherTail(const QString& text)
{
    // A text without the block yields a marker rather than an empty string, so a failed comparison
    // says what is missing. The tail starts right after the decoration and so includes the blank
    // line that ends the file.
    const qsizetype at = text.indexOf(kLauncherBlock);
    return at < 0 ? QStringLiteral("<no launcher block>") : text.mid(at + kLauncherBlock.size());
}

// Whether value can be stored, one character at a time and rule by rule, as the reader takes a
// value back: for checking the writer's own faster way.
bool StorableCharacterByCharacter(const QString& value)
{
    // An empty value counts as storable. It must leave here, since front() and back() below need
    // at least one character.
    if (value.isEmpty())
        return true;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A low surrogate met here has no partner before it, because the step further down skips
        // the second half of every complete pair.
        if (c == u'\r' || c == u'\n' || c.isLowSurrogate())
            return false;
        if (c.isHighSurrogate()) {
            // A high surrogate as the last character, or one followed by anything but a low
            // surrogate, has no valid UTF-8 form and could not be read back.
            if (i + 1 == value.size() || !value[i + 1].isLowSurrogate())
                return false;
            ++i;
        }
    }
    // Only blanks at the very ends matter. In a quoted value the quotes are the ends, so blanks
    // just inside them are kept.
    if (value.front().isSpace() || value.back().isSpace())
        return false;
    if (value.front() == u'"') {
        // Quoted: it ends at the first closing quote followed by nothing or by blanks and a ";".
        for (qsizetype close = 1; close < value.size(); ++close) {
            if (value[close] != u'"')
                continue;
            // Looks past the blanks behind a quote to decide whether it closes the value. In
            // "/s/a" b" the middle quote is followed by a letter, so it is part of the value and
            // the last quote closes it.
            qsizetype after = close + 1;
            while (after < value.size() && value[after].isSpace())
                ++after;
            // The first quote that closes must be the last character. In "/s/a" ;b" the middle
            // quote already closes, because a semicolon follows the blank, and the rest would be
            // lost as a comment, so the answer is false.
            if (after == value.size() || value[after] == u';')
                return close + 1 == value.size();
        }
    }
    // Reached by bare values, and also by values that open with a quote which never closes: those
    // get no protection from it and follow the bare rules.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A bracket is refused only with a blank behind it, the form of a section header such as
        // "[ game1 ]". So /s/[CRT]/x passes and /s/[ CRT ]/x does not.
        if (c == u';' || c == u'=' || (c == u'[' && i + 1 < value.size() && value[i + 1] == u' '))
            return false;
    }
    // The launcher's own marker is refused in bare values in any letter case. Inside a properly
    // quoted value it is allowed, since those have returned above.
    return !value.contains(QStringLiteral("Quorvantix UI\u00AE"), Qt::CaseInsensitive);
}

// Values of one to nine letters, each with insert in the place of and before each of its letters:
// visit(plain, replaced, inserted) for every length, place and insert.
template <typename Visit> void ForEachPlacedInsert(const QList<QString>& inserts, Visit&& visit)
{
    // Lengths 1 to 9 with one visit per place give 1 + 2 + ... + 9 = 45 visits for each insert,
    // the figure the callers check their counts against.
    for (int length = 1; length <= 9; ++length) {
        const QString plain = QStringLiteral("abcdefghi").left(length);
        for (int at = 0; at < length; ++at) {
            for (const QString& insert : inserts) {
                // For length 3, place 1 and the insert ";" the visitor gets "abc", "a;c" and
                // "a;bc". An insert of several characters takes the place of one letter, so the
                // values can grow longer than nine.
                QString replaced = plain;
                replaced.replace(at, 1, insert);
                QString inserted = plain;
                inserted.insert(at, insert);
                visit(plain, replaced, inserted);
            }
        }
    }
}

} // namespace

class ConfigWriterTest : public QObject {
    Q_OBJECT
  private slots:
    void defaultsAloneMatchTheFixture()
    {
        const QByteArray fixture = DefaultsFixture();
        QVERIFY(!fixture.isEmpty());
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        AppState state = test::MakeState(dir.path());
        // The text is compared before anything is written, so a failure here points at the
        // building and one further down at the writing.
        QCOMPARE(BuildConfigText(state).toUtf8(), fixture);
        QVERIFY(WriteConfigFile(state));
        QCOMPARE(test::ReadFile(dir.filePath(QStringLiteral("Config/Quorvantix.ini"))), fixture);
        // The finished file must be the only entry, hidden ones included, so the write has cleared
        // up after itself.
        QCOMPARE(ConfigFolderEntries(dir.path()), QStringList{QStringLiteral("Quorvantix.ini")});
    }

    void defaultsHold84InputLines()
    {
        // The folder need not exist, because building the text does not write to it.
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        const QStringList lines = BuildConfigText(state).split(QStringLiteral("\r\n"));
        int inputs = 0;
        // Only lines that begin with the word are counted, so a heading that mentions input does
        // not add to the total. Each match adds 1 as a bool.
        for (const QString& line : lines)
            inputs += line.startsWith(QStringLiteral("Input"));
        QCOMPARE(inputs, 84);
        // An input whose default is unassigned gets no line at all, rather than one that says
        // NONE.
        QVERIFY(!BuildConfigText(state).contains(QStringLiteral("NONE")));
        QVERIFY(BuildConfigText(state).endsWith(QStringLiteral(";****\r\n\r\n")));
    }

    void globalGeneralSettings()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        state.Settings[1].Entries[setting::XResolution].Value = QStringLiteral("496"); // equal to the default
        state.Settings[1].Entries[setting::YResolution].Value = QStringLiteral("480");
        state.Settings[1].Entries[setting::Crosshairs].Value = QStringLiteral("1");
        state.Settings[1].Entries[setting::FragmentShader].Value = QStringLiteral("/shaders/crt frag.glsl");
        const QString text = BuildConfigText(state);
        // Index order, not the order in which the values were set.
        QVERIFY(
            text.contains(QStringLiteral(";*** User preferences\r\n;****\r\n\r\n"
                                         "YResolution = 480\r\n"
                                         "FragmentShader = /shaders/crt frag.glsl\r\n"
                                         "Crosshairs = 1\r\n"
                                         "\r\n\r\n;****\r\n;*** General input configuration\r\n;****\r\n\r\n"
                                         "InputStart1 = ")));
        // XResolution was set, but to its default of 496, and a general setting equal to its
        // default gets no line.
        QVERIFY(!text.contains(QStringLiteral("XResolution")));
    }

    void globalInputs()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        state.Settings[1].Entries[setting::InputStart1].Value = QStringLiteral("\"KEY_Q\"");
        state.Settings[1].Entries[setting::InputStart2].Value =
            QStringLiteral("\"NONE\""); // default is an assignment
        state.Settings[1].Entries[setting::InputGearShiftDown].Value =
            QStringLiteral("\"KEY_G\""); // default is NONE
        // Unlike a general setting, an input that equals its default is still written, so the
        // expected text below has an InputCoin1 line.
        state.Settings[1].Entries[setting::InputCoin1].Value =
            state.Settings[0].Entries[setting::InputCoin1].Value;
        const QString text = BuildConfigText(state);
        // A cleared input whose default is an assignment is kept as "NONE", so the clearing survives.
        QVERIFY(text.contains(QStringLiteral(";****\r\n\r\nInputStart1 = \"KEY_Q\"\r\n"
                                             "InputStart2 = \"NONE\"\r\n"
                                             "InputCoin1 = \"KEY_3,JOY1_BUTTON10\"\r\n")));
        QVERIFY(text.contains(
            QStringLiteral("\r\nInputGearShiftN = \"KEY_T\"\r\nInputGearShiftDown = \"KEY_G\"\r\n"
                           "InputVR1 = ")));
        // This input was not touched and has no assignment, so the lines for its neighbours follow
        // each other without it.
        QVERIFY(!text.contains(QStringLiteral("InputGearShiftUp")));
    }

    // A game's section carries its general settings in index order. Crosshairs, inputs and the
    // input method are set here too but belong to the global section, so none of them may appear
    // anywhere in the text.
    void gameSections()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        int s = state.Settings.AppendSection(QStringLiteral("game1"));
        state.Settings[s].Entries[setting::XResolution].Value = QStringLiteral("800");
        state.Settings[s].Entries[setting::InputMouseYDeadZone].Value = QStringLiteral("4");
        state.Settings[s].Entries[setting::Crosshairs].Value =
            QStringLiteral("1"); // lives only in the global section
        state.Settings[s].Entries[setting::Vsync].Value = QStringLiteral("0");
        state.Settings[s].Entries[setting::InputStart1].Value = QStringLiteral("\"KEY_F12\"");
        state.Settings[s].InputMethod = 2;
        // A section without any settings still gets its header, so a game that has one keeps it
        // after the next load.
        state.Settings.AppendSection(QStringLiteral("game2"));
        const QString text = BuildConfigText(state);
        QVERIFY(text.contains(QStringLiteral("InputAutoTrigger2 = 0\r\n"
                                             "\r\n\r\n[ game1 ]\r\n\r\n"
                                             "XResolution = 800\r\n"
                                             "InputMouseYDeadZone = 4\r\n"
                                             "Vsync = 0\r\n"
                                             "\r\n\r\n[ game2 ]\r\n\r\n"
                                             "\r\n\r\n;****\r\n;*** QFE configuration\r\n;****\r\n\r\n")));
        QVERIFY(!text.contains(QStringLiteral("Crosshairs")));
        QVERIFY(!text.contains(QStringLiteral("KEY_F12")));
        QVERIFY(!text.contains(QStringLiteral("InputMethod")));
    }

    // A launcher line appears only when it has something to say: a filter, language or input
    // method of 0 and an empty list leave none. With nothing set, just the blank line at the end
    // remains.
    void launcherBlock_data()
    {
        QTest::addColumn<int>("pref");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("roms"); // slots 1 to 4
        QTest::addColumn<QStringList>("snaps");
        QTest::addColumn<QStringList>("log"); // game, count, seconds per slot
        QTest::addColumn<int>("inputMethod");
        QTest::addColumn<QString>("tail");
        const QStringList none{"", "", "", ""};
        QTest::newRow("nothing") << 0 << 0 << none << none << QStringList() << 0 << "\r\n";
        QTest::newRow("filter and language")
            << 1 << 2 << none << none << QStringList() << 0 << ";GameListPref=1\r\n;QFELanguage=2\r\n\r\n";
        // The folders are joined by "*" up to the first empty slot. Slot 3 is empty here, so /r4
        // in slot 4 is not reached.
        QTest::newRow("two folders, slot 4 set") << 0 << 0 << QStringList{"/r1", "/r2", "", "/r4"} << none
                                                 << QStringList() << 0 << ";ROMpaths=/r1*/r2\r\n\r\n";
        // The line carries slots 1 to 3 at most, so /r4 is left out even though no slot before it
        // is empty.
        QTest::newRow("four folders give three")
            << 0 << 0 << QStringList{"/r 1", "/r2", "/r3", "/r4"} << QStringList{"/s1", "", "", ""}
            << QStringList() << 0 << ";ROMpaths=/r 1*/r2*/r3\r\n;SNAPpaths=/s1\r\n\r\n";
        // The first slot already ends the list, and with no folder to name the whole line is
        // dropped.
        QTest::newRow("slot 1 empty writes nothing")
            << 0 << 0 << QStringList{"", "/r2", "", ""} << none << QStringList() << 0 << "\r\n";
        QTest::newRow("play log and input method")
            << 0 << 1 << none << none << QStringList{"game1,2,121", "game2,1,30"} << 2
            << ";QFELanguage=1\r\n;GameTimeLog=game1,2,121*game2,1,30\r\n;InputMethod=2\r\n\r\n";
        QTest::newRow("everything")
            << 1 << 1 << QStringList{"/r1", "", "", ""} << QStringList{"/s1", "/s2", "", ""}
            << QStringList{"game1,1,25"} << 1
            << ";GameListPref=1\r\n;QFELanguage=1\r\n;ROMpaths=/r1\r\n;SNAPpaths=/s1*/s2\r\n"
               ";GameTimeLog=game1,1,25\r\n;InputMethod=1\r\n\r\n";
    }
    void launcherBlock()
    {
        QFETCH(int, pref);
        QFETCH(int, language);
        QFETCH(QStringList, roms);
        QFETCH(QStringList, snaps);
        QFETCH(QStringList, log);
        QFETCH(int, inputMethod);
        QFETCH(QString, tail);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        state.GameListPref = quint8(pref);
        state.Language = quint8(language);
        // The rows list slots 1 to 4 from index 0. Slot 0 keeps what MakeState gave it and does
        // not appear in the expected lines.
        for (int n = 1; n <= 4; ++n) {
            state.RomPaths[n] = roms[n - 1];
            state.SnapPaths[n] = snaps[n - 1];
        }
        for (int k = 0; k < log.size(); ++k) {
            const QStringList parts = log[k].split(QLatin1Char(','));
            // Each log item must have exactly the form game,count,seconds, because the three parts
            // are taken by index. Count and seconds stay strings, as PlayLogEntry holds them.
            state.PlayLog[k] = PlayLogEntry{parts[0], parts[1], parts[2]};
        }
        // The input method is kept in the global section even though its line stands in the
        // launcher block.
        state.Settings[1].InputMethod = quint8(inputMethod);
        QCOMPARE(LauncherTail(BuildConfigText(state)), tail);
    }

    // Writes a state with a bit of everything and loads it into a fresh one. The comparison goes
    // through effective values, so it is about what a user would get, not about how each entry
    // happens to be stored.
    void roundTripKeepsEverythingInForce()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        const QVector<GameEntry> games{{QStringLiteral("Zorbhex Rally"), QStringLiteral("zorbhex")},
                                       {QStringLiteral("Tallwick"), QStringLiteral("tallwick")},
                                       {QStringLiteral("Mirelup 2"), QStringLiteral("mirelup2")},
                                       {QStringLiteral("Unconfigured"), QStringLiteral("plainone")}};

        AppState before = test::MakeState(dir.path());
        before.GameList = games;
        RestoreDefaultInputs(before);
        SettingsSection& global = before.Settings[1];
        global.Entries[setting::XResolution].Value = QStringLiteral("1280");
        global.Entries[setting::YResolution].Value = QStringLiteral("1024");
        global.Entries[setting::FragmentShader].Value = QStringLiteral("/shaders/crt.glsl");
        global.Entries[setting::PowerPCFrequency].Value = QStringLiteral("70");
        global.Entries[setting::Crosshairs].Value = QStringLiteral("1");
        global.Entries[setting::Vsync].Value = QStringLiteral("0");
        global.Entries[setting::InputStart1].Value = QStringLiteral("\"KEY_ENTER,JOY1_BUTTON1\"");
        global.Entries[setting::InputGearShiftDown].Value = QStringLiteral("\"KEY_G\"");
        global.Entries[setting::InputAutoTrigger].Value = QStringLiteral("1");
        global.InputMethod = 2;
        // Sections out of catalogue order, as the options dialog's revert leaves them.
        int s = before.Settings.AppendSection(QStringLiteral("mirelup2"));
        before.Settings[s].Entries[setting::FullScreen].Value = QStringLiteral("1");
        before.Settings[s].Entries[setting::Vsync].Value = QStringLiteral("1");
        s = before.Settings.AppendSection(QStringLiteral("zorbhex"));
        before.Settings[s].Entries[setting::XResolution].Value = QStringLiteral("640");
        before.Settings[s].Entries[setting::SoundVolume].Value = QStringLiteral("35");
        before.Settings[s].Entries[setting::InputMouseYDeadZone].Value = QStringLiteral("3");
        // This section has no settings, so only the count and the names checked below show that it
        // survives.
        before.Settings.AppendSection(QStringLiteral("tallwick"));
        for (int n = 1; n <= 3; ++n) {
            before.RomPaths[n] = QStringLiteral("/games/roms %1").arg(n);
            before.SnapPaths[n] = n < 3 ? QStringLiteral("/games/snaps%1").arg(n) : QString();
        }
        // The accented letters take two bytes each in UTF-8, so reading the file in another
        // encoding would change this folder.
        before.IconPaths[1] = QStringLiteral("/games/icons \u00E9t\u00E9");
        before.PlayLog[0] = {QStringLiteral("zorbhex"), QStringLiteral("4"), QStringLiteral("930")};
        before.PlayLog[1] = {QStringLiteral("tallwick"), QStringLiteral("1"), QStringLiteral("21")};
        before.GameListPref = 1;
        before.Language = 2;
        QVERIFY(WriteConfigFile(before));

        AppState after = test::MakeState(dir.path());
        after.GameList = games;
        LoadConfigFile(after);

        // Loading a file the writer has just made must not leave a backup beside it.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Config/Quorvantix.ini.bak"))));
        QCOMPARE(after.Settings.count(), before.Settings.count());
        // Game sections start at index 2. Comparing them by index also checks the order: mirelup2,
        // zorbhex, tallwick, which is not the order of the game list.
        for (int i = 2; i < before.Settings.count(); ++i)
            QCOMPARE(after.Settings[i].Name, before.Settings[i].Name);
        QCOMPARE(after.Settings[1].Name, QStringLiteral("Global"));
        QCOMPARE(after.Settings[1].InputMethod, quint8(2));
        // Target -1 stands for the global options and the others are indexes into the game list.
        // The last game has no section, so its values come from what applies without one.
        for (int target = -1; target < games.size(); ++target) {
            OptionsSession beforeSession, afterSession;
            beforeSession.Target = afterSession.Target = target < 0 ? kGlobalTarget : quint8(target);
            for (int i = 0; i < kEntryCount; ++i) {
                // Both sessions are asked for the same entry, and besides the returned value their
                // working values are compared, so a difference that shows in only one of them is
                // caught too.
                const QString want = GetEffectiveValue(before, beforeSession, quint8(i));
                QVERIFY2(GetEffectiveValue(after, afterSession, quint8(i)) == want,
                         qPrintable(QStringLiteral("target %1 entry %2").arg(target).arg(i)));
                QCOMPARE(afterSession.WorkingValues[i], beforeSession.WorkingValues[i]);
            }
        }
        QCOMPARE(after.RomPaths, before.RomPaths);
        QCOMPARE(after.SnapPaths, before.SnapPaths);
        QCOMPARE(after.IconPaths, before.IconPaths);
        for (int k = 0; k < kPlayLogSlots; ++k) {
            QCOMPARE(after.PlayLog[k].Game, before.PlayLog[k].Game);
            QCOMPARE(after.PlayLog[k].Count, before.PlayLog[k].Count);
            QCOMPARE(after.PlayLog[k].Seconds, before.PlayLog[k].Seconds);
        }
        QCOMPARE(int(after.GameListPref), 1);
        QCOMPARE(int(after.Language), 2);
    }

    // The counterpart of the round trip above: settings that a game's section does not carry come
    // back empty, while a globally cleared input must not fall back to its default assignment.
    void roundTripDropsWhatTheWriterLeavesOutAndKeepsClearedInputs()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        AppState before = test::MakeState(dir.path());
        before.GameList = {{QStringLiteral("Tallwick"), QStringLiteral("tallwick")}};
        // If this line were left out of the file, the load would bring the default assignment back
        // and undo the clearing.
        before.Settings[1].Entries[setting::InputStart2].Value = QStringLiteral("\"NONE\"");
        const int s = before.Settings.AppendSection(QStringLiteral("tallwick"));
        before.Settings[s].Entries[setting::Crosshairs].Value = QStringLiteral("1");
        before.Settings[s].Entries[setting::InputStart1].Value = QStringLiteral("\"KEY_F12\"");
        before.Settings[s].InputMethod = 1;
        QVERIFY(WriteConfigFile(before));

        AppState after = test::MakeState(dir.path());
        after.GameList = before.GameList;
        LoadConfigFile(after);
        QCOMPARE(after.Settings[1].Entries[setting::InputStart2].Value,
                 QStringLiteral("\"NONE\"")); // the clearing survives
        // This global input was never changed, so it must hold the default. That also shows that
        // KEY_F12, set for the game, did not leak into the global section.
        QCOMPARE(after.Settings[1].Entries[setting::InputStart1].Value,
                 after.Settings[0].Entries[setting::InputStart1].Value);
        QCOMPARE(after.Settings[2].Entries[setting::Crosshairs].Value, QString());
        QCOMPARE(after.Settings[2].Entries[setting::InputStart1].Value, QString());
        QCOMPARE(after.Settings[2].InputMethod, quint8(0));
    }

    void writesUtf8WithCrLf()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        AppState state = test::MakeState(dir.path());
        state.RomPaths[1] = QStringLiteral("/jeux/caf\u00E9");
        // Two, three and four UTF-8 bytes, the last from a surrogate pair, with plain text after.
        state.RomPaths[2] = QString::fromUtf8("/m\xC3\xBAsica/\xE2\x82\xAC/\xF0\x9F\x8E\xAE/end");
        QVERIFY(WriteConfigFile(state));
        const QByteArray bytes = test::ReadFile(dir.filePath(QStringLiteral("Config/Quorvantix.ini")));
        // The registered sign is two bytes in UTF-8 although it would fit into one in Latin-1, so
        // this line tells the two encodings apart.
        QVERIFY(bytes.contains("Quorvantix UI\xC2\xAE (v0.9 build 151)\r\n"));
        QVERIFY(bytes.contains(
            ";ROMpaths=/jeux/caf\xC3\xA9*/m\xC3\xBAsica/\xE2\x82\xAC/\xF0\x9F\x8E\xAE/end\r\n"));
        // The file must equal Qt's own encoding of the text byte for byte. The plain text after
        // the four-byte character shows that the encoding continues at the right place.
        QCOMPARE(bytes, BuildConfigText(state).toUtf8());
        // Equal counts mean that every line feed has a carriage return before it.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    }

    // The folder and the file are both found without regard to letter case and keep their names. A
    // writer that insisted on its own spelling would leave a second folder beside the old one,
    // which is what the last check rules out.
    void replacesTheFileFoundInOtherLetterCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("config/quorvantix.INI")), "old");
        AppState state = test::MakeState(dir.path());
        QVERIFY(WriteConfigFile(state));
        QCOMPARE(test::ReadFile(dir.filePath(QStringLiteral("config/quorvantix.INI"))), DefaultsFixture());
        QCOMPARE(QDir(dir.filePath(QStringLiteral("config"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("quorvantix.INI")});
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Config"))));
    }

    // The writer does not create the folder: it reports failure and leaves the program folder
    // empty.
    void missingConfigFolderFails()
    {
        QTemporaryDir dir;
        AppState state = test::MakeState(dir.path());
        QVERIFY(!WriteConfigFile(state));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A plain file occupies the folder's name. The write fails, the file keeps its contents and
    // nothing else appears next to it.
    void configPathBlockedByAFile()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("Config")), "not a folder");
        AppState state = test::MakeState(dir.path());
        QVERIFY(!WriteConfigFile(state));
        QCOMPARE(test::ReadFile(dir.filePath(QStringLiteral("Config"))), QByteArray("not a folder"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Config")});
    }

    // A folder occupies the file's name. It holds a file so that the test can tell a folder left
    // alone from one emptied or replaced, and the last check looks for a leftover temporary file.
    void targetThatIsAFolderFails()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Config/Quorvantix.ini")));
        test::WriteFile(dir.filePath(QStringLiteral("Config/Quorvantix.ini/inside.txt")), "kept");
        AppState state = test::MakeState(dir.path());
        QVERIFY(!WriteConfigFile(state));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Config/Quorvantix.ini"))).isDir());
        QCOMPARE(test::ReadFile(dir.filePath(QStringLiteral("Config/Quorvantix.ini/inside.txt"))),
                 QByteArray("kept"));
        QCOMPARE(ConfigFolderEntries(dir.path()), QStringList{QStringLiteral("Quorvantix.ini")});
    }

    // What the format can carry reads back unchanged after a write and a new start, globally and
    // in a game's section; what it cannot is left out, and no other setting moves or is lost.
    void specialValuesReadBackOrAreLeftOut_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("storable");
        // Inside quotes the brackets, semicolons, equals signs and the marker are all harmless.
        // The bare rows further down use the same characters and are refused.
        QTest::newRow("quoted brackets") << "\"/s/[ CRT ]/x.glsl\"" << true;
        QTest::newRow("quoted semicolon and equals") << "\"/s/a;b=c.glsl\"" << true;
        QTest::newRow("quoted marker and key") << "\"/s/Quorvantix UI\u00AE ;ROMpaths=/y\"" << true;
        // Compare with "quote then comment" below: an inner quote is harmless before a letter but
        // closes the value before a semicolon.
        QTest::newRow("quoted inner quote") << "\"/s/a\" b\"" << true;
        QTest::newRow("bracket without blank") << "/s/[CRT]/x" << true;
        QTest::newRow("number") << "640" << true;
        QTest::newRow("bare brackets") << "/s/[ CRT ]/x.glsl" << false;
        QTest::newRow("bare semicolon") << "/s/a;b" << false;
        QTest::newRow("bare equals") << "a=b" << false;
        QTest::newRow("quote then comment") << "\"/s/a\" ;b\"" << false;
        // Quotes do not help against line ends or carriage returns, because a value has to stay on
        // its line.
        QTest::newRow("line feed") << "\"/s/a\nb\"" << false;
        QTest::newRow("carriage return") << "\"/s/a\rb\"" << false;
        QTest::newRow("leading blank") << " 640" << false;
        // Half a pair has no UTF-8 form of its own, so it could not come back unchanged. The
        // complete pair two rows down can.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
        QTest::newRow("lone low surrogate") << QStringLiteral("a") + QChar(0xDC00) << false;
        QTest::newRow("surrogate pair") << QStringLiteral("/s/\U0001F600.glsl") << true;
        // The marker is recognised in any letter case, but the registered sign alone, in the next
        // row, is an ordinary character.
        QTest::newRow("bare marker, other case") << QStringLiteral("/s/QUORVANTIX ui\u00AE/x") << false;
        QTest::newRow("registered sign alone") << QStringLiteral("/s/x\u00AE.glsl") << true;
    }
    // Each character the check looks for, and characters beyond ASCII, at every place of values of
    // one to nine characters (so at each place of the four-at-a-time check and of its remainder),
    // alone and quoted: the check answers as the rules taken one character at a time.
    void storableValuesAsCharacterByCharacter()
    {
        // Besides the characters that the rules name, the list has neighbours that a fast check
        // could confuse with them: the edges of ASCII, the no-break space, which counts as a
        // blank, and two characters that contain the code of ";" in one of their bytes.
        const QList<QString> inserts = {QStringLiteral("\r"),         QStringLiteral("\n"),
                                        QStringLiteral(";"),          QStringLiteral("="),
                                        QStringLiteral("["),          QStringLiteral("[ "),
                                        QStringLiteral(" "),          QStringLiteral("\t"),
                                        QStringLiteral("\""),         QStringLiteral("\" ;"),
                                        QString(QChar(0x7F)),         QString(QChar(0x80)),
                                        QString(QChar(0xE9)),         QString(QChar(0xAE)),
                                        QString(QChar(0xA0)),
                                        QString(QChar(0x013B)), // a ";" in its low byte
                                        QString(QChar(0x3B00)), // and in its high byte
                                        QString(QChar(0xD800)),       QString(QChar(0xDC00)),
                                        QStringLiteral("\U0001F600"), QStringLiteral("Quorvantix ui\u00AE")};
        int checked = 0;
        ForEachPlacedInsert(inserts, [&](const QString& plain, const QString& replaced, const QString& inserted) {
            // Five forms per visit. The last has an opening quote without adding a closing one,
            // which leads to the bare rules unless the insert itself supplies the close.
            for (const QString& value : {plain, replaced, inserted, QLatin1Char('"') + replaced + QLatin1Char('"'),
                                         QLatin1Char('"') + inserted}) {
                const bool expected = StorableCharacterByCharacter(value);
                // A failed check returns from the lambda only, so the walk carries on with the
                // next visit. The count below then falls short as well.
                QVERIFY2(ValueCanBeStored(value) == expected,
                         qPrintable(QStringLiteral("%1 (%2)").arg(value).arg(expected)));
                ++checked;
            }
        });
        // 45 places, 21 inserts and 5 forms give 4725 values, so an insert added to the list needs
        // a change here too.
        QCOMPARE(checked, 45 * 21 * 5);
    }

    // The same values of one to nine characters, written as a game's and a global setting between
    // two others: a value the check lets through is its line exactly, any other leaves no line,
    // and the lines around it stay whole.
    void storedLinesAsCharacterByCharacter()
    {
        const QList<QString> inserts = {
            QStringLiteral("\r"),        QStringLiteral("\n"), QStringLiteral(";"),    QStringLiteral("="),
            QStringLiteral("[ "),        QStringLiteral(" "),  QStringLiteral("\""),   QString(QChar(0x7F)),
            QString(QChar(0x80)),        QString(QChar(0xE9)), QString(QChar(0x013B)), QString(QChar(0xD800)),
            QStringLiteral("\U0001F600")};
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        const int game = state.Settings.AppendSection(QStringLiteral("g"));
        // In index order FragmentShader falls between these two settings. The expected text below
        // therefore pins the line from both sides, and a value that spilled over would break it.
        state.Settings[game].Entries[setting::WideScreen].Value = QStringLiteral("0");
        state.Settings[game].Entries[setting::VertexShader].Value = QStringLiteral("1");
        state.Settings[1].Entries[setting::XResolution].Value = QStringLiteral("1280");
        state.Settings[1].Entries[setting::YResolution].Value = QStringLiteral("1024");
        int written = 0, checked = 0;
        ForEachPlacedInsert(inserts, [&](const QString& plain, const QString& replaced, const QString& inserted) {
            for (const QString& value : {plain, replaced, inserted}) {
                // The same state serves all rounds, and each round overwrites both entries, so
                // nothing remains from the value before.
                state.Settings[game].Entries[setting::FragmentShader].Value = value;
                state.Settings[1].Entries[setting::Throttle].Value = value;
                const bool storable = StorableCharacterByCharacter(value);
                const QByteArray bytes = BuildConfigBytes(state);
                // For a value that cannot be stored the expected line is empty, so the
                // neighbouring lines must follow each other directly, without a blank line or a
                // bare key.
                const QByteArray line = storable ? "FragmentShader = " + value.toUtf8() + "\r\n" : "";
                const QByteArray globalLine = storable ? "Throttle = " + value.toUtf8() + "\r\n" : "";
                QVERIFY2(bytes.contains("\r\n\r\n[ g ]\r\n\r\nWideScreen = 0\r\n" + line +
                                        "VertexShader = 1\r\n\r\n\r\n;****"),
                         qPrintable(value));
                QVERIFY2(bytes.contains("\r\n\r\nXResolution = 1280\r\nYResolution = 1024\r\n" + globalLine +
                                        "\r\n\r\n;****"),
                         qPrintable(value));
                written += storable;
                ++checked;
            }
        });
        // 45 places, 13 inserts and 3 forms give 1755 values. As above, an early return from the
        // lambda would make the count fall short.
        QCOMPARE(checked, 45 * 13 * 3);
        // A third of the values are plain letters and always storable. More than that shows that
        // some with an insert got through, and fewer than all shows that some were refused, so
        // both branches were really tried.
        QVERIFY(written > checked / 3 && written < checked);
    }

    // Qt Test finds the rows by name, so it does not matter that two other tests stand between
    // this method and its data.
    void specialValuesReadBackOrAreLeftOut()
    {
        QFETCH(QString, value);
        QFETCH(bool, storable);
        QCOMPARE(ValueCanBeStored(value), storable);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        AppState before = test::MakeState(dir.path());
        before.Settings[1].Entries[setting::FragmentShader].Value = value;
        before.Settings[1].Entries[setting::XResolution].Value = QStringLiteral("1280");
        // The same value goes into a general setting, an input and a game's setting, each with a
        // neighbour holding a known value that would show if a line broke or swallowed the next.
        before.Settings[1].Entries[setting::InputStart2].Value = value;
        const int game = before.Settings.AppendSection(QStringLiteral("g"));
        before.Settings[game].Entries[setting::VertexShader].Value = value;
        before.Settings[game].Entries[setting::YResolution].Value = QStringLiteral("480");
        before.Language = 2;
        QVERIFY(WriteConfigFile(before));
        AppState after = test::MakeState(dir.path());
        LoadConfigFile(after);
        // The three are the defaults, the global section and g. A further one would mean that
        // brackets inside a value had been read as a section header.
        QCOMPARE(after.Settings.count(), 3);
        QCOMPARE(after.Settings[2].Name, QStringLiteral("g"));
        QCOMPARE(after.Settings[1].Entries[setting::FragmentShader].Value, storable ? value : QString());
        // An input that is left out comes back with its default, whereas a general setting that is
        // left out comes back empty.
        QCOMPARE(after.Settings[1].Entries[setting::InputStart2].Value,
                 storable ? value : after.Settings[0].Entries[setting::InputStart2].Value);
        QCOMPARE(after.Settings[2].Entries[setting::VertexShader].Value, storable ? value : QString());
        QCOMPARE(after.Settings[1].Entries[setting::XResolution].Value, QStringLiteral("1280"));
        QCOMPARE(after.Settings[1].Entries[setting::InputStart1].Value,
                 after.Settings[0].Entries[setting::InputStart1].Value);
        QCOMPARE(after.Settings[2].Entries[setting::YResolution].Value, QStringLiteral("480"));
        // The language stands in the launcher block near the end of the file, so reading it shows
        // that no value above ended the settings early or was taken for that block.
        QCOMPARE(int(after.Language), 2);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Config/Quorvantix.ini.bak"))));
    }

    // A folder its list cannot carry is left out of the line; the folders after it and the
    // later launcher lines still read.
    void foldersLeaveOutWhatTheirLineCannotCarry_data()
    {
        // List 0 is the ROM folders, 1 the snapshots and 2 the icons, as the slotsOf lambda below
        // picks them.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("storable");
        // Brackets, semicolons and equals signs are allowed here, unlike in a bare setting value,
        // because the launcher lines follow rules of their own.
        QTest::newRow("plain") << 1 << "/snaps/[ x ];y=z" << true;
        // The star separates the folders of a list, so this one would come back as two.
        QTest::newRow("star") << 0 << "/roms/a*b" << false;
        QTest::newRow("line feed") << 2 << "/icons/a\nb" << false;
        QTest::newRow("carriage return") << 0 << "/roms/a\rb" << false;
        // A folder may not contain the key of a list that comes before its own, in any letter
        // case. Its own key and that of a later list do no harm, as the rows below show.
        QTest::newRow("earlier key in snapshots") << 1 << "/s;ROMpaths=x" << false;
        QTest::newRow("earlier key in icons") << 2 << "/i;snappaths=x" << false;
        QTest::newRow("own key") << 1 << "/s;SNAPpaths=x" << true;
        QTest::newRow("later key") << 0 << "/r;ICONpaths=x" << true;
        QTest::newRow("empty") << 0 << "" << false;
    }
    void foldersLeaveOutWhatTheirLineCannotCarry()
    {
        QFETCH(int, list);
        QFETCH(QString, folder);
        QFETCH(bool, storable);
        QCOMPARE(FolderEntryCanBeStored(folder, list), storable);
        // An empty slot ends its list, so writing one in slot 1 would lose /next as well and the
        // expectations below would not fit.
        if (folder.isEmpty())
            return;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        AppState before = test::MakeState(dir.path());
        // Returning a reference lets the same lambda fill the slots of one state and read those of
        // the other.
        const auto slotsOf = [list](AppState& state) -> FolderSlots& {
            return list == 0 ? state.RomPaths : list == 1 ? state.SnapPaths : state.IconPaths;
        };
        // The folder in question goes first, so /next comes back only if leaving a folder out does
        // not end the list the way an empty slot does.
        slotsOf(before)[1] = folder;
        slotsOf(before)[2] = QStringLiteral("/next");
        before.PlayLog[0] = PlayLogEntry{QStringLiteral("game1"), QStringLiteral("2"), QStringLiteral("50")};
        before.Settings[1].InputMethod = 2;
        QVERIFY(WriteConfigFile(before));
        AppState after = test::MakeState(dir.path());
        LoadConfigFile(after);
        const QStringList expected =
            storable ? QStringList{folder, QStringLiteral("/next")} : QStringList{QStringLiteral("/next")};
        // The filter drops empty slots, so the check is about which folders come back and in what
        // order, not about the slot each one lands in.
        QCOMPARE((QStringList{slotsOf(after)[1], slotsOf(after)[2]}).filter(QRegularExpression(".")),
                 expected);
        QCOMPARE(after.PlayLog[0].Game, QStringLiteral("game1"));
        QCOMPARE(after.Settings[1].InputMethod, quint8(2));
    }

    // A game whose name the play-log line cannot carry is left out of it (its record stays in
    // memory); the other records and the later lines still read.
    void playLogLeavesOutNamesItCannotCarry()
    {
        // The star separates records, the comma separates the fields of a record, the line feed
        // ends the line, and the last name contains the key of another launcher line.
        const QStringList bad = {QStringLiteral("a*b"), QStringLiteral("c,d"), QStringLiteral("e\nf"),
                                 QStringLiteral("g;ICONpaths=h")};
        for (const QString& name : bad)
            QVERIFY2(!PlayLogNameCanBeStored(name), qPrintable(name));
        // As with folders, semicolons, equals signs and brackets are no obstacle by themselves.
        QVERIFY(PlayLogNameCanBeStored(QStringLiteral("a;b=c[ d ]")));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
        AppState before = test::MakeState(dir.path());
        int k = 0;
        // The four bad names take slots 0 to 3 and the good ones follow, so a writer that stopped
        // at the first bad name would lose both good records.
        for (const QString& name : bad)
            before.PlayLog[k++] = PlayLogEntry{name, QStringLiteral("1"), QStringLiteral("30")};
        before.PlayLog[k++] =
            PlayLogEntry{QStringLiteral("a;b=c[ d ]"), QStringLiteral("3"), QStringLiteral("90")};
        before.PlayLog[k++] =
            PlayLogEntry{QStringLiteral("game2"), QStringLiteral("1"), QStringLiteral("21")};
        before.Settings[1].InputMethod = 1;
        QVERIFY(WriteConfigFile(before));
        // Leaving a record out of the file must not remove it from the state that was written.
        QCOMPARE(before.PlayLog[0].Game, bad[0]);
        AppState after = test::MakeState(dir.path());
        LoadConfigFile(after);
        // The two good records were in slots 4 and 5 and come back in 0 and 1, because loading
        // fills the slots from the front. Slot 2 is empty, so no remains of a bad record were
        // read.
        QCOMPARE(after.PlayLog[0].Game, QStringLiteral("a;b=c[ d ]"));
        QCOMPARE(after.PlayLog[0].Count, QStringLiteral("3"));
        QCOMPARE(after.PlayLog[1].Game, QStringLiteral("game2"));
        QCOMPARE(after.PlayLog[2].Game, QString());
        QCOMPARE(after.Settings[1].InputMethod, quint8(1));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Config/Quorvantix.ini.bak"))));
    }

    // A file size limit (a real write error, part way or at once) in a child process: the
    // write fails, the previous file stays byte for byte and no temporary file is left.
    void writeErrorPartWayKeepsThePreviousFile_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("part of the text") << qint64(200);
        // Three bytes less than the whole text, so nearly everything is written before the error
        // comes. A writer that ignored the result of its last write would miss it.
        QTest::newRow("all but the last bytes") << qint64(DefaultsFixture().size() - 3);
    }
    void writeErrorPartWayKeepsThePreviousFile()
    {
        QFETCH(qint64, limit);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Config/Quorvantix.ini"));
        const QByteArray previous = "; previous settings\r\nXResolution = 640\r\n";
        test::WriteFile(ini, previous);
        AppState state = test::MakeState(dir.path());
        // The limit goes into a child because it would otherwise hold for the rest of the test
        // program. The state was made before the fork, so the child works on its own copy of it.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the process
            // Soft and hard limit are the same number of bytes, and a write beyond it fails.
            const struct rlimit rl {
                rlim_t(limit), rlim_t(limit)
            };
            // Status 3 means that the limit could not be set, which keeps that apart from a wrong
            // result. _exit ends the child at once, so it neither goes on with the test nor
            // removes the temporary folder the parent still uses.
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
                ::_exit(3);
            // Starts as Written, so a failure that is never reported through the pointer counts as
            // wrong: the child then ends with 1 instead of 0.
            FileWrite result = FileWrite::Written;
            WriteConfigFile(state, &result);
            ::_exit(result == FileWrite::Failed ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit status, so this comes before the status is read.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(test::ReadFile(ini), previous);
        QCOMPARE(ConfigFolderEntries(dir.path()), QStringList{QStringLiteral("Quorvantix.ini")});

        // The limit ended with the child, so the same state can now be written here, which shows
        // that the failed attempt left nothing in the way.
        QVERIFY(WriteConfigFile(state));
        QCOMPARE(test::ReadFile(ini), DefaultsFixture());
        QCOMPARE(ConfigFolderEntries(dir.path()), QStringList{QStringLiteral("Quorvantix.ini")});
    }

    // The new file takes the owner and permissions of the file it replaces.
    void replacedFileKeepsOwnerAndPermissions()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Config/Quorvantix.ini"));
        test::WriteFile(ini, "old");
        const QByteArray name = QFile::encodeName(ini);
        // The mode is set explicitly, so the result does not depend on the umask of the test run.
        QCOMPARE(::chmod(name.constData(), 0640), 0);
        // Changing the owner takes root rights, so other users check the permissions only.
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        AppState state = test::MakeState(dir.path());
        QVERIFY(WriteConfigFile(state));
        QCOMPARE(test::ReadFile(ini), DefaultsFixture());
        struct stat info;
        // Looks the path up again after the write, so it sees the file that now bears the name,
        // not the one that was replaced.
        QCOMPARE(::stat(name.constData(), &info), 0);
        // The mask removes the file type from st_mode and leaves the permission bits with the
        // set-id and sticky bits, so an extra one of those would be noticed too.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        if (root) {
            QCOMPARE(info.st_uid, uid_t(65534));
            QCOMPARE(info.st_gid, gid_t(65534));
        }
    }
};

// The generated moc file is included at the end because the class with Q_OBJECT is defined in this
// source file and must be known before it.
QVX_TEST_MAIN(ConfigWriterTest)
#include "test_config_writer.moc"
