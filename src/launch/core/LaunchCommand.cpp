#include "launch/core/LaunchCommand.h"

#include "model/GameFiles.h"
#include "platform/core/Emulator.h"
#include "platform/core/FileLookup.h"

#include <QFileInfo>

namespace qvx {

namespace {

// The input-system option for an input method; DirectInput (and any unknown value) has none.
QString InputSystemOption(quint8 inputMethod)
{
    switch (inputMethod) {
    case 1:
        return QStringLiteral("-input-system=xinput");
    case 2:
        return QStringLiteral("-input-system=rawinput");
    default:
        return {};
    }
}

} // namespace

LaunchData BuildLaunchInfo(const AppState& state, int game)
{
    LaunchData info;
    if (game < 0 || game >= state.GameList.size())
        return info;
    const GameEntry& entry = state.GameList[game];
    const QString folder = entry.FolderIndex < kFolderSlots ? state.RomPaths[entry.FolderIndex] : QString();
    const QString archive = RomArchivePath(folder, entry.RomName);
    const QString option = InputSystemOption(state.Settings[1].InputMethod);

    info.CommandLine = QStringLiteral("Quorvantix \"") + archive + QLatin1Char('"');
    if (!option.isEmpty())
        info.CommandLine += QLatin1Char(' ') + option;
    info.RomName = entry.RomName;

    info.Program = FindEmulator(state.ProgramFolder);
    // The emulator gets the archive's absolute path: a relative folder entry means the folder below
    // the program folder, and a path beginning with "-" could read as an option.
    QString lookup = RomArchivePath(state.Folder(folder), entry.RomName);
    lookup.replace(QStringLiteral("//"), QStringLiteral("/"));
    const QString real = FindFileNoCase(lookup);
    info.Arguments << QFileInfo(real.isEmpty() ? lookup : real).absoluteFilePath();
    if (!option.isEmpty())
        info.Arguments << option;
    return info;
}

} // namespace qvx
