#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qvx {

// The emulator's report in the bytes of an error log: lines 0 to 6 are its header, every later
// line is kept followed by CR LF. Answers false when the kept text holds the normal-end marker;
// otherwise sets report to the kept text without leading and trailing blanks and answers true.
bool ParseErrorLog(const QByteArray& bytes, QString& report);

// Reads and deletes error.log in the program folder (any letter case). Answers the report when
// it reports an error, nothing otherwise. A log that cannot be read answers nothing and stays.
std::optional<QString> ReadErrorLog(const QString& programFolder);

} // namespace qvx
