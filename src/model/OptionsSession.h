#pragma once

#include "model/AppState.h"

#include <bitset>

namespace qvx {

// One opening of the options dialog: its target and the values it works on. The dialog creates it
// when it opens and hands it to its pages and child dialogs; it ends with the dialog, so no value
// outlives the opening it belongs to.
struct OptionsSession {
    quint8 Target = kGlobalTarget;                    // a game's index in GameList, or the global settings
    std::array<QString, kEntryCount> WorkingValues;   // inherited values; the inputs as the grid shows them
    std::array<QString, kGeneralCount> PendingValues; // the general settings as Save will store them
    std::bitset<kGeneralCount> Shown; // settings a control showed as they are: Save takes their values
};

} // namespace qvx
