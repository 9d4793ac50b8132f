/*
 * Drives the launcher's main window against a temporary program folder in which a shell script
 * stands in for the emulator, then checks widgets, application state, stored preferences and files
 * on disk. A window test first installs the folder's contents, then starts the window, because the
 * catalogue, archives and settings file are read at start. Actions that open a modal dialog need
 * their handler armed beforehand: it runs while the dialog is open, copies what the test needs
 * into locals and closes it. The counter `ended` shows how often the window asked for the program
 * to end. The user's preference store lies outside the temporary folder and is shared between
 * tests, so it is cleared before each one.
 */
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "app/core/MainWindowOps.h"
#include "launch/GamingWindow.h"
#include "options/OptionsDialog.h"
#include "platform/MessageBox.h"
#include "settings/core/ConfigFile.h"
#include "support/ProgramFolder.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace qvx;

namespace {

using test::Catalogue;
using test::GameRows;

// A temporary program folder with a fake emulator and the main window loaded from it.
struct Launcher : test::ProgramFolder {
    // Must run before start(), which launches the script and scans the folder. The bytes in output
    // are passed on as they are, so a test can also supply broken or empty emulator output. The
    // entries of files are paths relative to the program folder; their content is a dummy word, so
    // such a zip counts by its presence and not as a readable archive.
    void install(const QByteArray& output, const QStringList& files = {})
    {
        // Kept in a file of its own, the output needs no shell quoting and reaches the reader byte
        // for byte, even without a final line end. The script names it by a relative path, so it
        // has to run with the program folder as its working directory.
        test::WriteFile(dir.path() + "/catalogue.txt", output);
        const QString script = dir.path() + "/Quorvantix";
        // A game run lasts a moment: the gaming window closes by itself once the emulator ends.
        test::WriteFile(
            script, "#!/bin/sh\nif [ \"$1\" = -print-games ]; then cat catalogue.txt; else sleep 0.5; fi\n");
        // A script without an execute bit cannot be started as a program. The bit is added to the
        // permissions the file already has.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        for (const QString& file : files)
            test::WriteFile(dir.path() + '/' + file, "data");
    }
};

// Closes the next modal dialog of type T once it is shown, after check has looked at it.
template <typename T> void CloseNextDialog(bool& seen, std::function<void(T&)> check = {})
{
    // The handler runs after this function has returned. It therefore holds its own copy of check,
    // while seen is a reference and the caller's variable must still exist when the dialog
    // appears.
    test::OnNextModal<T>([&seen, check](T& dialog) {
        seen = true;
        // Calling an empty std::function throws, and the default argument is an empty one.
        if (check)
            check(dialog);
        // Comes last, so that check still sees the dialog open.
        dialog.reject();
    });
}

} // namespace

