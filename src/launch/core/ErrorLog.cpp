#include "launch/core/ErrorLog.h"

#include "platform/core/FileLookup.h"
#include "platform/core/TextCodec.h"

#include <QFile>

namespace qvx {

namespace {

constexpr int kHeaderLines = 7;

// Only the blank character is trimmed: a final CR LF belongs to the report.
QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

bool ParseErrorLog(const QByteArray& bytes, QString& report)
{
    const QStringList lines = SplitLines(DecodeText(bytes));
    QString kept;
    for (qsizetype i = kHeaderLines; i < lines.size(); ++i)
        kept += lines.at(i) + QStringLiteral("\r\n");
    if (kept.contains(QStringLiteral("Program terminated normally."), Qt::CaseInsensitive))
        return false;
    report = TrimBlanks(kept);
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
