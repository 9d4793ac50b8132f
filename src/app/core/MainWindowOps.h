#pragma once

#include "model/AppState.h"

#include <QString>

namespace qvx {

// Makes sure ROMs, Snaps, Icons and Config exist (found in any letter case); stops at the first
// folder that cannot be created.
void CreateFolders(const AppState& state);

// Deletes NVRAM/*.nv (folder and suffix in any letter case); stops quietly at the first failure.
// A .nv link is deleted itself, never what it points to; an NVRAM folder that is a link is left alone.
void ClearNvramFiles(const AppState& state);

// "Quorvantix UI®  (Quorvantix " + version + " detected)" in the current language.
QString MainWindowTitle(const AppState& state);

// The count line under the game list; empty for no game.
QString GameCountText(quint8 language, int count);

// "v0.9 (build 151)": the revision with at least three digits.
QString VersionLine(quint8 language, int major, int minor, int revision);

} // namespace qvx
