#pragma once

#include "StandinSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace qvx::standin {

// What a game run was asked to play.
struct GameRequest {
    QString RomPath;     // the ROM archive as given on the command line
    QString InputSystem; // DirectInput, XInput or Raw Input
};

// Reads the command line of a game run (arguments without the program name).
GameRequest ParseGameArguments(const QStringList& arguments);

// The whole standard output of a catalogue run, lines ended by CR LF.
QByteArray BuildCatalogueOutput(const StandinSettings& settings);

// The error log of a run: seven header lines, then the normal-end line or the ERROR lines.
QByteArray BuildErrorLog(const StandinSettings& settings, const GameRequest& request,
                         const QDateTime& started);

// Writes error.log into the working folder as the settings say (NO_LOG, ERROR_LOG_FILE, ERROR).
void LeaveErrorLog(const StandinSettings& settings, const GameRequest& request, const QDateTime& started);

// Appends the arguments and the working folder to the LOG_ARGS file, if one is set.
void LogArguments(const StandinSettings& settings, const QStringList& arguments);

// Title of the game whose ROM set name is the archive's base name, else the base name.
QString TitleForArchive(const StandinSettings& settings, const QString& romPath);

} // namespace qvx::standin
