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

std::optional<QString> ReadErrorLog(const QString& programFolder)
{
    const QString path = FindFileNoCase(JoinFolderAndFile(programFolder, QStringLiteral("error.log")));
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    file.close();
    file.remove();
    QString report;
    if (!ParseErrorLog(bytes, report))
        return std::nullopt;
    return report;
}

} // namespace qvx
