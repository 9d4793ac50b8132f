#pragma once

#include "model/AppState.h"

#include <QByteArray>

namespace qvx {

// The emulator's report in the bytes of an error log: lines 0 to 6 are its header, every later
// line is kept followed by CR LF. Answers false when the kept text holds the normal-end marker;
// otherwise sets report to the kept text without leading and trailing blanks and answers true.
bool ParseErrorLog(const QByteArray& bytes, QString& report);

// Reads and deletes error.log in the program folder (any letter case). True when it reports an
// error; ErrorText then holds the report. A log that cannot be read answers false and stays.
bool ReadErrorLog(AppState& state);

} // namespace qvx
