/*
 * Reads the program folder once and tries the .exe name first, so that one wins where both files
 * exist.
 */
#include "platform/core/Emulator.h"

#include "platform/core/FileLookup.h"

namespace qvx {

QString FindEmulator(const QString& programFolder)
{
    const FolderListing listing(programFolder);
    QString found = listing.findFile(QStringLiteral("Quorvantix.exe"));
#ifndef Q_OS_WIN
    if (found.isEmpty())
        found = listing.findFile(QStringLiteral("Quorvantix"));
#endif
    return found;
}

} // namespace qvx
