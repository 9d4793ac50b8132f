#include "app/core/MainWindowOps.h"

#include "platform/core/FileLookup.h"
#include "text/core/MessageCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvx {

void CreateFolders(const AppState& state)
{
    static const char* const kFolders[4][2] = {
        {"roms", "ROMs"}, {"snaps", "Snaps"}, {"icons", "Icons"}, {"config", "Config"}};
    QDir program(state.ProgramFolder);
    // One read of the program folder answers all four, whatever their letter case.
    const FolderListing listing(state.ProgramFolder);
    for (const auto& folder : kFolders) {
        if (!listing.findFolder(QLatin1String(folder[0])).isEmpty())
            continue;
        if (!program.mkdir(QLatin1String(folder[1])))
            return;
    }
}

void ClearNvramFiles(const AppState& state)
{
    const QString folder = FindFolderNoCase(state.Path(QStringLiteral("NVRAM")));
    // Files in a folder the NVRAM link points to are not the emulator's to lose: only a link
    // itself is ever deleted.
    if (folder.isEmpty() || QFileInfo(folder).isSymLink())
        return;
    for (const QString& file : FolderListing(folder).filesWithSuffix(QStringLiteral(".nv")))
        if (!QFile::remove(file))
            return;
}

QString MainWindowTitle(const AppState& state)
{
    return QStringLiteral("Quorvantix UI\u00AE  (Quorvantix ") + state.EmulatorVersion +
           LocalText(state.Language, msg::DetectedSuffix);
}

QString GameCountText(quint8 language, int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral(" 1") + LocalText(language, msg::GameListed);
    return QLatin1Char(' ') + QString::number(count) + LocalText(language, msg::GamesListed);
}

QString VersionLine(quint8 language, int major, int minor, int revision)
{
    return QStringLiteral("v%1.%2 (%3 %4)")
        .arg(major)
        .arg(minor)
        .arg(LocalText(language, msg::BuildWord))
        .arg(revision, 3, 10, QLatin1Char('0'));
}

} // namespace qvx
