#pragma once

#include "app/core/GameCatalogue.h"
#include "model/AppState.h"

#include <QString>

namespace qvx {

// The start-up steps that need no window: defaults, configuration file, the user's play history,
// the catalogue and the ROM scan. A query (readOnly) writes nothing: no working folder is made, a
// foreign configuration file is not copied, no unfinished run is recorded.
CatalogueOutcome LoadGameLibrary(AppState& state, bool readOnly);

// One line per available game, "ROMSET<TAB>Title", in the list's title order.
QString AvailableGamesText(const AppState& state);

// The number of the game whose ROM set is romName (compared exactly), -1 for none.
int FindGameByRom(const AppState& state, const QString& romName);

} // namespace qvx
