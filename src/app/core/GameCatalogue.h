#pragma once

#include "model/AppState.h"
#include "model/GameFiles.h"
#include "platform/core/FileLookup.h"
#include "platform/core/OutputCapture.h"

#include <QString>
#include <QStringList>

namespace qvx {

// No working emulator takes this long to print its catalogue.
constexpr int kCatalogueTimeLimitMs = 30000;
// Far more than any catalogue of 254 games; the output beyond it is left unread.
constexpr qsizetype kMaxCatalogueBytes = 64 * 1024 * 1024;
// Titles are cut to this many characters (at a character boundary): a longer one is no title.
constexpr qsizetype kMaxTitleLength = 1000;

// CaptureOutput's bytes, each line decoded on its own; empty when the program could not be
// started or did not end in time.
QString ShellExecuteCapture(const QString& program, const QStringList& arguments,
                            const QString& workingFolder, int timeLimitMs = kCatalogueTimeLimitMs);

enum class CatalogueLine { Ignored, Banner, Divider, Game };

// Takes one output line apart into state (version, table start, one more game).
CatalogueLine ParseCatalogueLine(AppState& state, const QString& line);

struct CatalogueParse {
    bool usable = false;     // the output held at least one line end
    bool bannerSeen = false; // a banner line set EmulatorVersion
};

// Reads the whole catalogue output into state; nothing is read from unusable output.
CatalogueParse ParseCatalogueText(AppState& state, const QString& text);
// The same from the output's bytes, each line decoded on its own (UTF-8 when it is valid UTF-8,
// else Windows-1252), so one stray byte does not change how every other line reads.
CatalogueParse ParseCatalogueOutput(AppState& state, const QByteArray& bytes);

enum class CatalogueOutcome { Read, EmulatorMissing, UnusableOutput, NoAnswer };

struct CatalogueResult {
    CatalogueOutcome outcome = CatalogueOutcome::Read;
    bool bannerSeen = false;
};

// Runs the emulator with -print-games in the program folder, reads its catalogue into state and
// deletes the error.log the run may have left. An emulator that has not ended within timeLimitMs
// is ended, and nothing is read (NoAnswer).
CatalogueResult RunGameCatalogue(AppState& state, int timeLimitMs = kCatalogueTimeLimitMs);

// The same in two steps, so that the emulator's run can overlap other work: the run itself, which
// touches no state (it may run on a worker thread), and the reading of its output into state.
struct CatalogueRun {
    bool emulatorFound = false;
    CapturedOutput output;
};
CatalogueRun RunCatalogueProgram(const QString& programFolder, int timeLimitMs = kCatalogueTimeLimitMs);
CatalogueResult ReadGameCatalogue(AppState& state, const CatalogueRun& run);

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
