/*
 * Chooses which games the list shows and in what order, and supplies the play figures behind that
 * order. ListedGames returns indexes into state.GameList, not copies, so they hold only while that
 * list keeps its order. It filters first, sorts by title, and for the other sorts orders again by
 * a number per game taken from the play log or the history.
 */
#include "app/core/GameListFilter.h"

#include "app/core/TitleOrder.h"
#include "text/core/MessageCatalog.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace qvx {

namespace {

// Blanks around the number are accepted; text that is no number, or one too large for 64 bits,
// counts as 0.
qint64 LogNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// The first entry without a game name ends the log, and the first match wins. The pointer leads
// into state.PlayLog, so use it before the log changes.
const PlayLogEntry* FindLogEntry(const AppState& state, const QString& romName)
{
    for (const PlayLogEntry& entry : state.PlayLog) {
        if (entry.Game.isEmpty())
            break;
        if (entry.Game == romName)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Titles and search text must both pass through here to compare equal: "Café" becomes "Cafe" plus
// a combining accent, loses the accent and is folded to "cafe".
QString SearchKey(const QString& text)
{
    // Compatibility decomposition splits letters from their accents (and ligatures into letters).
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        key.append(c);
    }
    return key.toCaseFolded();
}

qint64 PlayCount(const AppState& state, const QString& romName)
{
    const PlayLogEntry* entry = FindLogEntry(state, romName);
    return entry ? LogNumber(entry->Count) : 0;
}

qint64 PlaySeconds(const AppState& state, const QString& romName)
{
    const PlayLogEntry* entry = FindLogEntry(state, romName);
    return entry ? LogNumber(entry->Seconds) : 0;
}

QVector<int> ListedGames(const AppState& state, const ListChoice& choice, const TitleLess& titleLess)
{
    // An empty key, also from text made of accents alone, filters nothing.
    const QString search = SearchKey(choice.search.trimmed());
    QVector<int> listed;
    for (int i = 0; i < state.GameList.size(); ++i) {
        const GameEntry& game = state.GameList[i];
        if (game.Title.isEmpty())
            continue;
        // Favourites are listed even when not available; allGames matters only without
        // favouritesOnly.
        if (choice.favouritesOnly ? !state.History.Favourites.contains(game.RomName)
                                  : !(game.Available || choice.allGames))
            continue;
        if (!search.isEmpty() && !SearchKey(game.Title).contains(search))
            continue;
        listed.append(i);
    }
    std::stable_sort(listed.begin(), listed.end(), [&](int a, int b) {
        return titleLess(state.GameList[a].Title, state.GameList[b].Title);
    });
    if (choice.sort == GameSort::Title)
        return listed;

    // Larger first; a game never played has 0 (or no date) and goes after the played ones.
    QHash<int, qint64> weight;
    // Weights are worked out once per game, since a play log look-up walks the log and a sort
    // compares many times.
    for (int i : listed) {
        const QString& rom = state.GameList[i].RomName;
        switch (choice.sort) {
        case GameSort::MostPlayed:
            weight.insert(i, PlayCount(state, rom));
            break;
        case GameSort::LongestPlayed:
            weight.insert(i, PlaySeconds(state, rom));
            break;
        case GameSort::RecentlyPlayed: {
            const QDateTime when = state.History.LastPlayed.value(rom);
            // The lowest number keeps undated games last, even behind dates before 1970, whose
            // seconds are negative.
            weight.insert(i, when.isValid() ? when.toSecsSinceEpoch() : std::numeric_limits<qint64>::min());
            break;
        }
        case GameSort::Title:
            break;
        }
    }
    // Being stable, this keeps the title order among equals: A, B, C with counts 5, 0, 5 come out
    // as A, C, B.
    std::stable_sort(listed.begin(), listed.end(),
                     [&weight](int a, int b) { return weight.value(a) > weight.value(b); });
    return listed;
}

QVector<int> ListedGames(const AppState& state, const ListChoice& choice)
{
    const TitleOrder before(state.Language);
    // Capturing by reference is enough, as the sorting is over before this call returns.
    return ListedGames(state, choice, [&before](const QString& a, const QString& b) { return before(a, b); });
}

QString LastPlayedText(const AppState& state, const QString& romName)
{
    // A ROM set without a record yields an invalid date, which selects the never-played text.
    const QDateTime when = state.History.LastPlayed.value(romName);
    const QString date = when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                        : LocalText(state.Language, msg::NeverPlayed);
    return LocalText(state.Language, msg::LastPlayedLabel) + date;
}

} // namespace qvx
