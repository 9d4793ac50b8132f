/*
 * Gives the fuzz targets their shared ground: raw fuzzer bytes become a byte array or CR LF text,
 * each run gets its own default state, and a broken property ends the process. FUZZ_CHECK leads to
 * Fail with whatever detail the target built, for which FirstDifference can name a line. The
 * prototype state is the one thing kept between runs.
 */
#include "FuzzSupport.h"

#include "platform/core/TextCodec.h"
#include "settings/core/SettingsOps.h"

#include <cstdio>
#include <cstdlib>

namespace qvx::fuzz {

void Fail(const char* property, const QString& detail)
{
    std::fprintf(stderr, "\n*** property broken: %s\n*** %s\n", property, qPrintable(detail.left(2000)));
    // Flushed first because abort need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

AppState FreshState(const QString& programFolder)
{
    // Built once per process: a copy shares the 128 default names, values and their index until a
    // run changes them, where building them again took a tenth of every run.
    static const AppState prototype = [] {
        AppState state;
        LoadBuiltInDefaults(state);
        FillResolutionTable(state);
        return state;
    }();
    AppState state = prototype;
    state.ProgramFolder = programFolder;
    return state;
}

QString TextFileLines(const uint8_t* data, size_t size)
{
    QString text;
    for (const QString& line : SplitLines(DecodeTextByLine(Bytes(data, size))))
        text += line + QStringLiteral("\r\n");
    return text;
}

QByteArray Bytes(const uint8_t* data, size_t size)
{
    // Copies the bytes, so the result does not depend on the fuzzer's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString FirstDifference(const QString& a, const QString& b)
{
    const QStringList la = a.split(QStringLiteral("\r\n"));
    const QStringList lb = b.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < qMax(la.size(), lb.size()); ++i) {
        const QString x = la.value(i, QStringLiteral("<none>"));
        const QString y = lb.value(i, QStringLiteral("<none>"));
        if (x != y)
            return QStringLiteral("line %1: '%2' / '%3'").arg(i + 1).arg(x, y);
    }
    return QStringLiteral("no difference");
}

} // namespace qvx::fuzz
