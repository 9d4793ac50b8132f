#include "launch/core/ErrorLog.h"

#include "platform/core/FileLookup.h"
#include "platform/core/TextCodec.h"

#include <QFile>

namespace qvx {

namespace {

constexpr int kHeaderLines = 7;

} // namespace

bool ParseErrorLog(const QByteArray& bytes, QString& report)
{
    const QStringList lines = SplitLines(DecodeText(bytes));
    QString kept;
    for (qsizetype i = kHeaderLines; i < lines.size(); ++i)
        kept += lines.at(i) + QStringLiteral("\r\n");
    if (kept.contains(QStringLiteral("Program terminated normally."), Qt::CaseInsensitive))
        return false;
    // Only blanks are trimmed: a final CR LF belongs to the report.
    report = TrimSpaces(kept);
    return true;
}

bool ReadErrorLog(AppState& state)
{
    const QString path = FindFileNoCase(state.Path(QStringLiteral("error.log")));
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    file.close();
    file.remove();
    QString report;
    if (!ParseErrorLog(bytes, report))
        return false;
    state.ErrorText = report;
    return true;
}

} // namespace qvx
