#pragma once

#include <QString>

namespace qvx {

// Real path of the emulator in the program folder: Quorvantix.exe in any letter case, or on
// other platforms than Windows also Quorvantix without extension. Empty when there is none.
QString FindEmulator(const QString& programFolder);

} // namespace qvx
