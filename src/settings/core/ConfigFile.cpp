#include "settings/core/ConfigFile.h"

#include "platform/core/FileLookup.h"
#include "settings/core/SettingsOps.h"

namespace qvx {

QString ConfigFilePath(const AppState& state)
{
    QString path = state.Path(QStringLiteral("Config/Quorvantix.ini"));
    const QString real = FindFileNoCase(path);
    return real.isEmpty() ? path : real;
}

bool ReadTextFileLines(const QString&, QString&)
{
    return false;  // placeholder
}

QString ParseSettingValue(const QString&)
{
    return {};  // placeholder
}

ConfigParseOutcome ParseConfigText(AppState&, const QString&, const ConfigReaderHooks&)
{
    return {};  // placeholder
}

void LoadConfigFile(AppState& state, const ConfigReaderHooks&)
{
    QString path = ConfigFilePath(state);
    if (!FileExists(path))
        RestoreDefaultInputs(state);
}

QString BuildConfigText(const AppState&)
{
    return {};  // placeholder
}

bool WriteConfigFile(const AppState&)
{
    return false;  // placeholder
}

} // namespace qvx
