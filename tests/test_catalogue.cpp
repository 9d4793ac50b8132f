#include "TestPaths.h"
#include "app/core/GameCatalogue.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace qvx;

namespace {

// A program folder whose emulator is a shell script printing catalogue.txt from its working folder.
void InstallFakeEmulator(const QString& folder, const QByteArray& output, const QString& name = "Quorvantix",
                         const QByteArray& extra = {})
{
    // The script names this file without a path, so a run started in some other folder would have
    // nothing to print and the tests would notice.
    test::WriteFile(folder + "/catalogue.txt", output);
    const QString script = folder + '/' + name;
    // The extra lines run before the cat command and must end with a line feed, or they would
    // merge with it.
    test::WriteFile(script, "#!/bin/sh\n" + extra + "cat catalogue.txt\n");
    // A freshly written file has no execute permission, and without it the program could not
    // start, which is the case captureOfAProgramThatCannotStartIsEmpty sets up on purpose.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
}

// Flattens the list so that one comparison covers order, names and titles. An empty title still
// leaves its bar, as in "ab|", and an empty list gives an empty string.
QString Games(const AppState& state)
{
    QStringList parts;
    for (const GameEntry& game : state.GameList)
        parts << game.RomName + '|' + game.Title;
    return parts.join(';');
}

QByteArray Fixture(const char* name)
{
    return test::ReadFile(QStringLiteral(QVX_TEST_DATA_DIR "/app/") + QLatin1String(name));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class CatalogueTest : public QObject {
    Q_OBJECT
  private slots:
    void parsesCatalogueText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("games");
        // Only lines after this divider can be games, so most rows put it in front of their game
        // lines.
        const QString div = "-------         -----\r\n";
        QTest::newRow("banner only") << QString::fromLatin1(Fixture("banner-only.txt")) << "1.5"
                                     << "";
        QTest::newRow("banner in lower case")
            << "quorvantix: a retro 3d-era arcade emulator (version 1.5)\r\n"
            << "1.5"
            << "";
        QTest::newRow("banner without version") << "Quorvantix: A Retro 3D-Era Arcade Emulator (Version )\r\n"
                                                << ""
                                                << "";
        QTest::newRow("lines before the divider ignored, abc and eleven spaces")
            << "abc           Fake\r\n" + div + "abc           Some Game\r\n"
            << ""
            << "abc|Some Game";
        // The columns are cut by position first and trimmed afterwards, so blanks before the name
        // and after the title do no harm.
        QTest::newRow("game line starting with spaces") << div + "     xyz             Spaced Title   \r\n"
                                                        << ""
                                                        << "xyz|Spaced Title";
        // The name is characters 1 to 14 and the title starts at character 14, so the n lands in
        // both. With a shorter name that shared character is a blank and trimming removes it.
        QTest::newRow("character 14 belongs to both columns") << div + "abcdefghijklmnopq Title\r\n"
                                                              << ""
                                                              << "abcdefghijklmn|nopq Title";
        QTest::newRow("short line gives an empty title") << div + "ab\r\n"
                                                         << ""
                                                         << "ab|";
        // The version is read from a banner on either side of the divider, but such a line must
        // not be added as a game.
        QTest::newRow("banner after the divider is no game")
            << div + "Quorvantix: A Retro 3D-Era Arcade Emulator (Version 0.3a)\r\n"
            << "0.3a"
            << "";
        // The last line has no line end and still counts as a game.
        QTest::newRow("LF line ends")
            << "x\n" + QString(div).remove('\r') + "rom1            One\nrom2          Two"
            << ""
            << "rom1|One;rom2|Two";
        // Without a divider the list stays empty, yet the parse is still usable, as the test
        // demands of every row.
        QTest::newRow("no divider, no games") << "rom1            One\r\nrom2            Two\r\n"
                                              << ""
                                              << "";
        QTest::newRow("mixed fixture") << QString::fromLatin1(Fixture("catalogue-mixed.txt")) << "2.0b"
                                       << "abc|Some Game;spaced|Spaced Title;ab|;zeta|Zeta Squadron";
    }

    void parsesCatalogueText()
    {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QFETCH(QString, games);
        AppState state;
        const CatalogueParse parse = ParseCatalogueText(state, text);
        QVERIFY(parse.usable);
        QCOMPARE(state.EmulatorVersion, version);
        QCOMPARE(Games(state), games);
    }

    // What makes output usable is a line end of some kind, not a banner or a game: a bare CR LF
    // passes, while a complete banner without a line end does not.
    void outputWithoutLineEndIsUnusable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("single line without line end")
            << "Quorvantix: A Retro 3D-Era Arcade Emulator (Version 1.5)" << false;
        QTest::newRow("one CR LF") << "\r\n" << true;
        QTest::newRow("one LF") << "banner\n" << true;
        QTest::newRow("one CR") << "a\rb" << true;
    }

