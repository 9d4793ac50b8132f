#include "launch/core/ErrorLog.h"

#include "platform/core/FileLookup.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextCodec.h"
#include "text/core/MessageCatalog.h"

#include <QFile>
#include <QStringDecoder>

namespace qvx {

namespace {

constexpr int kHeaderLines = 7;
const QString kMarker = QStringLiteral("Program terminated normally.");
constexpr char kMarkerLower[] = "program terminated normally.";
constexpr qsizetype kMarkerBytes = sizeof kMarkerLower - 1;

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether bytes hold the normal-end marker, ASCII letters in any case.
bool HoldsMarker(QByteArrayView bytes)
{
    for (qsizetype i = 0; i + kMarkerBytes <= bytes.size(); ++i) {
        qsizetype k = 0;
        while (k < kMarkerBytes && AsciiLower(bytes[i + k]) == kMarkerLower[k])
            ++k;
        if (k == kMarkerBytes)
            return true;
    }
    return false;
}

// The kept lines, each followed by CR LF, as the report reads them.
QString KeptLines(const QString& text)
{
    QString kept;
    kept.reserve(text.size() + 2);
    for (const QString& line : SplitLines(text))
        kept += line + QStringLiteral("\r\n");
    return kept;
}

// Drops an incomplete UTF-8 sequence at the end of bytes, left by a cut.
void DropPartialCharacter(QByteArray& bytes)
{
    qsizetype lead = bytes.size() - 1;
    while (lead >= 0 && lead > bytes.size() - 4 && (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return;
    const auto b = static_cast<unsigned char>(bytes[lead]);
    const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (lead + length > bytes.size())
        bytes.truncate(lead);
}

// Reads an error log in chunks: the header lines are only counted, at most kMaxReportBytes of the
// report are kept, and the rest is only searched for the marker. Memory stays bounded and time
// linear whatever the size of the log.
class ErrorLogReader {
  public:
    void feed(const char* data, qsizetype size)
    {
        qsizetype i = 0;
        if (m_headerEnds < kHeaderLines) {
            for (; i < size && m_headerEnds < kHeaderLines; ++i) {
                const char c = data[i];
                if (c == '\n' && m_afterCr) {
                    m_afterCr = false; // the second half of a CR LF
                    continue;
                }
                m_afterCr = c == '\r';
                if (c == '\r' || c == '\n')
                    ++m_headerEnds;
            }
            validate(QByteArrayView(data, i));
        }
        if (i < size && m_afterCr) {
            m_afterCr = false;
            if (data[i] == '\n')
                validate(QByteArrayView(data + i++, 1));
        }
        if (i >= size)
            return;
        const QByteArrayView report(data + i, size - i);
        const qsizetype room = kMaxReportBytes - m_kept.size();
        if (report.size() > room)
            m_cut = true;
        m_kept.append(report.first(qMin(room, report.size())));
        if (!m_markerFound) {
            m_scan.append(report);
            m_markerFound = HoldsMarker(m_scan);
            m_scan = m_scan.right(kMarkerBytes - 1);
        }
    }

    // True when the log reports an error; report then holds it.
    bool finish(quint8 language, QString& report)
    {
        if (m_cut) {
            // Cut after the last whole line, or else at a character boundary.
            const qsizetype lastEnd = qMax(m_kept.lastIndexOf('\n'), m_kept.lastIndexOf('\r'));
            if (lastEnd >= 0)
                m_kept.truncate(lastEnd + 1);
            else
                DropPartialCharacter(m_kept);
        }
        validate(m_kept);
        validate(QByteArrayView("\n", 1)); // an unfinished sequence at the end is an error too
        // The encoding is chosen for the whole part read, as for a log read at once.
        // A byte-order mark here is inside the file, past its header: a character of the report,
        // as in the log decoded whole, not a mark to skip.
        const QString kept = KeptLines(
            m_validator.hasError()
                ? DecodeWindows1252(m_kept)
                : QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                           QStringDecoder::Flag::ConvertInitialBom)(m_kept));
        if (kept.contains(kMarker, Qt::CaseInsensitive) || (m_cut && m_markerFound))
            return false;
        report = TrimSpaces(kept);
        if (m_cut)
            report += LocalText(language, msg::ReportCutShort) + QStringLiteral("\r\n");
        return true;
    }

  private:
    // Runs the bytes through the UTF-8 decoder only to learn whether they are valid UTF-8.
    void validate(QByteArrayView bytes)
    {
        const QString decoded = m_validator.decode(bytes); // decoding happens on conversion
        Q_UNUSED(decoded);
    }

    int m_headerEnds = 0;
    bool m_afterCr = false;
    QStringDecoder m_validator{QStringDecoder::Utf8};
    QByteArray m_kept;
    bool m_cut = false;
    QByteArray m_scan;
    bool m_markerFound = false;
};

} // namespace

bool ParseErrorLog(const QByteArray& bytes, QString& report)
{
    const QStringList lines = SplitLines(DecodeText(bytes));
    QString kept;
    for (qsizetype i = kHeaderLines; i < lines.size(); ++i)
        kept += lines.at(i) + QStringLiteral("\r\n");
    if (kept.contains(kMarker, Qt::CaseInsensitive))
        return false;
    // Only blanks are trimmed: a final CR LF belongs to the report.
    report = TrimSpaces(kept);
    return true;
}

ErrorLogReading ReadErrorLog(QIODevice& device, quint8 language, QString& report, qint64 chunkBytes)
{
    ErrorLogReader reader;
    chunkBytes = qMax<qint64>(1, chunkBytes);
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(chunk.data(), chunkBytes);
        if (n < 0)
            return ErrorLogReading::Unreadable;
        if (n == 0)
            break;
        reader.feed(chunk.constData(), qsizetype(n));
    }
    return reader.finish(language, report) ? ErrorLogReading::Error : ErrorLogReading::NormalEnd;
}

std::optional<QString> ReadErrorLog(const QString& programFolder, quint8 language)
{
    const QString path = FindFileNoCase(JoinFolderAndFile(programFolder, QStringLiteral("error.log")));
    if (path.isEmpty())
        return std::nullopt;
    QFile file;
    if (!OpenRegularFile(file, path))
        return std::nullopt;
    QString report;
    const ErrorLogReading reading = ReadErrorLog(file, language, report);
    if (reading == ErrorLogReading::Unreadable || file.error() != QFileDevice::NoError)
        return std::nullopt;
    file.close();
    QFile::remove(path);
    if (reading == ErrorLogReading::NormalEnd)
        return std::nullopt;
    return report;
}

} // namespace qvx
