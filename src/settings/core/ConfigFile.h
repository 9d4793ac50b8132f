#pragma once

#include "settings/core/ConfigFormat.h"

// The configuration file on disk: where it is, reading it at start-up, its backup, replacing it.
namespace qvx {

// Path of Config/Quorvantix.ini as it is found (letter case ignored), or the path to create.
QString ConfigFilePath(const AppState& state);
// The real Config folder (letter case ignored), empty when there is none.
QString ConfigFolderPath(const AppState& state);
// Path of Config/Quorvantix.ini.bak beside the configuration file.
QString ConfigBackupPath(const AppState& state);

// Reads a text file as UTF-8 (Windows-1252 when it is not valid UTF-8) and joins its lines,
// each followed by CR LF; CR LF, LF and CR all end a line. false when it cannot be read.
bool ReadTextFileLines(const QString& path, QString& text);

// The extra folder slots of the configuration file into state's RomPaths, SnapPaths and IconPaths,
// and nothing else: for reading those folders early. Writes nothing.
void ReadFolderSlots(AppState& state);

// Start-up's reading step: reads and parses the file (only a regular file or a link to one;
// anything else counts as missing), copies a foreign or failed file to the backup name as a new
// regular file; with no file, gives the global section the default inputs. Notes the file's
// stamp, and whether a needed backup could not be made. Answers what the file chose for the main
// window (nothing when there is no file or it cannot be read).
StartupChoices LoadConfigFile(AppState& state);

// Empties the table, folders, play log and preferences, then reads the file again as at start-up;
// the choices name the list filter and language in force whether the file set them or not.
StartupChoices ReloadConfigFile(AppState& state);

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
