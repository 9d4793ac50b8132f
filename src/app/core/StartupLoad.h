#pragma once

#include "app/core/GameCatalogue.h"
#include "app/core/GamePictures.h"
#include "model/AppState.h"
#include "platform/core/FileLookup.h"
#include "settings/core/ConfigFile.h"

#include <future>
#include <vector>

namespace qvx {

// The folders that the configuration file names, read while the window is built; the start-up
// load keeps the listings of folders unchanged since (see FolderListingCache::dropChanged).
struct EarlyListings {
    FolderListingCache roms;
    FolderListingCache snaps;
    FolderListingCache icons;
};

// Begins those reads on a worker. Needs no Qt object: begun before the application object is
// made, the reads overlap its making too. An empty folder begins nothing (an invalid future).
std::future<EarlyListings> BeginReadingFolders(const QString& programFolder);

// All that start-up reads from disk and from the emulator before the window can show its list.
// Needs no window, so that it is made while the window is built.
struct StartupLoad {
    // The load works on the state it hands over: from is where it begins.
    explicit StartupLoad(AppState from) : state(std::move(from)) {}

    AppState state;         // the configuration, the catalogue and which games can be played
    StartupChoices choices; // the list filter and language the configuration file named
    CatalogueResult catalogue;
    // The picture folders' listings, keeping only the catalogue's files.
    FolderListingCache snaps{kSnapshotSuffix};
    FolderListingCache icons{kIconSuffix};
    // The stamps the listings were read with, so that a change made before the folders are
    // watched is still seen.
    std::vector<std::vector<FolderStamp>> romStamps;
    std::vector<std::vector<FolderStamp>> pictureStamps;
    // The pictures of the game the list shows first, as the window's choices at start list it: its
    // snapshot decoding on a worker at the size asked for, and its icon. Empty paths: none.
    SnapshotKey firstSnapshot;
    std::future<QImage> firstSnapshotImage;
    QString firstIconPath;
    FileState firstIconFile;
    QImage firstIcon;
};

// From state (its program folder and clock): runs the emulator's catalogue, makes the program's
// folders, reads the configuration file and the per-user history, then the catalogue's output and
// which games the ROM folders hold, and begins decoding the first game's snapshot at snapshotSize.
// early: the folder reads begun for that program folder (an invalid future: none). With a
// catalogue that could not be read, no folder is scanned.
StartupLoad LoadAtStart(AppState state, int catalogueTimeLimitMs, std::future<EarlyListings> early,
                        QSize snapshotSize);
// The same on a worker, from a copy of state as it is now.
std::future<StartupLoad> BeginLoading(const AppState& state, int catalogueTimeLimitMs,
                                      std::future<EarlyListings> early, QSize snapshotSize);

} // namespace qvx
