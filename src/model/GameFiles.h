#pragma once

#include <QLatin1StringView>
#include <QString>

namespace qvx {

// The files of a game in its folders: the ROM archive, the snapshot and the icon are the ROM set
// name followed by these endings.
inline constexpr QLatin1StringView kRomSuffix{".zip"};
inline constexpr QLatin1StringView kSnapshotSuffix{".jpg"};
inline constexpr QLatin1StringView kIconSuffix{".ico"};

// The archive path of romName in folder, as the scan tests it and the launch hands it over. The
// folder is taken unchanged: one ending in a separator gives two in a row.
inline QString RomArchivePath(const QString& folder, const QString& romName)
{
    return folder + QLatin1Char('/') + romName + kRomSuffix;
}

} // namespace qvx
