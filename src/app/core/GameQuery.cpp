/*
 * Fills one AppState in a fixed order and then answers queries from its game list, so
 * LoadGameLibrary must run before the other two functions.
 */
#include "app/core/GameQuery.h"

#include "app/core/GameListFilter.h"
#include "app/core/MainWindowOps.h"
#include "launch/core/RunJournal.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/LibraryStore.h"
#include "settings/core/SettingsOps.h"

namespace qvx {

CatalogueOutcome LoadGameLibrary(AppState& state, bool readOnly)
{
    state.GameList.clear();
    state.GameTableStarted = false;
    state.EmulatorVersion.clear();
    state.Settings.Reset();
    state.RomPaths[0] = state.Path(QStringLiteral("roms"));
    state.SnapPaths[0] = state.Path(QStringLiteral("snaps"));
    state.IconPaths[0] = state.Path(QStringLiteral("icons"));
    // Defaults go in before the configuration is read; the other way round they would overwrite
    // what it set.
    LoadBuiltInDefaults(state);
    FillResolutionTable(state);
    // A query only parses the text; when the file cannot be read, the defaults stand.
    if (readOnly) {
        QString text;
        if (ReadTextFileLines(ConfigFilePath(state), text))
            ParseConfigText(state, text);
    } else {
        CreateFolders(state);
        LoadConfigFile(state);
    }
    LoadPlayHistory(state.History);
    // A failed write shows after the game, whose own run stores the play log again.
    if (!readOnly && RecoverUnfinishedRuns(state) > 0)
        StorePlayLogInConfigFile(state);
    const CatalogueResult result = RunGameCatalogue(state);
    if (result.outcome == CatalogueOutcome::Read)
        ScanRomFolders(state);
    return result.outcome;
}

QString AvailableGamesText(const AppState& state)
{
    ListChoice choice;
    choice.allGames = false;
    QString out;
    for (int game : ListedGames(state, choice))
        out +=
            state.GameList[game].RomName + QLatin1Char('\t') + state.GameList[game].Title + QLatin1Char('\n');
    return out;
}

// The first match in catalogue order wins. An entry without a title is passed over even when its
// ROM name matches, in keeping with ListedGames, which never lists one.
int FindGameByRom(const AppState& state, const QString& romName)
{
    for (int i = 0; i < state.GameList.size(); ++i)
        if (state.GameList[i].RomName == romName && !state.GameList[i].Title.isEmpty())
            return i;
    return -1;
}

} // namespace qvx
