#pragma once

#include <QString>

namespace qvx {

// Object name of member index of a control group: "lstFolders" and 2 give "lstFolders2".
inline QString IndexedName(const char* name, int index)
{
    return QString::fromLatin1(name) + QString::number(index);
}

} // namespace qvx
