#include "settings/core/Preferences.h"

namespace qvx {

void SavePreferences(const AppState&)
{
    // placeholder
}

void RecordGameRun(AppState&, const QString&, const QDateTime&)
{
    // placeholder
}

} // namespace qvx
