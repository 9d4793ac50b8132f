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

// Takes the whole file apart into state (settings, sections, folders, play log, preferences).
ConfigParseOutcome ParseConfigText(AppState& state, const QString& text);

// Start-up's reading step: reads and parses the file, copies a foreign or failed file to the
// backup name; with no file, gives the global section the default inputs. Answers what the file
// chose for the main window (nothing when there is no file or it cannot be read).
StartupChoices LoadConfigFile(AppState& state);

// The exact text that WriteConfigFile writes.
QString BuildConfigText(const AppState& state);

// Replaces the configuration file atomically; false (and the old file whole) on any failure.
bool WriteConfigFile(const AppState& state);

// Test seam: with bytes >= 0 every file write of this module stops after that many bytes and
// fails as a full disk would; -1 restores normal writing.
void FailConfigWritesAfter(qint64 bytes);

} // namespace qvx
