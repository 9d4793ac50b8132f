/*
 * Writes the launcher's preferences, folders and play log to one per-user store, and keeps the
 * window geometry there too. A finished run goes through RecordGameRun, which updates the log in
 * the AppState and then saves the whole set of preferences through SavePreferences. Counts and
 * times stay text in the log and become numbers only while they are added up.
 */
#include "settings/core/Preferences.h"

#include <QSettings>
#include <limits>

namespace qvx {

namespace {

constexpr qint64 kIntMax = std::numeric_limits<qint32>::max();
constexpr qint64 kIntMin = std::numeric_limits<qint32>::min();

// A hand-edited count or time that is not a number counts as 0.
qint64 LogNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Text beyond 64 bits fails to parse and gives 0, while a readable number beyond 32 bits is
    // cut to the nearest limit.
    return ok ? qBound(kIntMin, n, kIntMax) : 0;
}

// Sums are 32-bit signed numbers that stop at their largest value instead of wrapping.
QString AddClamped(const QString& text, qint64 amount)
{
    // The sum is made in 64 bits and cut afterwards: "2147483640" plus 25 gives "2147483647".
    return QString::number(qBound(kIntMin, LogNumber(text) + amount, kIntMax));
}

const QString& GeometryKey()
{
    static const QString key = QStringLiteral("MainWindow/Geometry");
    return key;
}

} // namespace

void SavePreferences(const AppState& state)
{
    const QString app = QStringLiteral("Quorvantix UI");
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, app, app);

    store.beginGroup(QStringLiteral("General"));
    store.setValue(QStringLiteral("GameListPref"), QString::number(state.GameListPref));
    store.setValue(QStringLiteral("Language"), QString::number(state.Language));
    store.endGroup();

    store.beginGroup(QStringLiteral("Path"));
    // Slots below kFirstUserSlot are not stored. The key joins number and list, so slot 2 would
    // use "2ROMS".
    for (int n = kFirstUserSlot; n < kFolderSlots; ++n) {
        store.setValue(QString::number(n) + QStringLiteral("ROMS"), state.RomPaths[n]);
        store.setValue(QString::number(n) + QStringLiteral("SNAP"), state.SnapPaths[n]);
        store.setValue(QString::number(n) + QStringLiteral("ICON"), state.IconPaths[n]);
    }
    store.endGroup();

    store.beginGroup(QStringLiteral("GameTimeLog"));
    for (const PlayLogEntry& entry : state.PlayLog) {
        // The log is filled from the front, so the first empty name ends it.
        if (entry.Game.isEmpty())
            break;
        // Count and seconds share one value: 3 plays of 450 seconds in total are stored as
        // "3,450".
        store.setValue(entry.Game, entry.Count + QLatin1Char(',') + entry.Seconds);
    }
    store.endGroup();
    store.sync();
}

void RecordGameRun(AppState& state, const QString& romName, const QDateTime& start)
{
    RecordGameRun(state, romName, start, state.Now());
}

bool RecordGameRun(AppState& state, const QString& romName, const QDateTime& start, const QDateTime& end)
{
    const qint64 seconds = start.secsTo(end);
    // Exactly 20 seconds does not count, nor does an end before the start, which gives a negative
    // number.
    if (seconds <= 20)
        return false;

    int slot = 0;
    bool found = false;
    // The loop goes on after a match, so slot ends at the first free place or at kPlayLogSlots;
    // found is what prevents a second entry for the same game.
    for (; slot < kPlayLogSlots && !state.PlayLog[slot].Game.isEmpty(); ++slot) {
        PlayLogEntry& entry = state.PlayLog[slot];
        if (entry.Game == romName) {
            entry.Count = AddClamped(entry.Count, 1);
            entry.Seconds = AddClamped(entry.Seconds, seconds);
            found = true;
        }
    }
    // With all slots taken by other games there is no room: the run is not recorded.
    if (!found && slot < kPlayLogSlots)
        state.PlayLog[slot] =
            PlayLogEntry{romName, QStringLiteral("1"), QString::number(qMin(seconds, kIntMax))};
    // Also reached when the log was full, so the answer true means the run was long enough, not
    // that it has an entry.
    SavePreferences(state);
    return true;
}

void SaveWindowGeometry(const QByteArray& geometry)
{
    const QString app = QStringLiteral("Quorvantix UI");
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, app, app);
    // No sync is needed here, because QSettings writes pending changes when it is destroyed.
    store.setValue(GeometryKey(), geometry);
}

QByteArray LoadWindowGeometry()
{
    const QString app = QStringLiteral("Quorvantix UI");
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, app, app);
    return store.value(GeometryKey()).toByteArray();
}

} // namespace qvx
