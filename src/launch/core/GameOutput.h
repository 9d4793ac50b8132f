#pragma once

#include <QString>

namespace qvx {

// The log of what the emulator printed on standard output and standard error during the last game
// run: quorvantix-ui/last-game.log in the XDG state folder ($XDG_STATE_HOME when that is absolute,
// else ~/.local/state).
QString LastGameLogPath();

// Makes the log's folder and answers where the next game run's output goes: the log, or the null
// device when the log cannot be a plain file of ours (its folder cannot be made, or something
// other than a regular file, such as a link or a FIFO, lies in its place).
QString PrepareLastGameLog();

} // namespace qvx
