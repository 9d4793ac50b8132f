#include "app/core/StartupLoad.h"

#include "app/core/GameListFilter.h"
#include "app/core/MainWindowOps.h"
#include "settings/core/LibraryStore.h"
#include "settings/core/SettingsOps.h"

namespace qvx {

namespace {

EarlyListings ReadEarlyListings(const QString& programFolder)
{
    // Only reads: the folder slots as the configuration file holds them now, on a state of its own.
    AppState probe;
    probe.ProgramFolder = programFolder;
    probe.RomPaths[kOwnFolderSlot] = probe.Path(QStringLiteral("roms"));
    probe.SnapPaths[kOwnFolderSlot] = probe.Path(QStringLiteral("snaps"));
    probe.IconPaths[kOwnFolderSlot] = probe.Path(QStringLiteral("icons"));
    ReadFolderSlots(probe);
    EarlyListings early{FolderListingCache(kRomSuffix), FolderListingCache(kSnapshotSuffix),
                        FolderListingCache(kIconSuffix)};
    FolderListingCache::prefetch(
        {{&early.roms, SlotFolders(probe.Folders(probe.RomPaths), kRomSuffix)},
         {&early.snaps, SlotFolders(probe.Folders(probe.SnapPaths), kSnapshotSuffix)},
         {&early.icons, SlotFolders(probe.Folders(probe.IconPaths), kIconSuffix)}});
    return early;
}

// Only the catalogue's games are ever looked up (the catalogue is read once a run): the other
// files of a picture folder need take no memory.
void KeepOnlyGamePictures(const AppState& state, FolderListingCache& snaps, FolderListingCache& icons)
{
    QStringList snapshots, gameIcons;
    for (const GameEntry& game : state.GameList) {
        const QString name = game.RomName.mid(game.RomName.lastIndexOf(QLatin1Char('/')) + 1);
        snapshots << name + kSnapshotSuffix;
        gameIcons << name + kIconSuffix;
    }
    snaps.keepOnly(snapshots);
    icons.keepOnly(gameIcons);
}

// The game the list shows first: the list as the window fills it from the choices at start (the
// configuration file's filter, the stored favourites and sort, no search).
int FirstListedGame(const AppState& state, const StartupChoices& choices)
{
    ListChoice choice;
    choice.allGames = !(choices.gameListPref && *choices.gameListPref == 1);
    choice.favouritesOnly = state.History.FavouritesOnly;
    choice.sort = state.History.Sort;
    const QVector<int> listed = ListedGames(state, choice);
    return listed.isEmpty() ? -1 : listed.first();
}

// Its snapshot, the longest decode of the start, begun at once beside the rest; its icon.
void DecodeFirstPictures(const AppState& state, const StartupChoices& choices, QSize snapshotSize,
                         StartupLoad& load)
{
    const int game = FirstListedGame(state, choices);
    if (game < 0)
        return;
    const QString& rom = state.GameList[game].RomName;
    const QString snapshot = FindGameFile(state.Folders(state.SnapPaths), rom, kSnapshotSuffix, load.snaps);
    if (!snapshot.isEmpty()) {
        load.firstSnapshot = {snapshot, snapshotSize, FileStateOf(snapshot)};
        load.firstSnapshotImage =
            std::async(std::launch::async | std::launch::deferred, &DecodeSnapshot, snapshot, snapshotSize);
    }
    const QString icon = FindGameFile(state.Folders(state.IconPaths), rom, kIconSuffix, load.icons);
    const FileState iconFile = FileStateOf(icon);
    if (iconFile.regular) {
        load.firstIconPath = icon;
        load.firstIconFile = iconFile;
        load.firstIcon = DecodeIcon(icon);
    }
}

} // namespace

std::future<EarlyListings> BeginReadingFolders(const QString& programFolder)
{
    // Large folders take longer to read than the window takes to build: both at once.
    if (programFolder.isEmpty())
        return {};
    return std::async(std::launch::async | std::launch::deferred, &ReadEarlyListings, programFolder);
}

StartupLoad LoadAtStart(AppState from, int catalogueTimeLimitMs, std::future<EarlyListings> early,
                        QSize snapshotSize)
{
    StartupLoad load(std::move(from));
    AppState& state = load.state;
    // The emulator lists its games while the configuration is read: neither needs the other, and
    // its output is read in its turn, after the configuration.
    std::future<CatalogueRun> catalogue =
        std::async(std::launch::async | std::launch::deferred, &RunCatalogueProgram, state.ProgramFolder,
                   catalogueTimeLimitMs);
    PrepareStartupState(state, state.ProgramFolder);
    CreateFolders(state);
    load.choices = LoadConfigFile(state);
    LoadPlayHistory(state.History);
    // The ROM folders' listings go once the scan is done.
    FolderListingCache roms(kRomSuffix);
    {
        // The folders are read while the catalogue's output is read: neither needs the other.
        std::future<void> reading = std::async(
            std::launch::async | std::launch::deferred,
            [&load, &roms, &early, romFolders = SlotFolders(state.Folders(state.RomPaths), kRomSuffix),
             snaps = SlotFolders(state.Folders(state.SnapPaths), kSnapshotSuffix),
             icons = SlotFolders(state.Folders(state.IconPaths), kIconSuffix)] {
                if (early.valid()) {
                    EarlyListings read = early.get();
                    roms = std::move(read.roms);
                    load.snaps = std::move(read.snaps);
                    load.icons = std::move(read.icons);
                }
                // What changed since (or was read too close to a change) is read again.
                for (FolderListingCache* cache : {&roms, &load.snaps, &load.icons})
                    cache->dropChanged();
                FolderListingCache::prefetch(
                    {{&roms, romFolders}, {&load.snaps, snaps}, {&load.icons, icons}});
            });
        load.catalogue = ReadGameCatalogue(state, catalogue.get());
        reading.wait();
    }
    if (load.catalogue.outcome == CatalogueOutcome::Read) {
        KeepOnlyGamePictures(state, load.snaps, load.icons);
        load.romStamps = roms.readStamps();
        load.pictureStamps = load.snaps.readStamps();
        for (auto& stamps : load.icons.readStamps())
            load.pictureStamps.push_back(std::move(stamps));
        ScanRomFolders(state, roms);
        DecodeFirstPictures(state, load.choices, snapshotSize, load);
    }
    return load;
}

std::future<StartupLoad> BeginLoading(const AppState& state, int catalogueTimeLimitMs,
                                      std::future<EarlyListings> early, QSize snapshotSize)
{
    return std::async(std::launch::async | std::launch::deferred, &LoadAtStart, state, catalogueTimeLimitMs,
                      std::move(early), snapshotSize);
}

} // namespace qvx
