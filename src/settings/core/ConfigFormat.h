#pragma once

#include "model/AppState.h"

#include <QByteArray>
#include <optional>

// The configuration file's format, in memory: taking a text apart into the state and building the
// text from it. No file is read or written here.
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

// Takes the whole file apart into state (settings, sections, folders, play log, preferences).
ConfigParseOutcome ParseConfigText(AppState& state, const QString& text);

// Only the folder lines of a whole file's text (CR LF line ends) into state's RomPaths, SnapPaths
// and IconPaths.
void ParseFolderSlots(AppState& state, const QString& text);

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

// The exact text that WriteConfigFile writes, and its UTF-8 bytes.
QString BuildConfigText(const AppState& state);
QByteArray BuildConfigBytes(const AppState& state);

// The ";GameTimeLog=" line as the writer writes it, without its line end; empty when no record
// can be written.
QByteArray PlayLogLine(const AppState& state);
// bytes (a whole file) with its play-log line replaced by line, or line added where the writer
// puts it when there is none; every other byte stays as it is.
QByteArray WithPlayLogLine(const QByteArray& bytes, const QByteArray& line);

} // namespace qvx
