#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

namespace qvx {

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

} // namespace qvx
