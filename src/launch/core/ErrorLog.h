#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

namespace qvx {

// The emulator's report in the bytes of an error log: lines 0 to 6 are its header, every later
// line is kept followed by CR LF. Answers false when the kept text holds the normal-end marker;
// otherwise sets report to the kept text without leading and trailing blanks and answers true.
bool ParseErrorLog(const QByteArray& bytes, QString& report);

// At most this much of the report after the header lines is shown; the rest is left out.
constexpr qsizetype kMaxReportBytes = 1024 * 1024;

enum class ErrorLogReading { Unreadable, NormalEnd, Error };

// Reads an error log from device as ParseErrorLog reads its bytes, in bounded memory and linear
// time: the header lines are skipped as they come, and of a report longer than kMaxReportBytes
// only the first whole lines within that size are kept, followed by a line in language saying so;
// the marker still counts wherever it stands.
// It reads chunkBytes at a time.
ErrorLogReading ReadErrorLog(QIODevice& device, quint8 language, QString& report,
                             qint64 chunkBytes = 64 * 1024);

// Reads and deletes error.log in the program folder (any letter case). Answers the report, in
// language, when it reports an error, nothing otherwise. A log that cannot be read answers nothing
// and stays; one that is no regular file (a FIFO, for one) is never opened.
std::optional<QString> ReadErrorLog(const QString& programFolder, quint8 language);

} // namespace qvx
