#pragma once

#include "model/PlayHistory.h"
#include "model/SettingsTable.h"
#include "platform/core/SafeFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace qvx {

constexpr int kMaxGames = 254;
constexpr quint8 kGlobalTarget = 254;
// Folder slots of the ROM, snapshot and icon folders: slot 0 is the program folder's own, slots 1..3
// the folders the user lists, and reading the configuration file may fill slot 4 as well.
constexpr int kFolderSlots = 5;
constexpr int kOwnFolderSlot = 0;
constexpr int kFirstUserSlot = 1;
constexpr int kLastListedSlot = 3; // the options dialog and the configuration file hold slots 1..3
constexpr int kSearchedSlots = 4;  // scans and lookups go through slots 0..3, up to the first empty one
constexpr int kPlayLogSlots = 41;
constexpr int kResolutionCount = 21; // entries 0..19 offered, entry 20 stays 0 by 0

struct GameEntry {
    QString Title;
    QString RomName;
    bool Available = false;
    quint8 FolderIndex = 0;
};

struct PlayLogEntry {
    QString Game;
    QString Count;
    QString Seconds;
};

struct Resolution {
    quint16 Width = 0;
    quint16 Height = 0;
};

struct LaunchData {
    QString CommandLine; // as the emulator's command line reads, for display and tests
    QString RomName;
    QString Program; // what is really started: program path and argument list
    QStringList Arguments;
};

using FolderSlots = std::array<QString, kFolderSlots>;

// The launcher's shared state: created once at start-up and handed to every window.
struct AppState {
    QString ProgramFolder; // the folder that holds the launcher and the emulator

    QVector<GameEntry> GameList;
    QString EmulatorVersion;
    bool GameTableStarted = false;

    SettingsTable Settings;
    FolderSlots RomPaths;
    FolderSlots SnapPaths;
    FolderSlots IconPaths;

    quint8 GameListPref = 0; // 0 all games, 1 only available
    quint8 Language = 0;     // 0 English, 1 Spanish, 2 Portuguese

    std::array<Resolution, kResolutionCount> ResolutionTable;
    std::array<PlayLogEntry, kPlayLogSlots> PlayLog;

    // The configuration file as this launcher last read or wrote it: a Save checks that no one
    // else has changed it since.
    FileStamp ConfigStamp;
    // A foreign file was read but its backup copy could not be made.
    bool ConfigBackupMissing = false;

    PlayHistory History; // favourites, last plays and list choices of the per-user store

    // The clock of play times and the gaming window; tests replace it.
    std::function<QDateTime()> Clock;
    QDateTime Now() const { return Clock ? Clock() : QDateTime::currentDateTime(); }

    QString Path(const QString& tail) const; // ProgramFolder + "/" + tail
    // A folder list entry as the launcher and the emulator use it: an absolute entry as it is, a
    // relative one below the program folder (not the launcher's current folder), so the scan, the
    // pictures and the launch all mean the same folder. Empty stays empty.
    QString Folder(const QString& entry) const;
    FolderSlots Folders(const FolderSlots& entries) const;
};

// The resolutions offered by the options dialog.
void FillResolutionTable(AppState& state);

} // namespace qvx
