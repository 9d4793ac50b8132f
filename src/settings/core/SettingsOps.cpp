/*
 * Sets up the settings table at start-up and works out which value of an option applies. Section 0
 * holds the defaults, section 1 overrides them, and sections from 2 on override both for the game
 * whose ROM name they bear. An empty value means that the section leaves the option to the ones
 * before it.
 */
#include "settings/core/SettingsOps.h"

namespace qvx {

void LoadBuiltInDefaults(AppState& state)
{
    SettingsSection& defaults = state.Settings[0];
    defaults.Name = QStringLiteral("Default");
    const auto& records = BuiltInDefaults();
    for (int i = 0; i < kEntryCount; ++i)
        defaults.Entries[i].Value = QString::fromLatin1(records[i].Value);
}

void PrepareStartupState(AppState& state, const QString& programFolder)
{
    state.ProgramFolder = programFolder;
    state.GameList.clear();
    state.GameTableStarted = false;
    state.EmulatorVersion.clear();
    state.Settings.Reset();
    state.RomPaths[kOwnFolderSlot] = state.Path(QStringLiteral("roms"));
    state.SnapPaths[kOwnFolderSlot] = state.Path(QStringLiteral("snaps"));
    state.IconPaths[kOwnFolderSlot] = state.Path(QStringLiteral("icons"));
    // Runs after the table reset, so the catalogue values are what section 0 holds afterwards.
    LoadBuiltInDefaults(state);
    FillResolutionTable(state);
}

qint16 FindSettingIndex(const AppState& state, const QString& name)
{
    return static_cast<qint16>(state.Settings.IndexOfName(name));
}

QString GetEffectiveValue(const AppState& state, OptionsSession& session, quint8 i)
{
    const SettingsTable& table = state.Settings;
    QString result;
    // Section 1 is looked at last and so wins: "50" in section 0 and "80" in section 1 give "80".
    for (int s = 0; s <= 1; ++s)
        if (!table[s].Entries[i].Value.isEmpty())
            result = table[s].Entries[i].Value;
    // Stored before any game section is consulted, so it keeps what the game would inherit.
    session.WorkingValues[i] = result;

    if (table.count() <= 2 || session.Target == kGlobalTarget)
        return result;
    if (session.Target >= state.GameList.size())
        return result;
    const QString& rom = state.GameList[session.Target].RomName;
    // With several sections of the same name, the last non-empty value wins.
    for (int s = 2; s < table.count(); ++s)
        if (table[s].Name == rom && !table[s].Entries[i].Value.isEmpty())
            result = table[s].Entries[i].Value;
    return result;
}

void RestoreDefaultInputs(AppState& state)
{
    for (int i = kFirstInput; i < kEntryCount; ++i)
        state.Settings[1].Entries[i].Value = state.Settings[0].Entries[i].Value;
}

} // namespace qvx
