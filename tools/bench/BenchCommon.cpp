#include "BenchCommon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace qvx::bench {

std::int64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

long MaxRssKb()
{
    // The high-water mark of this program's own memory: getrusage would also count what the
    // parent held when it started this process, which exec carries over.
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = -1;
        while (kb < 0 && std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) != 1)
                kb = -1;
        std::fclose(status);
        if (kb > 0)
            return kb;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool ExposeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && window->isExposed()) {
            const std::int64_t now = MonotonicNs();
            std::printf("exposed_ns=%lld maxrss_kb=%ld\n", static_cast<long long>(now), MaxRssKb());
            std::fflush(stdout);
            // For finding where the memory goes: QVX_BENCH_SMAPS=file keeps this moment's map.
            const QByteArray smaps = qgetenv("QVX_BENCH_SMAPS");
            if (!smaps.isEmpty()) {
                QFile in(QStringLiteral("/proc/self/smaps"));
                QFile out(QFile::decodeName(smaps));
                if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                    out.write(in.readAll());
            }
            // The measurement ends here; tearing the program down is not part of start-up.
            ::_exit(0);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WatchFirstExpose()
{
    auto* watcher = new ExposeWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

} // namespace qvx::bench
