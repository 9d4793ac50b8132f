/*
 * Turns raw file bytes into text and normalises that text's blanks and line ends. Both decoders
 * try the whole input as UTF-8 first; on an error DecodeText falls back to Windows-1252 for
 * everything, DecodeTextByLine only for the lines that need it. The functions share no state, and
 * the line helpers work on text already decoded.
 */
#include "platform/core/TextCodec.h"

#include <QStringDecoder>

namespace qvx {

QString DecodeWindows1252(const QByteArray& bytes)
{
    // 0x80..0x9F differ from Latin-1; 0 marks the five unassigned codes, kept as Latin-1.
    static constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        // 0x80 takes entry 0 and becomes 0x20AC; 0x81 finds 0 in entry 1 and stays 0x81.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            c = kHigh[b - 0x80];
        dst[i] = QChar(c);
    }
    return out;
}

QString DecodeText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error instead of keeping it
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return DecodeWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString DecodeTextByLine(const QByteArray& bytes)
{
    // Nearly every file is valid UTF-8 as a whole: one decode.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    text.clear();
    text.reserve(bytes.size());
    // Skipped by hand: in a first line that is not UTF-8, the mark would decode as three
    // Windows-1252 characters.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype n = bytes.size();
    // i runs up to n itself, so that text after the last line end is decoded too.
    for (qsizetype i = start; i <= n; ++i) {
        if (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        const QByteArrayView line(bytes.constData() + start, i - start);
        text += line.isValidUtf8() ? QString::fromUtf8(line) : DecodeWindows1252(line.toByteArray());
        // CR LF passes here twice: CR ends the line, then LF ends an empty one, so both are kept.
        if (i < n)
            text += QLatin1Char(bytes[i]);
        start = i + 1;
    }
    return text;
}

QString TrimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString ToLineFeeds(const QString& text)
{
    QString out;
    // The result is never longer than text, so one allocation is enough; "a\r\n\rb" fills 4 of its
    // 5 places and the rest is cut off.
    out.resize(text.size());
    QChar* dst = out.data();
    qsizetype length = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            dst[length++] = QLatin1Char('\n');
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            dst[length++] = c;
        }
    }
    out.truncate(length);
    return out;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            // Without this skip, the LF of a CR LF would add an empty line.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // "a\n\nb" gives "a", "" and "b"; an empty text gives no lines.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace qvx
