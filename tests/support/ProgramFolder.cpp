/*
 * Starts a real main window over a temporary folder and lets tests drive its list and menu.
 * start() runs construct() first, so the EndProgram hook is in place before Form_Load and counts
 * an end during start-up.
 */
#include "support/ProgramFolder.h"

#include "text/core/MessageCatalog.h"

#include <QAction>
#include <QTest>

namespace qvx::test {

QString ProgramFolder::path(const QString& tail) const
{
    return dir.path() + QLatin1Char('/') + tail;
}

MainWindow& ProgramFolder::start(std::future<EarlyListings> early)
{
    construct(std::move(early));
    window->Form_Load();
    return *window;
}

MainWindow& ProgramFolder::construct(std::future<EarlyListings> early)
{
    state.ProgramFolder = dir.path();
    window = early.valid() ? std::make_unique<MainWindow>(state, std::move(early))
                           : std::make_unique<MainWindow>(state);
    window->EndProgram = [this] {
        ++ended;
        if (failWhenEnded)
            QFAIL("the program ended");
    };
    return *window;
}

void ProgramFolder::select(int row)
{
    // Clearing the row first makes the second call a change even when row is already current.
    window->lstGames->setCurrentRow(-1);
    window->lstGames->setCurrentRow(row);
}

QStringList ProgramFolder::listed() const
{
    QStringList out;
    for (int i = 0; i < window->lstGames->count(); ++i)
        out << window->lstGames->item(i)->text();
    return out;
}

void ProgramFolder::chooseLanguage(quint8 language)
{
    // Entries are in menu order, not language order: Spanish, language 1, is entry 2.
    window->mLang[LanguageMenuEntry(language)]->trigger();
}

} // namespace qvx::test
