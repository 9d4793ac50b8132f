#include "settings/core/StorableValues.h"

#include "model/AppState.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"

namespace qvx {

namespace {

// The file is read with CR LF, LF and CR all ending a line, so no value can hold one.
bool HoldsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A state with the defaults and nothing else, as the writer and the reader see it.
AppState EmptyState()
{
    AppState state;
    LoadBuiltInDefaults(state);
    return state;
}

// Writes state with the real writer and reads the text back with the real reader.
AppState ReadBack(const AppState& written, bool& failed)
{
    AppState read = EmptyState();
    failed = ParseConfigText(read, BuildConfigText(written)).failed;
    return read;
}

// Nothing moved: the same sections and global settings as a file written without the value.
bool SameSettings(const AppState& read)
{
    bool failed = false;
    const AppState plain = ReadBack(EmptyState(), failed);
    if (read.Settings.count() != plain.Settings.count() || read.Language != plain.Language ||
        read.GameListPref != plain.GameListPref ||
        read.Settings[1].InputMethod != plain.Settings[1].InputMethod ||
        read.PlayLog[0].Game != plain.PlayLog[0].Game)
        return false;
    for (int i = 0; i < kEntryCount; ++i)
        if (read.Settings[1].Entries[i].Value != plain.Settings[1].Entries[i].Value)
            return false;
    return true;
}

} // namespace

bool FolderEntryCanBeStored(const QString& folder, int list)
{
    if (folder.isEmpty() || HoldsLineBreak(folder) || list < 0 || list > 2)
        return false;
    AppState written = EmptyState();
    FolderSlots* lists[3] = {&written.RomPaths, &written.SnapPaths, &written.IconPaths};
    (*lists[list])[1] = folder;
    bool failed = false;
    const AppState read = ReadBack(written, failed);
    const FolderSlots* readLists[3] = {&read.RomPaths, &read.SnapPaths, &read.IconPaths};
    for (int k = 0; k < 3; ++k)
        if (*readLists[k] != *lists[k])
            return false;
    return !failed && SameSettings(read);
}

bool ShaderFileCanBeStored(const QString& path)
{
    if (path.isEmpty() || HoldsLineBreak(path) || path.contains(QLatin1Char('"')))
        return false;
    AppState written = EmptyState();
    const int shader = FindSettingIndex(written, QStringLiteral("FragmentShader"));
    const QString value = QLatin1Char('"') + path + QLatin1Char('"');
    written.Settings[1].Entries[shader].Value = value;
    bool failed = false;
    AppState read = ReadBack(written, failed);
    if (failed || read.Settings[1].Entries[shader].Value != value || read.RomPaths != written.RomPaths)
        return false;
    read.Settings[1].Entries[shader].Value.clear();
    return SameSettings(read);
}

} // namespace qvx
