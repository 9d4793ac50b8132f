#pragma once

#include "model/AppState.h"

namespace qvx {

// Reads favourites, last plays and list choices from the per-user store.
void LoadPlayHistory(PlayHistory& history);
// Writes the favourites, the sort and the favourites-only choice.
void StoreLibraryChoices(const PlayHistory& history);

// Records a game run from start to end in the play log (more than 20 seconds, as always) and,
// when it counted, its start as the game's last play. Answers whether the run counted.
bool RecordRun(AppState& state, const QString& romName, const QDateTime& start, const QDateTime& end);

} // namespace qvx
