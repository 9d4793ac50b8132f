#pragma once

#include "model/AppState.h"

#include <QString>
#include <QVector>
#include <functional>

namespace qvx {

// text without letter case and accents, for matching a search: "Été" and "ete" give the same key.
QString SearchKey(const QString& text);

// What the list shows: the All / Only available choice, the favourites-only choice, the search text
// and the order.
struct ListChoice {
    bool allGames = true;
    bool favouritesOnly = false;
    QString search;
    GameSort sort = GameSort::Title;
};

// The order of two titles in the list.
using TitleLess = std::function<bool(const QString&, const QString&)>;

// Numbers of the games to list, in list order. Games without a title are never listed; titles that
// compare equal keep catalogue order, and games equal in the chosen order keep title order.
QVector<int> ListedGames(const AppState& state, const ListChoice& choice, const TitleLess& titleLess);
// The same in the title order of state's language (TitleOrder).
QVector<int> ListedGames(const AppState& state, const ListChoice& choice);

// Play count and seconds of romName in the play log; 0 when it has none or a text is not a number.
qint64 PlayCount(const AppState& state, const QString& romName);
qint64 PlaySeconds(const AppState& state, const QString& romName);

// "Last played: 2026-12-18 20:30" in the current language, or its "never".
QString LastPlayedText(const AppState& state, const QString& romName);

} // namespace qvx
