/*
 * Plays one game or lists the available ones without a main window; both paths load the library
 * first and turn a failed load into an error line and an exit status.
 */
#include "app/CommandLineRun.h"

#include "app/core/CommandLine.h"
#include "app/core/GameQuery.h"
#include "launch/GamingWindow.h"
#include "launch/core/LaunchCommand.h"
#include "platform/core/FileLookup.h"
#include "text/core/MessageCatalog.h"

#include <QImageReader>
#include <QPixmap>

namespace qvx {

int PlayFromCommandLine(AppState& state, const QString& romName, QString& errorLine)
{
    const CatalogueOutcome outcome = LoadGameLibrary(state, false);
    if (outcome != CatalogueOutcome::Read) {
        errorLine = StartFailureText(outcome, state.ProgramFolder);
        return kStartFailedExitStatus;
    }
    const int game = FindGameByRom(state, romName);
    // The negative index is tested first, so GameList is never indexed with it; the same test
    // picks the message below.
    if (game < 0 || !state.GameList[game].Available) {
        errorLine = QStringLiteral("QuorvantixUI: ") +
                    LocalText(state.Language, game < 0 ? msg::UnknownRomSet : msg::RomSetNotAvailable) +
                    romName;
        return kUsageExitStatus;
    }
    FolderListingCache icons{QString(kIconSuffix)};
    const QString iconPath = FindGameFile(state.IconPaths, romName, kIconSuffix, icons);
    // A missing icon file and one that cannot be decoded both give a null pixmap, and the game
    // still starts.
    const QPixmap icon = iconPath.isEmpty() ? QPixmap() : QPixmap::fromImage(QImageReader(iconPath).read());

    GamingWindow dialog(state, BuildLaunchInfo(state, game), state.GameList[game].Title, icon, nullptr);
    dialog.exec();
    const int exitCode = dialog.emulatorExitCode();
    // Negative codes become the start-failure status; 0 or 3, say, passes through unchanged.
    return exitCode < 0 ? kStartFailedExitStatus : exitCode;
}

int ListFromCommandLine(AppState& state, QString& output, QString& errorLine)
{
    const CatalogueOutcome outcome = LoadGameLibrary(state, true);
    if (outcome != CatalogueOutcome::Read) {
        errorLine = StartFailureText(outcome, state.ProgramFolder);
        return kStartFailedExitStatus;
    }
    output = AvailableGamesText(state);
    return 0;
}

} // namespace qvx
