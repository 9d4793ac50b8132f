#pragma once

#include "app/core/GameCatalogue.h"

#include <QString>
#include <QStringList>

namespace qvx {

enum class CommandLineAction { Run, ShowHelp, ShowVersion, Refuse, Play, List };

// What the launcher was asked to do. Read before any window exists, so that --help and --version
// work without a display.
struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    QString folder; // Run: the program folder given with --folder, absolute; empty: the executable's own
    QString text;   // ShowHelp, ShowVersion: what to print; Refuse: the one-line reason
    QString rom;    // Play: the ROM set to start (Play and List take --folder as Run does)
};

// The exit status of a refused command line, as for any wrong use of a command.
constexpr int kUsageExitStatus = 2;

// arguments as the program received them, its own name first.
CommandLine ReadCommandLine(const QStringList& arguments);

// "Quorvantix UI 0.9.151"
QString VersionText();

// The exit status of a start that ended on a fatal condition (no emulator, no usable catalogue).
constexpr int kStartFailedExitStatus = 1;

// The one line for standard error when the start ends on outcome; names the folder searched.
QString StartFailureText(CatalogueOutcome outcome, const QString& programFolder);

} // namespace qvx
