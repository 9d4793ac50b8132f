#pragma once

#include "model/AppState.h"

namespace qvx {

// The emulator command line, program and arguments for game number game, from its ROM
// folder slot, its ROM set name and the global input method.
LaunchData BuildLaunchInfo(const AppState& state, int game);

} // namespace qvx
