// The emulator's error.log: any log reads without harm, is deleted once read, and answers "error"
// exactly when no line after the seven header lines holds the normal-end marker.
#include "FuzzSupport.h"

#include "launch/core/ErrorLog.h"
#include "platform/core/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qvx;

namespace {

const QString kMarker = QStringLiteral("Program terminated normally.");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes = fuzz::Bytes(data, size);

    // What the reader keeps: lines from the eighth on, each followed by CR LF.
    const QStringList lines = SplitLines(DecodeText(bytes));
    QString kept;
    for (qsizetype i = 7; i < lines.size(); ++i)
        kept += lines[i] + QStringLiteral("\r\n");
    const bool expectError = !kept.contains(kMarker, Qt::CaseInsensitive);

    QString report = QStringLiteral("untouched");
    const bool error = ParseErrorLog(bytes, report);
    FUZZ_CHECK(error == expectError, kept);
    if (error) {
        FUZZ_CHECK(!report.startsWith(QLatin1Char(' ')) && !report.endsWith(QLatin1Char(' ')), report);
        FUZZ_CHECK(!report.contains(kMarker, Qt::CaseInsensitive), report);
        FUZZ_CHECK(kept.contains(report), report);
        FUZZ_CHECK(lines.size() > 7 || report.isEmpty(), report);
    } else {
        FUZZ_CHECK(report == QStringLiteral("untouched"), report);
    }

    // The same through the file: read, deleted, the same answer and report.
    const QString path = folder.path() + QStringLiteral("/error.log");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            fuzz::Fail("error.log could be written", path);
    }
    const std::optional<QString> fromFile = ReadErrorLog(folder.path(), 0);
    FUZZ_CHECK(fromFile.has_value() == error, kept);
    FUZZ_CHECK(!QFile::exists(path), path);
    FUZZ_CHECK(!error || *fromFile == report, fromFile.value_or(QString()));
    return 0;
}
