#pragma once

#include "model/AppState.h"

#include <optional>

namespace qvx {

// The main window's start-up choices the file made; the window shows them once reading is done.
struct StartupChoices {
    std::optional<quint8> gameListPref; // 0 all games, 1 only available: the list filter to select
    bool languageRead = false;          // the file set Language: the Language menu shows it
};

struct ConfigParseOutcome {
    bool markerFound = false; // the file carries "Quorvantix UI®"
    bool failed = false;      // reading stopped at a failure
    StartupChoices startup;   // what the lines read before any failure chose
};

// Path of Config/Quorvantix.ini as it is found (letter case ignored), or the path to create.
QString ConfigFilePath(const AppState& state);
// The real Config folder (letter case ignored), empty when there is none.
QString ConfigFolderPath(const AppState& state);
// Path of Config/Quorvantix.ini.bak beside the configuration file.
QString ConfigBackupPath(const AppState& state);

// Reads a text file as UTF-8 (Windows-1252 when it is not valid UTF-8) and joins its lines,
// each followed by CR LF; CR LF, LF and CR all end a line. false when it cannot be read.
bool ReadTextFileLines(const QString& path, QString& text);

// The value part of a setting line: the second of exactly two "="-parts, trimmed; else empty.
QString ParseSettingValue(const QString& line);

// What the file format can carry: a value written as "Name = value" reads back as exactly that
// value (a quoted value is read whole, whatever the quotes hold; line breaks are never carried).
// The empty value, which means "not set", always can.
bool ValueCanBeStored(const QString& value);
// A folder of list 0 (ROMs), 1 (snapshots) or 2 (icons) that its ";...paths=" line can carry:
// not empty, no "*" (the list separator), no line break, nothing that makes the line read as
// another launcher key. The writer leaves out any other (FolderEntryCanBeStored, for the dialog,
// asks the writer and the reader themselves).
bool FolderCanBeCarried(const QString& folder, int list);
// A game name that the ";GameTimeLog=" line can carry: not empty, no "*" or "," (the record
// separators), no line break, nothing that makes the line read as another launcher key.
bool PlayLogNameCanBeStored(const QString& game);

// Takes the whole file apart into state (settings, sections, folders, play log, preferences).
ConfigParseOutcome ParseConfigText(AppState& state, const QString& text);

// Start-up's reading step: reads and parses the file (only a regular file or a link to one;
// anything else counts as missing), copies a foreign or failed file to the backup name as a new
// regular file; with no file, gives the global section the default inputs. Notes the file's
// stamp, and whether a needed backup could not be made. Answers what the file chose for the main
// window (nothing when there is no file or it cannot be read).
StartupChoices LoadConfigFile(AppState& state);

// Empties the table, folders, play log and preferences, then reads the file again as at start-up;
// the choices name the list filter and language in force whether the file set them or not.
StartupChoices ReloadConfigFile(AppState& state);

// The exact text that WriteConfigFile writes.
QString BuildConfigText(const AppState& state);

// Replaces the configuration file atomically; false (and the old file whole) on any failure,
// whose kind goes to result. Notes the stamp of what it wrote.
bool WriteConfigFile(AppState& state, FileWrite* result = nullptr);

// The file on disk is no longer the one this launcher last read or wrote (another launcher or
// program changed it).
bool ConfigFileChangedOnDisk(const AppState& state);

// Makes the backup copy that start-up could not make, from the file as it was read; true when
// no backup is missing any longer.
bool RetryConfigBackup(AppState& state);

// After a recorded game run: the file on disk gets the play log. Only its ";GameTimeLog=" line
// changes (added where the writer puts it when there is none); every other byte stays as it is
// on disk now. With no file yet, the whole file is written.
FileWrite StorePlayLogInConfigFile(AppState& state);

} // namespace qvx
