#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qvx {

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark dropped), else Windows-1252,
// so that files written by older Windows editions still read.
QString DecodeText(const QByteArray& bytes);

// The same decision made line by line (CR and LF end a line and are kept): a valid UTF-8 line
// reads as UTF-8 even where another line of the text is Windows-1252.
QString DecodeTextByLine(const QByteArray& bytes);

// Windows-1252 bytes to text.
QString DecodeWindows1252(const QByteArray& bytes);

// Leading and trailing blanks removed; tabs and line ends stay, as blank-padded columns and
// reports need.
QString TrimSpaces(const QString& text);

// Every CR LF and every lone CR turned into one LF, in one pass.
QString ToLineFeeds(const QString& text);

// Splits at CR LF, LF and CR. A final line end does not start another line.
QStringList SplitLines(const QString& text);

} // namespace qvx
