#pragma once

#include <QString>

namespace qvx {

// Elapsed play time as hours (no leading zeros), ":", two-digit minutes, ":", two-digit seconds.
QString ElapsedText(qint64 seconds);

// The emulator's in-game keys: seven lines in language, joined by CR LF, no line end after the last.
QString InGameKeysText(quint8 language);

} // namespace qvx
