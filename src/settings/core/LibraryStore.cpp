/*
 * Keeps favourites, list choices and last-play times in a per-user QSettings store and moves them
 * to and from a PlayHistory. Loading reads both groups at once, while writing is split:
 * StoreLibraryChoices covers "Library" and RecordRun writes a single "LastPlayed" key after the
 * play log has accepted the run.
 */
#include "settings/core/LibraryStore.h"

#include "settings/core/Preferences.h"

#include <QSettings>

namespace qvx {

namespace {

QSettings OpenUserStore()
{
    const QString app = QStringLiteral("Quorvantix UI");
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, app, app);
}

const QString kLibraryGroup = QStringLiteral("Library");
const QString kLastPlayedGroup = QStringLiteral("LastPlayed");

} // namespace

void LoadPlayHistory(PlayHistory& history)
{
    QSettings store = OpenUserStore();
    store.beginGroup(kLibraryGroup);
    const QStringList favourites = store.value(QStringLiteral("Favourites")).toStringList();
    history.Favourites = QSet<QString>(favourites.begin(), favourites.end());
    bool ok = false;
    const int sort = store.value(QStringLiteral("Sort")).toInt(&ok);
    // The range check guards the cast: a missing key, text that is no number, or a stored 7 all
    // give Title.
    history.Sort = ok && sort >= 0 && sort <= 3 ? static_cast<GameSort>(sort) : GameSort::Title;
    history.FavouritesOnly = store.value(QStringLiteral("FavouritesOnly")).toBool();
    store.endGroup();

    // Emptied first, so a second load leaves no game that the store no longer lists.
    history.LastPlayed.clear();
    store.beginGroup(kLastPlayedGroup);
    for (const QString& rom : store.childKeys()) {
        const QDateTime when = QDateTime::fromString(store.value(rom).toString(), Qt::ISODate);
        if (when.isValid())
            history.LastPlayed.insert(rom, when);
    }
    store.endGroup();
}

void StoreLibraryChoices(const PlayHistory& history)
{
    QStringList favourites(history.Favourites.begin(), history.Favourites.end());
    favourites.sort(); // a stable file, whatever the set's order
    QSettings store = OpenUserStore();
    store.beginGroup(kLibraryGroup);
    store.setValue(QStringLiteral("Favourites"), favourites);
    store.setValue(QStringLiteral("Sort"), static_cast<int>(history.Sort));
    store.setValue(QStringLiteral("FavouritesOnly"), history.FavouritesOnly);
    store.endGroup();
    store.sync();
}

bool RecordRun(AppState& state, const QString& romName, const QDateTime& start, const QDateTime& end)
{
    if (!RecordGameRun(state, romName, start, end))
        return false;
    // Reached only for a counted run, so one of 20 seconds leaves the earlier last play in place.
    state.History.LastPlayed.insert(romName, start);
    QSettings store = OpenUserStore();
    store.beginGroup(kLastPlayedGroup);
    // UTC text carries its zone, so it reads back as the same moment after a time zone change.
    store.setValue(romName, start.toUTC().toString(Qt::ISODate));
    store.endGroup();
    store.sync();
    return true;
}

} // namespace qvx