    void outputWithoutLineEndIsUnusable()
    {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        AppState state;
        // With a line end appended even the rejected texts become usable, which shows that the
        // missing line end alone is the reason for the refusal.
        QCOMPARE(ParseCatalogueText(state, text + "\r\n-------         -----").usable, true);
        // A second state is needed because the first parse may already have stored a version,
        // which would spoil the emptiness check below.
        AppState fresh;
        QCOMPARE(ParseCatalogueText(fresh, text).usable, usable);
        if (!usable)
            QVERIFY(fresh.EmulatorVersion.isEmpty() && fresh.GameList.isEmpty());
    }

    // The 300 lines are numbered from 0, so the 254th and last game kept is number 253.
    void linesAfterThe254thGameAreIgnored()
    {
        QString text = "-------         -----\r\n";
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("game%1       Title %1\r\n").arg(i, 5, 10, QLatin1Char('0'));
        AppState state;
        ParseCatalogueText(state, text);
        QCOMPARE(state.GameList.size(), 254);
        QCOMPARE(state.GameList.last().RomName, QStringLiteral("game00253"));
        QCOMPARE(state.GameList.last().Title, QStringLiteral("Title 00253"));
    }

    // The output is much larger than a pipe holds, so the capture has to read while the program is
    // still running; otherwise the script would block on a full pipe and never end.
    void captureReturnsLargeOutputWhole()
    {
        QTemporaryDir dir;
        QByteArray big = "Quorvantix: A Retro 3D-Era Arcade Emulator (Version 9.9)\r\n";
        // The padding stands before the divider and gives no games. The one game comes at the very
        // end, so it is found only if the tail of the output arrived.
        while (big.size() < 1'300'000)
            big += "; padding line that looks like nothing in particular 0123456789\r\n";
        big += "-------         -----\r\nlast            The Last Game\r\n";
        InstallFakeEmulator(dir.path(), big, "Quorvantix", "echo noise on stderr >&2\n");
        const QString out = ShellExecuteCapture(dir.path() + "/Quorvantix", {"-print-games"}, dir.path());
        // The sizes are compared first, so a cut-off capture fails with two numbers. The line
        // echoed on standard error would also make the sizes differ if it were mixed in.
        QCOMPARE(out.size(), big.size());
        QCOMPARE(out.toLatin1(), big);

        AppState state = test::MakeState(dir.path());
        QCOMPARE(RunGameCatalogue(state).outcome, CatalogueOutcome::Read);
        QCOMPARE(state.EmulatorVersion, QStringLiteral("9.9"));
        QCOMPARE(Games(state), QStringLiteral("last|The Last Game"));
    }

