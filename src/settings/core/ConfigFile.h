#pragma once

#include "app/core/AppState.h"

#include <functional>

namespace qvx {

// What the reader does to the main window while it reads (list filter button, language menu).
struct ConfigReaderHooks {
    std::function<void(int)> selectGameListOption; // optGames index 0 or 1, while GameListPref is 9
    std::function<void(int)> checkLanguageEntry;   // mLang entry 0..2 to check, -1 for none
};

struct ConfigParseOutcome {
    bool markerFound = false; // the file carries "Quorvantix UI®"
    bool failed = false;      // reading stopped at a failure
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
// another launcher key.
bool FolderEntryCanBeStored(const QString& folder, int list);
// A game name that the ";GameTimeLog=" line can carry: not empty, no "*" or "," (the record
// separators), no line break, nothing that makes the line read as another launcher key.
bool PlayLogNameCanBeStored(const QString& game);

// Takes the whole file apart into state (settings, sections, folders, play log, preferences).
ConfigParseOutcome ParseConfigText(AppState& state, const QString& text, const ConfigReaderHooks& hooks = {});

// Start-up's reading step: reads and parses the file, copies a foreign or failed file to the
// backup name; with no file, gives the global section the default inputs.
void LoadConfigFile(AppState& state, const ConfigReaderHooks& hooks = {});

// The exact text that WriteConfigFile writes.
QString BuildConfigText(const AppState& state);

// Replaces the configuration file atomically; false (and the old file whole) on any failure.
bool WriteConfigFile(const AppState& state);

// Test seam: with bytes >= 0 every file write of this module stops after that many bytes and
// fails as a full disk would; -1 restores normal writing.
void FailConfigWritesAfter(qint64 bytes);

} // namespace qvx