// Qt Test runs the private slots as test functions, with init and cleanup around each of them and
// around each data row. A slot whose name ends in _data fills the table for the test of the same
// name.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Without the clearing, a language stored by closeBoxStoresThePreferences would still be there
    // for the tests that expect the key to be absent, and a message box from an earlier test could
    // pass for a new one.
    void init()
    {
        test::UserStore().clear();
        MessageBox::clearLastShown();
    }

    // A failed check returns from the test at once and may leave a dialog open; Qt Test still
    // calls this, so the next test does not start behind a modal window.
    void cleanup() { test::CloseModalWindows(); }

    void firstRunCreatesTheWorkingFolders()
    {
        Launcher l;
        // Made in lower case before the start: the folder list expected below has no second ROMs
        // beside it.
        QDir(l.dir.path()).mkdir("roms");
        l.install(Catalogue({{"one", "One"}}));
        l.start();
        // QDir::Name without IgnoreCase puts capitals before small letters, which is why roms
        // comes after Snaps.
        const QStringList folders =
            QDir(l.dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(folders, (QStringList{"Config", "Icons", "Snaps", "roms"}));
        QCOMPARE(l.ended, 0);
        QVERIFY(l.window->isVisible());
        // No file was read: the global section holds the default inputs, and nothing is written.
        for (int i = 30; i < 128; ++i)
            QCOMPARE(l.state.Settings[1].Entries[i].Value, l.state.Settings[0].Entries[i].Value);
        QCOMPARE(l.state.Settings[1].Entries[setting::XResolution].Value, QString());
        QCOMPARE(QDir(l.dir.path() + "/Config").entryList(QDir::Files), QStringList());
        QCOMPARE(l.state.GameList.size(), 1);
        QCOMPARE(l.listed(), QStringList{"One"});
    }

    void storedPreferencesSetTheFilterAndLanguageAtStart()
    {
        Launcher l;
        // Just one of the two games has an archive, so the filter read from the settings file
        // shows in the list: with preference 1 only Two is left.
        l.install(Catalogue({{"one", "One"}, {"two", "Two"}}), {"roms/two.zip"});
        // The preference lines begin with a semicolon and still count. The bytes C2 AE are the
        // registered sign in UTF-8.
        test::WriteFile(l.dir.path() + "/Config/Quorvantix.ini",
                        ";Quorvantix UI\xC2\xAE\r\n;GameListPref=1\r\n;QFELanguage=1\r\n");
        MainWindow& w = l.start();
        QVERIFY(w.optGames[1]->isChecked());
        QCOMPARE(l.state.GameListPref, quint8(1));
        QCOMPARE(l.listed(), QStringList{"Two"});
        QCOMPARE(l.state.Language, quint8(1));
        // Menu position and language number differ: entry 1 selects language 2 and entry 2 selects
        // language 1, while entry 0 is language 0.
        QVERIFY(w.mLang[2]->isChecked());
        QVERIFY(!w.mLang[0]->isChecked());
        QCOMPARE(w.cmdPlay->text(), QStringLiteral("JUGAR!"));
        QCOMPARE(w.lblInfo->text(), " 1" + LocalText(1, msg::GameListed));
        // The list is filled once, after the file is read: the details shown are in its language.
        QCOMPARE(w.lblTP->text(),
                 LocalText(1, msg::PlayCountLabel) + "0\n" + LocalText(1, msg::PlayTimeLabel) + "0:00:00");
    }

    void listIsSortedWithoutRegardToLetterCase()
    {
        Launcher l;
        l.install(Catalogue({{"b", "beta"}, {"a", "Alpha"}, {"g", "gamma"}, {"a2", "alpha"}}));
        MainWindow& w = l.start();
        QCOMPARE(l.listed(), (QStringList{"Alpha", "alpha", "beta", "gamma"}));
        // UserRole holds the game's index in the catalogue, not its row. The game beta is first in
        // the catalogue and third in the list, so row 2 carries 0.
        QList<int> data;
        for (int i = 0; i < w.lstGames->count(); ++i)
            data << w.lstGames->item(i)->data(Qt::UserRole).toInt();
        QCOMPARE(data, (QList<int>{1, 3, 0, 2})); // equal titles keep catalogue order
        QCOMPARE(w.lstGames->currentRow(), 0);
        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("Alpha"));
        // Other tests find controls by object name alone, so the name has to lead to the same
        // widget as the member.
        QCOMPARE(l.child<QListWidget>("lstGames"), w.lstGames);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Quorvantix UI\u00AE  (Quorvantix 0.3a") + LocalText(0, msg::DetectedSuffix));
    }

    void filterButtonsSwitchTheList()
    {
        Launcher l;
        // The game without a title has its archive, yet is listed in neither mode.
        l.install(Catalogue({{"one", "One"}, {"two", "Two"}, {"three", "Three"}, {"empty", ""}}),
                  {"ROMs/two.zip", "ROMs/empty.zip"});
        MainWindow& w = l.start();
        // Sorted by title, so Three stands before Two although the catalogue has them the other
        // way round.
        QCOMPARE(l.listed(), (QStringList{"One", "Three", "Two"}));
        QCOMPARE(w.lblInfo->text(), " 3" + LocalText(0, msg::GamesListed));
        QVERIFY(!w.cmdPlay->isEnabled()); // One has no archive
        QVERIFY(w.cmdConfGame->isEnabled());

        auto* only = l.child<QRadioButton>("optGames1");
        QVERIFY(only);
        QTest::mouseClick(only, Qt::LeftButton);
        QCOMPARE(l.state.GameListPref, quint8(1));
        // The untitled game is marked available, so it is its empty title that keeps it out of the
        // filtered list, not a missing archive.
        QVERIFY(l.state.GameList[3].Available);
        QCOMPARE(l.listed(), QStringList{"Two"});
        QCOMPARE(w.lblInfo->text(), " 1" + LocalText(0, msg::GameListed));
        // The check above compares with the message table; this one fixes the wording, with the
        // singular for a count of one.
        QCOMPARE(w.lblInfo->text(), QStringLiteral(" 1 game listed"));
        QVERIFY(w.cmdPlay->isEnabled());
        // focusWidget() is null while no window of the application is active, as can happen on a
        // test machine, so that case is accepted too.
        QVERIFY(w.lstGames->hasFocus() || QApplication::focusWidget() == nullptr);

        QTest::mouseClick(l.child<QRadioButton>("optGames0"), Qt::LeftButton);
        QCOMPARE(l.state.GameListPref, quint8(0));
        QCOMPARE(l.listed().size(), 3);
    }

    void countLineForTwelveGames()
    {
        // The numbers are padded to two digits, giving Game 00 to Game 11.
        GameRows rows;
        for (int i = 0; i < 12; ++i)
            rows.append(
                {QStringLiteral("g%1").arg(i), QStringLiteral("Game %1").arg(i, 2, 10, QLatin1Char('0'))});
        Launcher l;
        l.install(Catalogue(rows));
        MainWindow& w = l.start();
        QCOMPARE(w.lblInfo->text(), QStringLiteral(" 12 games listed"));
        // Calls the function directly, without a window, to cover the plural in language 2.
        QCOMPARE(GameCountText(2, 12), " 12" + LocalText(2, msg::GamesListed));
    }

    void emptyListState()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}, {"two", "Two"}}));
        MainWindow& w = l.start();
        // Neither game has an archive, so this filter leaves no rows.
        w.optGames[1]->click();
        QCOMPARE(w.lstGames->count(), 0);
        // QString compares a null string equal to an empty one, so this means no text at all, not
        // a count of zero.
        QCOMPARE(w.lblInfo->text(), QString());
        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("NO GAMES AVAILABLE"));
        QVERIFY(!w.cmdPlay->isEnabled());
        QVERIFY(!w.cmdConfGame->isEnabled());
        // QPixmap has no comparison of its own, so the pictures are compared as images.
        QCOMPARE(w.imgGames->pixmap().toImage(), w.defaultSnapshot().toImage());
        QVERIFY(w.lblTP->text().isEmpty());
        // isHidden() reports that the widget itself was hidden, whatever the state of its parents.
        QVERIFY(w.imgDefault->isHidden());
    }

    void unavailableGameStartsNothing()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        // visualItemRect() gives viewport coordinates, so the clicks below go to the viewport and
        // not to the list widget.
        QRect rect = w.lstGames->visualItemRect(w.lstGames->item(0));
        bool seen = false;
        // Armed although no window is expected: if a game did start, seen would turn true and the
        // last check would fail.
        CloseNextDialog<GamingWindow>(seen);
        // An item view takes a double-click only after the press that preceded it.
        QTest::mouseClick(w.lstGames->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(w.lstGames->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClick(w.lstGames, Qt::Key_Return);
        // Delivers events still queued, so that a start put off to the event loop would be noticed
        // before the check.
        QCoreApplication::processEvents();
        QVERIFY(!seen);
    }

    void doubleClickAndEnterPlayAnAvailableGame()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}), {"roms/one.zip"});
        MainWindow& w = l.start();
        // The item's rectangle is taken once the window is on screen and its list laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QRect rect = w.lstGames->visualItemRect(w.lstGames->item(0));
        bool seen = false;
        QString played;
        // Copies the name out while the gaming window exists; the checks run after it has closed.
        const auto notePlayed = [&played](GamingWindow& gaming) { played = gaming.launchData().RomName; };
        CloseNextDialog<GamingWindow>(seen, notePlayed);
        // An item view takes a double-click only after the press that preceded it.
        QTest::mouseClick(w.lstGames->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(w.lstGames->viewport(), Qt::LeftButton, {}, rect.center());
        // Keeps the event loop running until the handler has been called, and fails after the time
        // limit.
        QTRY_VERIFY(seen);
        QCOMPARE(played, QStringLiteral("one"));

        // Both values are reset, or the checks after the Return key could pass on what the
        // double-click left behind.
        played.clear();
        seen = false;
        CloseNextDialog<GamingWindow>(seen, notePlayed);
        QTest::keyClick(w.lstGames, Qt::Key_Return);
        QTRY_VERIFY(seen);
        QCOMPARE(played, QStringLiteral("one"));

        seen = false;
        CloseNextDialog<GamingWindow>(seen);
        // Key_Enter is the key on the number pad, a different code from Key_Return. It goes to a
        // filter button here and still starts the selected game.
        QTest::keyClick(w.optGames[0], Qt::Key_Enter);
        QTRY_VERIFY(seen);
    }

    void enterOnConfigureButtonOpensTheGameOptions()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}, {"two", "Two"}}), {"roms/one.zip", "roms/two.zip"});
        MainWindow& w = l.start();
        w.show();
        // Moves off the row selected at start, so that a target of 1 can only come from the
        // current selection.
        w.lstGames->setCurrentRow(1);
        bool options = false;
        bool gaming = false;
        int target = -1;
        CloseNextDialog<OptionsDialog>(
            options, [&target](OptionsDialog& dialog) { target = dialog.session().Target; });
        // Enter on a filter button plays the game, so a handler for the gaming window is armed
        // too, to show that the configure button is an exception.
        CloseNextDialog<GamingWindow>(gaming);
        QTest::keyClick(w.cmdConfGame, Qt::Key_Return);
        QTRY_VERIFY(options);
        QVERIFY(!gaming);
        QCOMPARE(target, 1);
    }

    void globalOptionsSaveRescansTheFolders()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        w.optGames[1]->click();
        QCOMPARE(w.lstGames->count(), 0);
        bool seen = false;
        const QString zip = l.dir.path() + "/ROMs/one.zip";
        // The archive is written while the dialog is open, after the scan made at start. One can
        // therefore appear in the list only through a new scan following Save.
        test::OnNextModal<OptionsDialog>([&](OptionsDialog& dialog) {
            // The menu entry for the global options passes 254 as target, where the configure
            // button passes the index of a game.
            QCOMPARE(dialog.session().Target, quint8(254));
            test::WriteFile(zip, "zip");
            seen = true;
            dialog.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        });
        w.mConfig->trigger();
        QTRY_VERIFY(seen);
        QCOMPARE(l.listed(), QStringList{"One"});

        // Left without saving: no scan.
        QFile::remove(zip);
        // The archive is gone by now, yet One is expected to stay listed: leaving the dialog
        // without saving keeps the result of the earlier scan.
        seen = false;
        CloseNextDialog<OptionsDialog>(seen);
        w.mConfig->trigger();
        QTRY_VERIFY(seen);
        QCOMPARE(l.listed(), QStringList{"One"});
    }

    // Another launcher saved Spanish meanwhile: Save asks, and "No" drops this dialog's changes
    // and reads the file again, so the main window shows the other launcher's choice.
    void fileChangedByAnotherLauncherIsReadAgain()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        QCOMPARE(int(l.state.Language), 0);
        // A second state on the same folder plays the other launcher. It loads the file first,
        // then changes the language and writes it, behind the back of the window already running.
        AppState other = test::MakeState(l.dir.path());
        LoadConfigFile(other);
        other.Language = 1;
        QVERIFY(WriteConfigFile(other));
        // Kept to show at the end that the file is byte for byte what the other launcher wrote, so
        // answering No has written nothing.
        const QByteArray spanish = test::ReadFile(ConfigFilePath(other));

        bool seen = false;
        test::OnNextModal<OptionsDialog>([&seen](OptionsDialog& dialog) {
            seen = true;
            // Set before the click, because the question comes up while Save is being handled.
            MessageBox::setNextAnswer(QMessageBox::No);
            dialog.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        });
        w.mConfig->trigger();
        QTRY_VERIFY(seen);
        // Both the question and the options dialog must be gone before the main window's state is
        // read.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(int(l.state.Language), 1);
        QCOMPARE(w.mClearNVRAM->text(), LocalText(1, msg::MenuClearNvram));
        QCOMPARE(test::ReadFile(ConfigFilePath(other)), spanish);
        // Reading the file again also renews what the state knows of it, so it no longer counts as
        // changed.
        QVERIFY(!ConfigFileChangedOnDisk(l.state));
    }

    void languageSwitchToPortuguese()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}, {"two", "Two"}}));
        MainWindow& w = l.start();
        // Selects the second game first; otherwise the return to row 0 after the refill could not
        // be told from no change.
        w.lstGames->setCurrentRow(1);
        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("Two"));
        auto* entry = l.child<QAction>("mLang1");
        QVERIFY(entry);
        entry->trigger();
        QCOMPARE(l.state.Language, quint8(2));
        QVERIFY(!w.mLang[0]->isChecked());
        QVERIFY(w.mLang[1]->isChecked());
        QVERIFY(!w.mLang[2]->isChecked());
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvantix UI\u00AE  (Quorvantix 0.3a detectado)"));
        QCOMPARE(w.cmdPlay->text(), QStringLiteral("JOGAR!"));
        QCOMPARE(w.optGames[0]->text(), LocalText(2, msg::AllGames));
        QCOMPARE(w.optGames[1]->text(), LocalText(2, msg::OnlyAvailable));
        QCOMPARE(w.cmdConfGame->text(), LocalText(2, msg::ConfigureSelected));
        QCOMPARE(w.mFile->title(), LocalText(2, msg::MenuFile));
        QCOMPARE(w.mAbout->text(), LocalText(2, msg::MenuAbout));
        QCOMPARE(w.lblInfo->text(), QStringLiteral(" 2 jogos listados"));
        // The list was refilled: its first entry is selected and shown again.
        QCOMPARE(w.lstGames->currentRow(), 0);
        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("One"));
        QCOMPARE(w.lblTP->text(),
                 LocalText(2, msg::PlayCountLabel) + "0\n" + LocalText(2, msg::PlayTimeLabel) + "0:00:00");

        // The checked entry again still applies the captions.
        w.lblInfo->clear();
        w.mLang[1]->trigger();
        QVERIFY(w.mLang[1]->isChecked());
        QCOMPARE(w.lblInfo->text(), QStringLiteral(" 2 jogos listados"));

        // Goes straight from one translation to another, without passing through English.
        w.mLang[2]->trigger();
        QCOMPARE(l.state.Language, quint8(1));
        QCOMPARE(w.cmdPlay->text(), LocalText(1, msg::PlayButton));
    }

    void colourMenuIsShownDisabled()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        // The menu's own action carries its visible and enabled state in the menu bar, so that is
        // what gets checked, not the QMenu.
        QVERIFY(w.mUIcolor->menuAction()->isVisible());
        QVERIFY(!w.mUIcolor->menuAction()->isEnabled());
        QVERIFY(w.mWindows->isChecked());
        QVERIFY(l.child<QAction>("mLinea")->isSeparator());
    }

    void escEndsAtOnceWithoutStoring_data()
    {
        // The column holds object names; the test looks the widget up and sends it the key, since
        // Esc has to work wherever the focus is.
        QTest::addColumn<QString>("focus");
        QTest::newRow("game list") << "lstGames";
        QTest::newRow("filter button") << "optGames1";
        QTest::newRow("configure button") << "cmdConfGame";
    }

    void escEndsAtOnceWithoutStoring()
    {
        QFETCH(QString, focus);
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        l.start();
        // The text from qPrintable() lives until the end of this statement, long enough for the
        // lookup.
        QTest::keyClick(l.child(qPrintable(focus)), Qt::Key_Escape);
        QCOMPARE(l.ended, 1);
        QVERIFY(!test::UserStore().contains("General/Language"));
        l.window->close(); // the window goes away afterwards: no storing either
        QVERIFY(!test::UserStore().contains("General/Language"));
    }

    void fileExitEndsWithoutStoring()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        l.start();
        l.child<QAction>("mExit")->trigger();
        QCOMPARE(l.ended, 1);
        // Closing by the close box writes this key even when the filter was not touched, so its
        // absence tells the two ways out apart.
        QVERIFY(!test::UserStore().contains("General/GameListPref"));
    }

    void closeBoxStoresThePreferences()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        // Menu entry 1 is language 2, hence the stored text "2" below. The filter stays at its
        // default and is stored all the same, as "0".
        w.mLang[1]->trigger();
        w.close();
        QCOMPARE(l.ended, 1);
        QCOMPARE(test::UserStore().value("General/Language").toString(), QStringLiteral("2"));
        QCOMPARE(test::UserStore().value("General/GameListPref").toString(), QStringLiteral("0"));
    }

    void nextStartTakesTheLanguageFromTheFileNotTheStore()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        w.mLang[2]->trigger();
        w.close();
        // The store now says 1. The second start must still give 0, which shows that it does not
        // take the language from here.
        QCOMPARE(test::UserStore().value("General/Language").toString(), QStringLiteral("1"));

        // The options were never saved, so the file holds no language: the next start is English.
        AppState again;
        // Uses the first launcher's folder with a fresh state; another Launcher would bring a
        // temporary folder of its own.
        again.ProgramFolder = l.dir.path();
        MainWindow second(again);
        // Set before Form_Load(), since a start can already end the program, as
        // fatalConditionsEndWithTheirMessage shows. This test does not count ends, so the function
        // is empty.
        second.EndProgram = [] {};
        second.Form_Load();
        QCOMPARE(again.Language, quint8(0));
        QVERIFY(second.mLang[0]->isChecked());
        QVERIFY(!second.mLang[2]->isChecked());
        QCOMPARE(second.cmdPlay->text(), QStringLiteral("PLAY!"));
    }

    void fatalConditionsEndWithTheirMessage_data()
    {
        // The first column says whether anything is installed, and message is the number of the
        // expected text. A version line without a line end leads to the same message as no output
        // at all.
        QTest::addColumn<bool>("emulator");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("message");
        QTest::newRow("missing emulator") << false << QByteArray() << 3;
        QTest::newRow("single line without line end")
            << true << QByteArray("Quorvantix: A Retro 3D-Era Arcade Emulator (Version 1.5)") << 18;
        QTest::newRow("empty output") << true << QByteArray() << 18;
    }

    void fatalConditionsEndWithTheirMessage()
    {
        QFETCH(bool, emulator);
        QFETCH(QByteArray, output);
        QFETCH(int, message);
        Launcher l;
        // Without install() the folder holds no emulator script, which is the missing emulator
        // case; output is then unused.
        if (emulator)
            l.install(output);
        // The box appears during start(), so its answer has to be waiting already.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        l.start();
        QCOMPARE(l.ended, 1);
        const auto& shown = MessageBox::lastShown();
        QVERIFY(shown.has_value());
        QCOMPARE(shown->title, QStringLiteral("ERROR!"));
        QCOMPARE(shown->text, LocalText(0, message));
        // The comparison above would also hold if both texts were empty, so a message number
        // without text is caught here.
        QVERIFY(!shown->text.isEmpty());
        QCOMPARE(shown->icon, QMessageBox::Critical);
        QCOMPARE(shown->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!l.window->isVisible());
        QVERIFY(l.window->hasEnded());
        // Closing a window that has already ended must neither end the program a second time nor
        // store the preferences.
        l.window->close();
        QCOMPARE(l.ended, 1);
        QVERIFY(!test::UserStore().contains("General/Language"));
    }

    void clearNvramDeletesOnlyNvFiles()
    {
        Launcher l;
        // The folder is in lower case and one extension in capitals; both still match. The file
        // one.nvx stays, as the extension has to be nv in full and not merely start with it.
        l.install(Catalogue({{"one", "One"}}),
                  {"nvram/one.nv", "nvram/two.NV", "nvram/one.nvx", "nvram/keep.txt"});
        MainWindow& w = l.start();
        w.mClearNVRAM->trigger();
        QStringList left = QDir(l.dir.path() + "/nvram").entryList(QDir::Files, QDir::Name);
        QCOMPARE(left, (QStringList{"keep.txt", "one.nvx"}));
        QCOMPARE(l.ended, 0);
    }

    // Only links themselves go: a linked NVRAM folder keeps its files, a .nv link is removed
    // and the file it points to stays.
    void clearNvramDeletesOnlyLinks_data()
    {
        QTest::addColumn<bool>("linkedFolder");
        QTest::newRow("NVRAM folder is a link") << true;
        QTest::newRow(".nv file is a link") << false;
    }
    void clearNvramDeletesOnlyLinks()
    {
        QFETCH(bool, linkedFolder);
        // Lies outside the program folder, so the file in it can be reached only through a link.
        QTemporaryDir elsewhere;
        test::WriteFile(elsewhere.path() + "/precious.nv", "keep");
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        if (linkedFolder)
            QVERIFY(QFile::link(elsewhere.path(), l.dir.path() + "/NVRAM"));
        else {
            QVERIFY(QDir(l.dir.path()).mkdir("NVRAM"));
            QVERIFY(QFile::link(elsewhere.path() + "/precious.nv", l.dir.path() + "/NVRAM/link.nv"));
        }
        MainWindow& w = l.start();
        w.mClearNVRAM->trigger();
        // Checked for both rows: whichever part was the link, the file behind it keeps its
        // content.
        QCOMPARE(test::ReadFile(elsewhere.path() + "/precious.nv"), QByteArray("keep"));
        // isSymLink() looks at the link itself, where exists() would follow it to the target. The
        // folder link must remain, while the file link must be gone.
        if (linkedFolder)
            QVERIFY(QFileInfo(l.dir.path() + "/NVRAM").isSymLink());
        else
            QVERIFY(!QFileInfo(l.dir.path() + "/NVRAM/link.nv").isSymLink());
    }

    void clearNvramWithoutFolderDoesNothing()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        w.mClearNVRAM->trigger();
        // Clearing must not create the folder it looks for.
        QVERIFY(!QFileInfo::exists(l.dir.path() + "/NVRAM"));
        QCOMPARE(l.ended, 0);
    }

    void aboutBoxShowsTheVersionAndClosesOnEsc_data()
    {
        QTest::addColumn<int>("entry"); // Language menu entry chosen before the box opens
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << 0 << "v0.9 (build 151)";
        QTest::newRow("Spanish") << 2 << QStringLiteral("v0.9 (compilaci\u00f3n 151)");
    }

    void aboutBoxShowsTheVersionAndClosesOnEsc()
    {
        QFETCH(int, entry);
        QFETCH(QString, expected);
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        w.show();
        w.mLang[entry]->trigger();
        QString version;
        bool closed = false;
        QString title;
        // Version and title are read before the key is sent, while the box is open, and compared
        // after it has closed.
        test::OnNextModal<AboutDialog>([&](AboutDialog& about) {
            version = about.findChild<QLabel*>("Label4")->text();
            title = about.windowTitle();
            // The label does not use the key, so Qt hands it on to its parent, and Esc reaches the
            // dialog from a child widget.
            QTest::keyClick(about.findChild<QLabel*>("Label1"), Qt::Key_Escape);
            closed = about.isHidden();
        });
        w.mAbout->trigger();
        QTRY_VERIFY(closed);
        // The same for both rows: the window title stays English while the version line is
        // translated.
        QCOMPARE(title, QStringLiteral("About"));
        QCOMPARE(version, expected);
        QCOMPARE(version, VersionLine(l.state.Language, 0, 9, 151));
        QCOMPARE(l.ended, 0); // Esc closed only the About box
    }

    void aboutBoxClosesOnDoubleClick()
    {
        Launcher l;
        l.install(Catalogue({{"one", "One"}}));
        MainWindow& w = l.start();
        w.show();
        bool closed = false;
        test::OnNextModal<AboutDialog>([&](AboutDialog& about) {
            QTest::keyClick(&about, Qt::Key_A); // other keys do nothing
            // Noted before the double-click; otherwise a box closed by the letter key would look
            // the same as one closed by the mouse.
            const bool stillOpen = about.isVisible();
            QTest::mouseDClick(about.findChild<QLabel*>("Label4"), Qt::LeftButton);
            closed = stillOpen && about.isHidden();
        });
        w.mAbout->trigger();
        QTRY_VERIFY(closed);
    }

    // Calls VersionLine() without a window. The revision is filled with zeros to three digits, so
    // 5 becomes 005, while 1234 is longer and keeps its four digits.
    void versionLineHasAtLeastThreeRevisionDigits_data()
    {
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("expected");
        QTest::newRow("151") << 151 << "v3.0 (build 151)";
        QTest::newRow("5") << 5 << "v3.0 (build 005)";
        QTest::newRow("1234") << 1234 << "v3.0 (build 1234)";
    }

    void versionLineHasAtLeastThreeRevisionDigits()
    {
        QFETCH(int, revision);
        QFETCH(QString, expected);
        QCOMPARE(VersionLine(0, 3, 0, revision), expected);
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the code moc
// generates for it is included after it.
QVX_TEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
