#include "launch/core/LaunchCommand.h"

namespace qvx {

LaunchData BuildLaunchInfo(const AppState& state, int game)
{
    LaunchData info;  // placeholder until the launch lands
    if (game >= 0 && game < state.GameList.size())
        info.RomName = state.GameList[game].RomName;
    return info;
}

} // namespace qvx
