/*
 * Checks how the game list is searched, filtered, sorted and remembered between starts. The first
 * two tests call the plain functions SearchKey() and ListedGames(), the latter on a hand-made
 * state; the others drive a real MainWindow through Launcher, with a shell script in the
 * emulator's place. Launcher::start() can be called again on the same folder to act as a restart:
 * the state in memory is new, so what comes back was stored outside it. The user store is shared
 * by the tests and therefore emptied before each one.
 */
#include "app/MainWindow.h"
#include "app/core/GameListFilter.h"
#include "settings/core/LibraryStore.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace qvx;

namespace {

using test::Catalogue;
using test::GameRows;

// The order is deliberately not alphabetical, so a list in title order must have been sorted.
// Three titles contain "ecl" once case and accents are ignored: Éclair Rally, Beta Éclat and DELTA
// ECLIPSE.
const GameRows kGames = {{"zeta", "Zeta Ridge"},      {"eclair", "Éclair Rally"}, {"alpha", "Alpha Storm"},
                         {"beta", "Beta Éclat"},      {"gamma", "Gamma Pulse"},   {"delta", "DELTA ECLIPSE"},
                         {"omega", "Omega Nightfall"}};

// A temporary program folder with a fake emulator whose game run lasts a moment.
struct Launcher {
    // Members are destroyed in reverse order: the window goes before the state it was built on,
    // and the folder is removed last.
    QTemporaryDir dir;
    AppState state;
    std::unique_ptr<MainWindow> window;
    // Counts the calls of EndProgram, so a test can tell whether a key ended the program.
    int ended = 0;

    // By default four of the seven games have a ROM file; beta, gamma and omega have none and drop
    // out when only available games are listed.
    Launcher(const QStringList& roms = {"zeta", "eclair", "alpha", "delta"}, const QByteArray& config = {})
    {
        test::WriteFile(dir.path() + "/catalogue.txt", Catalogue(kGames));
        const QString script = dir.path() + "/Quorvantix";
        // Asked for its games, the script prints the catalogue; any other call is a game run of
        // 0.2 seconds. It names catalogue.txt without a path, so it has to run with the program
        // folder as working directory.
        test::WriteFile(
            script, "#!/bin/sh\nif [ \"$1\" = -print-games ]; then cat catalogue.txt; else sleep 0.2; fi\n");
        // A newly written file is not executable, so the owner's right to run it is added to the
        // permissions it has.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        for (const QString& rom : roms)
            test::WriteFile(dir.path() + "/roms/" + rom + ".zip", "data");
        // Without a configuration no file is written, and the program starts as on first use.
        if (!config.isEmpty())
            test::WriteFile(dir.path() + "/Config/Quorvantix.ini", config);
    }

    MainWindow& start()
    {
        // Discards all that an earlier start left in memory, including a Clock set by a test, so
        // such changes have to be made after start().
        state = AppState();
        state.ProgramFolder = dir.path();
        window = std::make_unique<MainWindow>(state);
        // Replaces the real ending with a counter, so the test process goes on after Esc.
        window->EndProgram = [this] { ++ended; };
        window->Form_Load();
        // Shortcuts need the window to be the active one.
        window->activateWindow();
        // Only a warning, since tests that use no shortcuts can still pass on a platform that does
        // not activate the window.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
        return *window;
    }

    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->lstGames->count(); ++i)
            out << window->lstGames->item(i)->text();
        return out;
    }

    // The title must be in the current list exactly once, so a game that is filtered out fails
    // here. The failure leaves only this function, with the selection unchanged.
    void select(const QString& title) const
    {
        const auto items = window->lstGames->findItems(title, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable(title));
        window->lstGames->setCurrentItem(items.first());
    }
};

