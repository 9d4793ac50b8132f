#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

namespace qvx {

struct AppState;

// How the game list is ordered; Title is the order the list has always had.
enum class GameSort : int { Title = 0, MostPlayed = 1, LongestPlayed = 2, RecentlyPlayed = 3 };

// The user's own view of the library, kept in the per-user store only (the configuration file
// knows nothing of it).
struct PlayHistory {
    QSet<QString> Favourites;             // ROM set names
    QHash<QString, QDateTime> LastPlayed; // ROM set name -> start of its last recorded run
    GameSort Sort = GameSort::Title;
    bool FavouritesOnly = false; // the third list choice; GameListPref keeps 0 or 1
};

// Reads favourites, last plays and list choices from the per-user store.
void LoadPlayHistory(PlayHistory& history);
// Writes the favourites, the sort and the favourites-only choice.
void StoreLibraryChoices(const PlayHistory& history);

// Records a game run from start to end in the play log (more than 20 seconds, as always) and,
// when it counted, its start as the game's last play. Answers whether the run counted.
bool RecordRun(AppState& state, const QString& romName, const QDateTime& start, const QDateTime& end);

} // namespace qvx
