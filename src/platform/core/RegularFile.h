#pragma once

#include <QFile>
#include <QString>

namespace qvx {

// Opens path for reading when it is a regular file (or a link to one), without ever blocking:
// a FIFO, socket or device that took the file's place since it was looked up is not opened.
bool OpenRegularFile(QFile& file, const QString& path);

} // namespace qvx