    void captureOfAProgramThatCannotStartIsEmpty()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.path() + "/Quorvantix", "not a program"); // no execute permission
        QCOMPARE(ShellExecuteCapture(dir.path() + "/Quorvantix", {"-print-games"}, dir.path()), QString());
        // The file exists, so the outcome is not EmulatorMissing: the failed start gives empty
        // text, and empty text is unusable.
        AppState state = test::MakeState(dir.path());
        QCOMPARE(RunGameCatalogue(state).outcome, CatalogueOutcome::UnusableOutput);
    }

    void catalogueRunOutcomes_data()
    {
        QTest::addColumn<QString>("emulatorName");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("outcome");
        // An empty name tells the test to install no emulator at all.
        QTest::newRow("missing") << "" << QByteArray() << int(CatalogueOutcome::EmulatorMissing);
        QTest::newRow("single line") << "Quorvantix" << QByteArray("one line")
                                     << int(CatalogueOutcome::UnusableOutput);
        QTest::newRow("empty output")
            << "Quorvantix" << QByteArray() << int(CatalogueOutcome::UnusableOutput);
        // This row and the next show that the emulator is found whatever its letter case, with or
        // without the extension.
        QTest::newRow("other letter case")
            << "QUORVANTIX" << Fixture("banner-only.txt") << int(CatalogueOutcome::Read);
        QTest::newRow("with extension")
            << "quorvantix.EXE" << Fixture("banner-only.txt") << int(CatalogueOutcome::Read);
    }

    void catalogueRunOutcomes()
    {
        QFETCH(QString, emulatorName);
        QFETCH(QByteArray, output);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        if (!emulatorName.isEmpty())
            InstallFakeEmulator(dir.path(), output, emulatorName);
        AppState state = test::MakeState(dir.path());
        const CatalogueResult result = RunGameCatalogue(state);
        QCOMPARE(int(result.outcome), outcome);
        // Only the rows that end in Read print a banner, so the two must agree in both directions.
        QCOMPARE(result.bannerSeen, result.outcome == CatalogueOutcome::Read);
    }

    void errorLogIsDeletedAfterTheCatalogueWasRead()
    {
        QTemporaryDir dir;
        // The emulator writes error.log into its working folder: it must be the program folder.
        InstallFakeEmulator(dir.path(), Fixture("catalogue-mixed.txt"), "Quorvantix",
                            "echo from-the-run > error.log\n");
        AppState state = test::MakeState(dir.path());
        QCOMPARE(RunGameCatalogue(state).outcome, CatalogueOutcome::Read);
        QVERIFY(!QFile::exists(dir.path() + "/error.log"));
        QCOMPARE(state.GameList.size(), 4);

        // A left-over log in other letter case goes too.
        InstallFakeEmulator(dir.path(), Fixture("banner-only.txt"));
        // The script was installed again without its extra line, so this planted file is the only
        // log, and its removal shows that logs from before the run go as well.
        test::WriteFile(dir.path() + "/Error.LOG", "old");
        AppState again = test::MakeState(dir.path());
        QCOMPARE(RunGameCatalogue(again).outcome, CatalogueOutcome::Read);
        QVERIFY(!QFile::exists(dir.path() + "/Error.LOG"));
    }

    void realStandInPrintsAUsableCatalogue()
    {
        QTemporaryDir dir;
        test::InstallStandIn(dir.path());
        AppState state = test::MakeState(dir.path());
        const CatalogueResult result = RunGameCatalogue(state);
        QCOMPARE(result.outcome, CatalogueOutcome::Read);
        QVERIFY(result.bannerSeen);
        QVERIFY(!state.EmulatorVersion.isEmpty());
    }

    void romAvailabilityAcrossSlots_data()
    {
        QTest::addColumn<QStringList>("slotFolders"); // "" = empty slot; slot 0 is always roms
        QTest::addColumn<QStringList>("archives");    // folder/file
        QTest::addColumn<QString>("expected");        // per game: folder index or "-"
        const QStringList games3 = {"one", "two", "three"};
        // Game three lies in slots 0 and 2 and the lower slot wins, game one is in slot 1 and game
        // two is nowhere: "1 - 0".
        QTest::newRow("first folder wins")
            << QStringList{"roms", "r1", "r2", "r3", "r4"}
            << QStringList{"r1/one.zip", "roms/three.zip", "r2/three.zip"} << "1 - 0";
        QTest::newRow("slot 4 never looked at") << QStringList{"roms", "r1", "r2", "r3", "r4"}
                                                << QStringList{"r4/one.zip", "r3/two.zip"} << "- 3 -";
        // Slot 2 holds one.zip, but the empty slot 1 stops the search before it gets there.
        QTest::newRow("empty slot ends the search")
            << QStringList{"roms", "", "r2", "", ""} << QStringList{"r2/one.zip", "roms/two.zip"} << "- 0 -";
        QTest::newRow("letter case of folder and file ignored")
            << QStringList{"roms", "r1", "", "", ""} << QStringList{"ROMs/ONE.ZIP", "R1/Two.Zip"} << "0 1 -";
        // Unlike an empty slot, a named folder that does not exist is passed over, and the search
        // goes on to slot 2.
        QTest::newRow("missing folder answers false")
            << QStringList{"roms", "nowhere", "r2", "", ""} << QStringList{"r2/three.zip"} << "- - 2";
        QTest::newRow("one folder in two slots") << QStringList{"roms", "r1", "r1", "r2", ""}
                                                 << QStringList{"r1/two.zip", "r2/one.zip"} << "3 1 -";
        QTest::newRow("doubled separators") << QStringList{"roms", "r1//", "r2///", "", ""}
                                            << QStringList{"r2/one.zip", "r1/three.zip"} << "2 - 1";
        QTest::newRow("name below a sub-folder") << QStringList{"roms", "r1", "", "", ""}
                                                 << QStringList{"r1/sub/one.zip", "r1/two.zip"} << "1 1 -";
    }

    void romAvailabilityAcrossSlots()
    {
        QFETCH(QStringList, slotFolders);
        QFETCH(QStringList, archives);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& archive : archives)
            test::WriteFile(dir.path() + '/' + archive, "zip");
        AppState state = test::MakeState(dir.path());
        // Slot 0 stays as MakeState set it. The row's list is indexed by slot number, so it needs
        // an entry for every slot, empty ones included.
        for (int j = 1; j < kFolderSlots; ++j)
            state.RomPaths[j] = slotFolders[j].isEmpty() ? QString() : dir.path() + '/' + slotFolders[j];
        // The games start as available in folder 4, an answer no row expects, so a game the scan
        // failed to update would show up.
        for (const char* rom : {"one", "two", "three"})
            state.GameList.append(GameEntry{QStringLiteral("Title ") + rom, QLatin1String(rom), true, 4});
        if (QTest::currentDataTag() == QByteArray("name below a sub-folder")) {
            state.GameList[0].RomName = QStringLiteral("sub/one");
            // The sub-folder also exists below slot 0 but holds no archive there, so the search
            // has to go on to slot 1.
            QVERIFY(QDir().mkpath(dir.path() + "/roms/sub"));
        }
        const auto shown = [&state] {
            QStringList got;
            for (const GameEntry& game : state.GameList)
                got << (game.Available ? QString::number(game.FolderIndex) : QStringLiteral("-"));
            return got.join(' ');
        };
        ScanRomFolders(state);
        QCOMPARE(shown(), expected);
        // Start-up scans listings read beforehand: the same answers.
        for (GameEntry& game : state.GameList)
            game = GameEntry{game.Title, game.RomName, !game.Available, quint8(game.FolderIndex + 1)};
        // The loop above inverted each answer and raised each index by one, so the second scan
        // cannot pass on results left by the first. The listings must be read before the scan that
        // takes them.
        FolderListingCache listings(kRomSuffix);
        ReadRomFolders(state.Folders(state.RomPaths), listings);
        ScanRomFolders(state, listings);
        QCOMPARE(shown(), expected);
    }
};

QVX_TEST_MAIN(CatalogueTest)
#include "test_catalogue.moc"
