#pragma once

#include <QString>

namespace qvx {

// Whether the configuration file carries a folder of the ROM (list 0), snapshot (1) or icon (2)
// list so that it reads back unchanged, as the only folder of its list and with every other line
// in place. "*" separates the folders of a line and a line break ends it: names holding them are
// not carried.
bool FolderEntryCanBeStored(const QString& folder, int list);

// Whether a shader file path, stored as the quoted value of a shader setting, reads back unchanged
// and is shown and saved again as the same path (a double quote inside would be lost on the way).
bool ShaderFileCanBeStored(const QString& path);

} // namespace qvx
