#pragma once

#include "model/AppState.h"

#include <QByteArray>

namespace qvx {

// Writes list filter, language, folders and play log to the per-user settings store
// (application "Quorvantix UI", groups "General", "Path", "GameTimeLog").
void SavePreferences(const AppState& state);

// Adds a game run that started at start and ends now (state.Now()) to the play log when it
// lasted more than 20 seconds, then stores the preferences.
void RecordGameRun(AppState& state, const QString& romName, const QDateTime& start);
// The same for a run that ended at end (a run found unfinished at start-up ends at its last known
// moment); answers whether it lasted long enough to count.
bool RecordGameRun(AppState& state, const QString& romName, const QDateTime& start, const QDateTime& end);

// The main window's size and position (as QWidget::saveGeometry gives them), in the same store
// under "MainWindow/Geometry"; empty when none is stored.
void SaveWindowGeometry(const QByteArray& geometry);
QByteArray LoadWindowGeometry();

} // namespace qvx
