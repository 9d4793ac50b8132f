/*
 * Resolves folder entries against the program folder and fills the fixed resolution table.
 */
#include "model/AppState.h"

#include "platform/core/FileLookup.h"

#include <QDir>

namespace qvx {

QString AppState::Path(const QString& tail) const
{
    return JoinFolderAndFile(ProgramFolder, tail);
}

QString AppState::Folder(const QString& entry) const
{
    // An empty entry stays empty; joined, it would turn an unset slot into the program folder
    // itself.
    if (entry.isEmpty() || QDir::isAbsolutePath(entry))
        return entry;
    return Path(entry);
}

FolderSlots AppState::Folders(const FolderSlots& entries) const
{
    FolderSlots folders;
    // Slot numbers are kept, so an index into entries also fits the result.
    for (int i = 0; i < kFolderSlots; ++i)
        folders[i] = Folder(entries[i]);
    return folders;
}

void FillResolutionTable(AppState& state)
{
    static constexpr quint16 kPairs[20][2] = {
        {496, 384},   {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720}, {1280, 768},
        {1280, 800},  {1280, 960},  {1280, 1024}, {1360, 768},  {1366, 768},  {1600, 900}, {1600, 1024},
        {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {1920, 1440}, {2048, 1536}};
    for (int i = 0; i < 20; ++i)
        state.ResolutionTable[i] = {kPairs[i][0], kPairs[i][1]};
    // The table has one entry more than kPairs; this last one, index 20, is reset to its empty
    // value.
    state.ResolutionTable[20] = {};
}

} // namespace qvx
