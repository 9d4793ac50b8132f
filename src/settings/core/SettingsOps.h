#pragma once

#include "model/OptionsSession.h"

namespace qvx {

// The state start-up begins from, in programFolder: no games, the table back to sections 0 and 1
// with the built-in defaults, slot 0 of the ROM, snapshot and icon folders inside programFolder, and
// the resolutions offered. Preferences (language, list filter, other folders, play log) stay.
void PrepareStartupState(AppState& state, const QString& programFolder);

// Names section 0 "Default" and fills its 128 entries from the built-in catalogue.
void LoadBuiltInDefaults(AppState& state);

// Index of the section-0 entry of that name (letter case ignored), -1 when there is none.
qint16 FindSettingIndex(const AppState& state, const QString& name);

// The value in force for entry i under the session's target; leaves the inherited value in the
// session's WorkingValues[i].
QString GetEffectiveValue(const AppState& state, OptionsSession& session, quint8 i);

// Section 1 receives the built-in input assignments (entries 30..127).
void RestoreDefaultInputs(AppState& state);

} // namespace qvx