// Unlike in Launcher, omega counts as available here; only beta and gamma do not.
AppState LibraryState()
{
    AppState state;
    for (const auto& [rom, title] : kGames)
        state.GameList.append(GameEntry{title, rom, rom != "beta" && rom != "gamma", 0});
    // A game without a title. It is in none of the expected lists, not even the one of all games.
    state.GameList.append(GameEntry{QString(), "untitled", true, 0});
    // The fields are ROM, number of plays and time played. Gamma has the longest time and alpha
    // the most plays, so the two sort orders give different results; gamma and zeta tie at 2
    // plays.
    state.PlayLog[0] = PlayLogEntry{"gamma", "2", "4000"};
    state.PlayLog[1] = PlayLogEntry{"alpha", "9", "600"};
    state.PlayLog[2] = PlayLogEntry{"zeta", "2", "x"}; // a time that is not a number counts as 0
    // Beta was played after zeta, the reverse of their title order among the two played games'
    // catalogue places.
    state.History.LastPlayed.insert("zeta", QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    state.History.LastPlayed.insert("beta", QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC));
    // Beta is a favourite without being available, which shows whether the favourites list ignores
    // availability.
    state.History.Favourites = {"omega", "beta", "alpha"};
    return state;
}

// ListedGames() gives indexes into GameList; titles make a failed comparison readable.
QStringList Titles(const AppState& state, const QVector<int>& games)
{
    QStringList out;
    for (int i : games)
        out << state.GameList[i].Title;
    return out;
}

} // namespace

class LibraryTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { test::UserStore().clear(); }
    void cleanup() { test::CloseModalWindows(); }

    void searchKeyIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matches");
        QTest::newRow("accent in title") << "Éclair Rally"
                                         << "ecl" << true;
        QTest::newRow("accent in search") << "Beta Eclat"
                                          << "ÉCLAT" << true;
        QTest::newRow("letter case") << "DELTA ECLIPSE"
                                     << "eclipse" << true;
        QTest::newRow("middle of a word") << "Omega Nightfall"
                                          << "ghtf" << true;
        // The title starts with a single character that joins f and i. It matches only if the key
        // splits it into two letters.
        QTest::newRow("ligature") << "ﬁre Storm"
                                  << "fire" << true;
        QTest::newRow("other letters") << "Alpha Storm"
                                       << "beta" << false;
        // The search has one letter more than the word in the title, so nearly equal is not
        // enough.
        QTest::newRow("not an accent-free twin") << "Zeta Ridge"
                                                 << "zetaa" << false;
    }
    void searchKeyIgnoresCaseAndAccents()
    {
        QFETCH(QString, title);
        QFETCH(QString, search);
        QFETCH(bool, matches);
        // Both sides go through SearchKey(), and the title must contain the search, not the other
        // way round.
        QCOMPARE(SearchKey(title).contains(SearchKey(search)), matches);
    }

    void listedGamesFollowTheChoice_data()
    {
        QTest::addColumn<bool>("allGames");
        QTest::addColumn<bool>("favouritesOnly");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("expected");
        // The sort order travels through the table as an int and is cast back in the test.
        const int title = int(GameSort::Title);
        QTest::newRow("all by title")
            << true << false << "" << title
            << QStringList{"Alpha Storm", "Beta Éclat",      "DELTA ECLIPSE", "Éclair Rally",
                           "Gamma Pulse", "Omega Nightfall", "Zeta Ridge"};
        QTest::newRow("available") << false << false << "" << title
                                   << QStringList{"Alpha Storm", "DELTA ECLIPSE", "Éclair Rally",
                                                  "Omega Nightfall", "Zeta Ridge"};
        // The blanks around the search are ignored. Beta Éclat matches too but is not available,
        // so two of the three matches remain.
        QTest::newRow("available and search")
            << false << false << " ecl " << title << QStringList{"DELTA ECLIPSE", "Éclair Rally"};
        // allGames is false, yet Beta Éclat is listed: the favourites choice takes the place of
        // the availability filter.
        QTest::newRow("favourites, available or not")
            << false << true << "" << title << QStringList{"Alpha Storm", "Beta Éclat", "Omega Nightfall"};
        QTest::newRow("favourites and search")
            << true << true << "eclat" << title << QStringList{"Beta Éclat"};
        // Alpha leads with 9 plays, Gamma and Zeta follow with 2 each in title order, and the
        // games without a log entry come last as 0.
        QTest::newRow("most played, ties by title")
            << true << false << "" << int(GameSort::MostPlayed)
            << QStringList{"Alpha Storm",   "Gamma Pulse",  "Zeta Ridge",     "Beta Éclat",
                           "DELTA ECLIPSE", "Éclair Rally", "Omega Nightfall"};
        // Gamma's 4000 is out because the game is not available. Alpha's 600 leads; Zeta's "x"
        // counts as 0, so it is sorted by title among the rest.
        QTest::newRow("longest played")
            << false << false << "" << int(GameSort::LongestPlayed)
            << QStringList{"Alpha Storm", "DELTA ECLIPSE", "Éclair Rally", "Omega Nightfall", "Zeta Ridge"};
        // Every title contains an "a", so the search is active but removes nothing.
        QTest::newRow("longest played, all")
            << true << false << "a" << int(GameSort::LongestPlayed)
            << QStringList{"Gamma Pulse",  "Alpha Storm",     "Beta Éclat", "DELTA ECLIPSE",
                           "Éclair Rally", "Omega Nightfall", "Zeta Ridge"};
        // Beta in May comes before Zeta in March; games without a date follow by title.
        QTest::newRow("recently played")
            << true << false << "" << int(GameSort::RecentlyPlayed)
            << QStringList{"Beta Éclat",   "Zeta Ridge",  "Alpha Storm",    "DELTA ECLIPSE",
                           "Éclair Rally", "Gamma Pulse", "Omega Nightfall"};
        QTest::newRow("no match") << true << false << "xyz" << title << QStringList{};
    }
    void listedGamesFollowTheChoice()
    {
        QFETCH(bool, allGames);
        QFETCH(bool, favouritesOnly);
        QFETCH(QString, search);
        QFETCH(int, sort);
        QFETCH(QStringList, expected);
        const AppState state = LibraryState();
        const ListChoice choice{allGames, favouritesOnly, search, static_cast<GameSort>(sort)};
        // Accents sort by their base letter here, as a collation would.
        const auto titleLess = [](const QString& a, const QString& b) { return SearchKey(a) < SearchKey(b); };
        QCOMPARE(Titles(state, ListedGames(state, choice, titleLess)), expected);
    }

    void searchFieldFiltersTheListAndTheCountLine()
    {
        Launcher l;
        MainWindow& w = l.start();
        QCOMPARE(w.tbxSearch->placeholderText(), LocalText(0, msg::SearchTitles));
        l.select("Omega Nightfall");
        // The key is sent to the window, not the field, so it tests the shortcut that moves the
        // focus.
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(w.tbxSearch->hasFocus());
        QTest::keyClicks(w.tbxSearch, "ECL");
        QCOMPARE(l.listed(), (QStringList{"Beta Éclat", "DELTA ECLIPSE", "Éclair Rally"}));
        QCOMPARE(w.lblInfo->text(), QStringLiteral(" 3") + LocalText(0, msg::GamesListed));
        // Down and Up in the field walk the list.
        QTest::keyClick(w.tbxSearch, Qt::Key_Down);
        // The search removed the selected Omega Nightfall and the selection went to the first row,
        // so one Down leads to the second.
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("DELTA ECLIPSE"));
        QTest::keyClick(w.tbxSearch, Qt::Key_Up);
        QTest::keyClick(w.tbxSearch, Qt::Key_Up);
        // The first Up reaches the top row and the second stays there instead of wrapping round.
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("Beta Éclat"));
        // Only available: the search keeps applying.
        w.optGames[1]->click();
        QCOMPARE(l.listed(), (QStringList{"DELTA ECLIPSE", "Éclair Rally"}));
        QCOMPARE(w.lblInfo->text(), QStringLiteral(" 2") + LocalText(0, msg::GamesListed));
        l.select("Éclair Rally");
        // Esc in the field clears the search first and keeps the selection; the program goes on.
        QTest::keyClick(w.tbxSearch, Qt::Key_Escape);
        QCOMPARE(l.ended, 0);
        QCOMPARE(w.tbxSearch->text(), QString());
        // The filter for available games is still on: the four games with a ROM file are back, not
        // all seven.
        QCOMPARE(l.listed().size(), 4);
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("Éclair Rally"));
        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("Éclair Rally"));
        // The field's clear button, there once it holds text, empties it.
        QTest::keyClicks(w.tbxSearch, "rally");
        auto* clear = w.tbxSearch->findChild<QToolButton*>();
        QVERIFY(clear);
        clear->click();
        QCOMPARE(w.tbxSearch->text(), QString());
        QCOMPARE(l.listed().size(), 4);
        // A second Esc ends the launcher at once, as Esc always has.
        QTest::keyClick(w.tbxSearch, Qt::Key_Escape);
        // The field is empty this time, so Esc has nothing to clear and reaches the program.
        QCOMPARE(l.ended, 1);
    }

    void typeAheadStillFindsTitles()
    {
        Launcher l;
        MainWindow& w = l.start();
        w.lstGames->setFocus();
        // Typed into the list and not the search field: the letters add up to "om", which only
        // Omega Nightfall starts with.
        QTest::keyClicks(w.lstGames, "om");
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("Omega Nightfall"));
    }

    void favouritesAreMarkedListedAndKept()
    {
        Launcher l;
        {
            MainWindow& w = l.start();
            l.select("Omega Nightfall");
            // The entry names what it would do next, so "add" means that the selected game is not
            // a favourite yet.
            QCOMPARE(w.mFavourite->text(), LocalText(0, msg::AddToFavourites));
            QVERIFY(w.lstGames->actions().contains(w.mFavourite));
            QTest::keyClick(w.lstGames, Qt::Key_D, Qt::ControlModifier);
            l.select("Alpha Storm");
            w.mFavourite->trigger(); // the context menu's entry
            // The key works from the search field too, where it would otherwise delete a letter.
            w.tbxSearch->setFocus();
            QTest::keyClick(w.tbxSearch, Qt::Key_D, Qt::ControlModifier);
            // Alpha was marked just before, so the first Ctrl+D removes it and the second adds it
            // again. Both steps are needed to show that the key switches the mark and leaves Alpha
            // a favourite for the checks below.
            QCOMPARE(w.mFavourite->text(), LocalText(0, msg::AddToFavourites));
            QTest::keyClick(w.tbxSearch, Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(w.mFavourite->text(), LocalText(0, msg::RemoveFromFavourites));
            // Row 1 is Beta Éclat, which is not marked, so its icon must differ from that of the
            // selected Alpha Storm.
            QVERIFY(w.lstGames->currentItem()->icon().cacheKey() != w.lstGames->item(1)->icon().cacheKey());
            // The title stays the title: a star is a picture beside it.
            QCOMPARE(l.listed().first(), QStringLiteral("Alpha Storm"));
            w.optFavourites->click();
            QCOMPARE(l.listed(), (QStringList{"Alpha Storm", "Omega Nightfall"}));
            QCOMPARE(w.lblInfo->text(), QStringLiteral(" 2") + LocalText(0, msg::GamesListed));
            w.close();
        }
        // Kept per user: a new start shows the favourites again; the configuration file keeps 0 or 1.
        MainWindow& w = l.start();
        QVERIFY(w.optFavourites->isChecked());
        QCOMPARE(l.listed(), (QStringList{"Alpha Storm", "Omega Nightfall"}));
        QCOMPARE(test::UserStore().value("General/GameListPref").toString(), QStringLiteral("0"));
        // Removing one and choosing All games again.
        l.select("Omega Nightfall");
        w.mFavourite->trigger();
        // The favourites list is on show, so the removed game leaves it at once.
        QCOMPARE(l.listed(), QStringList{"Alpha Storm"});
        w.optGames[0]->click();
        QCOMPARE(l.listed().size(), 7);
        // This restart comes without close(), and the choice and favourites must still be there.
        l.start();
        QVERIFY(l.window->optGames[0]->isChecked());
        QCOMPARE(l.state.History.Favourites, QSet<QString>{"alpha"});
    }

    void sortChoiceIsRememberedAndLastPlayShown()
    {
        // The log holds ROM, plays and time, with "*" between games. Gamma has 3 plays but a time
        // of 100, delta 1 play but 900, so sorting by plays and by time puts them in opposite
        // order.
        const QByteArray config = ";Quorvantix UI\xC2\xAE\r\n;GameListPref=0\r\n"
                                  ";GameTimeLog=gamma,3,100*delta,1,900\r\n";
        Launcher l({"zeta", "eclair", "alpha", "delta"}, config);
        {
            MainWindow& w = l.start();
            l.select("DELTA ECLIPSE");
            QCOMPARE(w.lblLastPlayed->text(),
                     LocalText(0, msg::LastPlayedLabel) + LocalText(0, msg::NeverPlayed));
            w.cmbSort->setCurrentIndex(1);
            // QComboBox emits activated only when a user picks an entry, not for
            // setCurrentIndex(), so the test emits it itself.
            emit w.cmbSort->activated(1);
            QCOMPARE(l.listed().mid(0, 2), (QStringList{"Gamma Pulse", "DELTA ECLIPSE"}));
            // Sorting moved the selected game to the second row; the selection follows the game,
            // not the row.
            QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("DELTA ECLIPSE"));
            w.cmbSort->setCurrentIndex(2);
            emit w.cmbSort->activated(2);
            QCOMPARE(l.listed().mid(0, 2), (QStringList{"DELTA ECLIPSE", "Gamma Pulse"}));
            w.cmbSort->setCurrentIndex(3);
            emit w.cmbSort->activated(3);
            // A run of 30 seconds is recorded with its start as the last play.
            const QDateTime start(QDate(2026, 12, 18), QTime(20, 30), Qt::LocalTime);
            // The counter is shared because the lambda may be copied into Clock's holder; all
            // copies must count the same calls.
            auto calls = std::make_shared<int>(0);
            // The first reading is the start of the run and later ones are 30 seconds on, so the
            // result does not depend on how long the script really takes.
            l.state.Clock = [calls, start] { return (*calls)++ == 0 ? start : start.addSecs(30); };
            l.select("Zeta Ridge");
            QTest::mouseClick(w.cmdPlay, Qt::LeftButton);
            // The label is right as soon as the click returns, so the run is over by then. The
            // start was built in local time, so the text is the same in any time zone.
            QCOMPARE(w.lblLastPlayed->text(),
                     LocalText(0, msg::LastPlayedLabel) + QStringLiteral("2026-12-18 20:30"));
            w.close();
        }
        MainWindow& w = l.start();
        QCOMPARE(w.cmbSort->currentIndex(), 3);
        // Zeta Ridge is the only game with a recorded last play, so it comes first under the
        // restored order.
        QCOMPARE(l.listed().first(), QStringLiteral("Zeta Ridge"));
        // The menu and the texts number the languages differently: entry 2 here goes with language
        // 1 in LocalText().
        w.mLang[2]->trigger(); // Spanish
        QCOMPARE(w.cmbSort->currentText(), LocalText(1, msg::SortRecentlyPlayed));
        QCOMPARE(w.optFavourites->text(), LocalText(1, msg::Favourites));
        // The label is translated in the open window, while the date keeps its form.
        QCOMPARE(w.lblLastPlayed->text(),
                 LocalText(1, msg::LastPlayedLabel) + QStringLiteral("2026-12-18 20:30"));
    }
};

QVX_TEST_MAIN(LibraryTest)
#include "test_library.moc"
