#pragma once

#include "model/AppState.h"
#include "model/GameFiles.h"
#include "platform/core/FileLookup.h"

#include <QString>
#include <QStringList>

namespace qvx {

// Runs program with arguments in workingFolder and returns its whole standard output, decoded;
// standard error is discarded. Empty when the program cannot be started.
QString ShellExecuteCapture(const QString& program, const QStringList& arguments,
                            const QString& workingFolder);

enum class CatalogueLine { Ignored, Banner, Divider, Game };

// Takes one output line apart into state (version, table start, one more game).
CatalogueLine ParseCatalogueLine(AppState& state, const QString& line);

struct CatalogueParse {
    bool usable = false;     // the output held at least one line end
    bool bannerSeen = false; // a banner line set EmulatorVersion
};

// Reads the whole catalogue output into state; nothing is read from unusable output.
CatalogueParse ParseCatalogueText(AppState& state, const QString& text);

enum class CatalogueOutcome { Read, EmulatorMissing, UnusableOutput };

struct CatalogueResult {
    CatalogueOutcome outcome = CatalogueOutcome::Read;
    bool bannerSeen = false;
};

// Runs the emulator with -print-games in the program folder, reads its catalogue into state and
// deletes the error.log the run may have left.
CatalogueResult RunGameCatalogue(AppState& state);

// Sets Available and FolderIndex of every game from the ROM folder slots 0..3.
void ScanRomFolders(AppState& state);
// The same with listings already read into cache (see ReadRomFolders); others are read as needed.
void ScanRomFolders(AppState& state, FolderListingCache& cache);
// Reads the listings of the ROM folder slots 0..3 in use into cache, side by side.
void ReadRomFolders(const FolderSlots& romPaths, FolderListingCache& cache);

// The folders whose listings a look-up of files ending with extension reads in the folder slots
// 0..3, up to the first empty slot.
QStringList SlotFolders(const FolderSlots& folderSlots, const QString& extension);

// Real path of romName + extension in the first of the folder slots 0..3 that holds it; an empty slot
// ends the search. Empty when there is none.
QString FindGameFile(const FolderSlots& folderSlots, const QString& romName, const QString& extension,
                     FolderListingCache& cache);

// The two lines of the details panel: play count, then play time, for romName.
QString PlayStatsText(const AppState& state, const QString& romName);

} // namespace qvx
