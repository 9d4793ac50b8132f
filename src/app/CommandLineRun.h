#pragma once

#include "model/AppState.h"

#include <QString>

namespace qvx {

// --play: loads the library without the main window, starts romName with the gaming window and
// records the run. Answers the exit status: the emulator's exit code, 1 when it did not start or
// did not exit normally (or the emulator's catalogue failed), 2 for a ROM set that is unknown or
// not available. errorLine: the one line for standard error, empty when there is none.
int PlayFromCommandLine(AppState& state, const QString& romName, QString& errorLine);

// --list: the available games, one "ROMSET<TAB>Title" a line; writes nothing. Answers the exit status.
int ListFromCommandLine(AppState& state, QString& output, QString& errorLine);

} // namespace qvx
