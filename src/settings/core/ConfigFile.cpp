#include "settings/core/ConfigFile.h"

#include "platform/core/FileLookup.h"
#include "platform/core/SafeFile.h"
#include "platform/core/TextLines.h"
#include "settings/core/SettingsOps.h"

namespace qvx {

QString ConfigFolderPath(const AppState& state)
{
    return FindFolderNoCase(state.Path(QStringLiteral("Config")));
}

namespace {

// The file at path as it is found (letter case ignored), else path itself.
QString FoundOrGiven(const QString& path)
{
    const QString real = FindFileNoCase(path);
    return real.isEmpty() ? path : real;
}

// The configuration file in the real Config folder, found in any letter case.
QString ConfigFileIn(const QString& folder)
{
    return FoundOrGiven(folder + QStringLiteral("/Quorvantix.ini"));
}

} // namespace

QString ConfigFilePath(const AppState& state)
{
    const QString folder = ConfigFolderPath(state);
    if (folder.isEmpty())
        return state.Path(QStringLiteral("Config/Quorvantix.ini"));
    return ConfigFileIn(folder);
}

QString ConfigBackupPath(const AppState& state)
{
    const QString folder = ConfigFolderPath(state);
    return FoundOrGiven((folder.isEmpty() ? state.Path(QStringLiteral("Config")) : folder) +
                        QStringLiteral("/Quorvantix.ini.bak"));
}

bool ReadTextFileLines(const QString& path, QString& text)
{
    QByteArray bytes;
    if (ReadRegularFile(path, bytes) != FileRead::Read)
        return false;
    text = JoinLines(bytes);
    return true;
}

void ReadFolderSlots(AppState& state)
{
    // As the reader: a name that is no regular file (a FIFO could block) is no configuration file.
    QString path = ConfigFilePath(state);
    QString text;
    if (!FileExists(path) || !ReadTextFileLines(path, text))
        return;
    ParseFolderSlots(state, text);
}

StartupChoices LoadConfigFile(AppState& state)
{
    state.ConfigStamp = {};
    state.ConfigBackupMissing = false;
    QByteArray bytes;
    // A FIFO, socket, device or folder in the file's place is never opened: it counts as missing.
    switch (ReadRegularFile(ConfigFilePath(state), bytes, &state.ConfigStamp)) {
    case FileRead::Missing:
        RestoreDefaultInputs(state);
        return {};
    case FileRead::Failed:
        return {}; // an unreadable file must not replace a good backup with nothing
    case FileRead::Read:
        break;
    }
    const ConfigParseOutcome outcome = ParseConfigText(state, JoinLines(bytes));
    // A file this launcher did not write, or could not read to its end, is kept before it is
    // replaced: as a new regular file, never through a link left at the backup's name.
    if (!outcome.markerFound || outcome.failed)
        state.ConfigBackupMissing =
            ReplaceFile(ConfigBackupPath(state), bytes, LinkRule::ReplaceLink) != FileWrite::Written;
    return outcome.startup;
}

StartupChoices ReloadConfigFile(AppState& state)
{
    state.Settings.Reset();
    LoadBuiltInDefaults(state);
    for (FolderSlots* folderSlots : {&state.RomPaths, &state.SnapPaths, &state.IconPaths})
        for (int k = 1; k < kFolderSlots; ++k)
            (*folderSlots)[k].clear();
    state.PlayLog = {};
    state.Language = 0;
    state.GameListPref = 0;
    StartupChoices choices = LoadConfigFile(state);
    // The main window shows the filter and language in force, read or not.
    if (!choices.gameListPref)
        choices.gameListPref = state.GameListPref;
    choices.languageRead = true;
    return choices;
}

bool WriteConfigFile(AppState& state, FileWrite* result)
{
    const QByteArray bytes = BuildConfigBytes(state);
    // Nearly always the file is a regular file under the name the launcher gives it, which the
    // look-ups below would find as it is: it is replaced without them.
    std::optional<FileWrite> outcome =
        ReplaceRegularFile(state.Path(QStringLiteral("Config/Quorvantix.ini")), bytes, &state.ConfigStamp);
    if (!outcome) {
        outcome = FileWrite::Failed;
        // The folder is not created here: a missing Config folder is a failure the caller survives.
        const QString folder = ConfigFolderPath(state);
        if (!folder.isEmpty())
            outcome = ReplaceFile(ConfigFileIn(folder), bytes, LinkRule::FollowUserLink, &state.ConfigStamp);
    }
    if (result)
        *result = *outcome;
    return *outcome == FileWrite::Written;
}

bool ConfigFileChangedOnDisk(const AppState& state)
{
    return CurrentFileStamp(ConfigFilePath(state)) != state.ConfigStamp;
}

bool RetryConfigBackup(AppState& state)
{
    if (!state.ConfigBackupMissing)
        return true;
    QByteArray bytes;
    FileStamp stamp;
    // Only the file as it was read is the one the backup must keep.
    if (ReadRegularFile(ConfigFilePath(state), bytes, &stamp) != FileRead::Read || stamp != state.ConfigStamp)
        return false;
    state.ConfigBackupMissing =
        ReplaceFile(ConfigBackupPath(state), bytes, LinkRule::ReplaceLink) != FileWrite::Written;
    return !state.ConfigBackupMissing;
}

FileWrite StorePlayLogInConfigFile(AppState& state)
{
    const QString path = ConfigFilePath(state);
    QByteArray bytes;
    FileStamp before;
    switch (ReadRegularFile(path, bytes, &before)) {
    case FileRead::Missing: {
        FileWrite result = FileWrite::Failed;
        WriteConfigFile(state, &result);
        return result;
    }
    case FileRead::Failed:
        return FileWrite::Failed;
    case FileRead::Read:
        break;
    }
    const QByteArray updated = WithPlayLogLine(bytes, PlayLogLine(state));
    if (updated == bytes)
        return FileWrite::Written;
    FileStamp after;
    const FileWrite result = ReplaceFile(path, updated, LinkRule::FollowUserLink, &after);
    // A change someone else made since the last read stays noticed by the next Save.
    if (result == FileWrite::Written && before == state.ConfigStamp)
        state.ConfigStamp = after;
    return result;
}

} // namespace qvx
