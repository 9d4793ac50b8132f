/*
 * Shared tools of the start-up benchmarks: a clock, peak memory figures, a median, the
 * first-expose report and two baselines to compare against, a plain folder read and a menu bar
 * without actions behind it. WatchFirstExpose hooks a watcher into the application, which prints
 * the time and memory at the first exposed window and ends the process there. PlainListings reads
 * its folders in parallel within its constructor, so its results are complete once it exists.
 */
#include "BenchCommon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace qvx::bench {

std::int64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The process has to be running still: once it has ended, its status file no longer carries the
// VmHWM line and the answer is -1.
long MaxRssKbOf(long pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(qlonglong(pid)) + "/status";
    FILE* status = std::fopen(path.constData(), "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (kb < 0 && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) != 1)
            kb = -1;
    // The loop ends at the first match, or at the end of the file with kb still -1.
    std::fclose(status);
    return kb;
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
    // Reached when the status file can't be opened or has no positive VmHWM value; on Linux
    // ru_maxrss is in kilobytes too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Takes a copy, so sorting leaves the caller's order alone. For 4, 1, 3, 2 the sorted middle pair
// is 2 and 3, giving 2.5; for three values it is the one at index 1. No values give 0.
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
        // Qt also sends Expose when a window stops being visible, so the event type alone isn't
        // enough.
        if (window && window->isExposed()) {
            // The time is taken before anything is printed or read from /proc, so that this work
            // isn't counted.
            const std::int64_t now = MonotonicNs();
            std::printf("exposed_ns=%lld maxrss_kb=%ld\n", static_cast<long long>(now), MaxRssKb());
            // _exit doesn't flush stdio buffers; without this the line would be lost when stdout
            // is a pipe.
            std::fflush(stdout);
            // For finding where the memory goes: QVX_BENCH_SMAPS=file keeps this moment's map.
            const QByteArray smaps = qgetenv("QVX_BENCH_SMAPS");
            if (!smaps.isEmpty()) {
                // Both files go out of scope before _exit, and that is what writes out the
                // buffered copy.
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

// The application object must exist already: it owns the watcher, and a filter installed on it
// sees the events of all objects in its thread.
void WatchFirstExpose()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    auto* watcher = new ExposeWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

namespace {

// Appends the folder's names to one block, "." and ".." included, so even an empty folder counts
// 2. A folder that can't be opened leaves the listing empty.
void ReadPlain(const std::string& folder, PlainListing& listing)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::size_t capacity = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::size_t n = std::strlen(entry->d_name) + 1;
        if (listing.bytes + n > capacity) {
            // Grows from 0 to 65536, then doubles. One step is enough, as a single name is far
            // shorter than the first block.
            capacity = std::max<std::size_t>(2 * capacity, 1 << 16);
            // When realloc fails the old block stays valid and owned by the listing, so the names
            // read so far are kept and freed later.
            auto* grown = static_cast<char*>(std::realloc(listing.names, capacity));
            if (!grown)
                break;
            listing.names = grown;
        }
        std::memcpy(listing.names + listing.bytes, entry->d_name, n);
        listing.bytes += n;
        ++listing.count;
    }
    closedir(dir);
}

} // namespace

// The listings get their final size before a thread starts, and each thread writes only to its own
// element, so no lock is needed. The calling thread reads folder 0 itself, and the joins keep the
// captured references valid until every reader has finished.
PlainListings::PlainListings(const std::vector<std::string>& folders) : m_listings(folders.size())
{
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < folders.size(); ++i)
        threads.emplace_back([&, i] { ReadPlain(folders[i], m_listings[i]); });
    if (!folders.empty())
        ReadPlain(folders[0], m_listings[0]);
    for (std::thread& thread : threads)
        thread.join();
}

PlainListings::~PlainListings()
{
    for (PlainListing& listing : m_listings)
        std::free(listing.names);
}

std::size_t PlainListings::count() const
{
    std::size_t n = 0;
    for (const PlainListing& listing : m_listings)
        n += listing.count;
    return n;
}

std::vector<std::string> LocalPaths(const QStringList& folders)
{
    std::vector<std::string> paths;
    for (const QString& folder : folders)
        paths.push_back(QFile::encodeName(folder).toStdString());
    return paths;
}

void AddLauncherMenus(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* language = file->addMenu(QStringLiteral("&Language"));
    for (const char* entry : {"&English", "Portuguese", "&Spanish"})
        language->addAction(QLatin1String(entry))->setCheckable(true);
    QMenu* colour = file->addMenu(QStringLiteral("&UI Color"));
    for (const char* entry : {"&Black", "W&hite", "&Windows"})
        colour->addAction(QLatin1String(entry))->setCheckable(true);
    // Disables the entry in the File menu that opens the colour submenu.
    colour->menuAction()->setEnabled(false);
    file->addAction(QStringLiteral("&Exit"));
    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->addAction(QStringLiteral("&Options..."));
    tools->addSeparator();
    tools->addAction(QStringLiteral("&Clear NVRAMs"));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Quorvantix UI Homepage"));
    help->addAction(QStringLiteral("&About..."));
}

} // namespace qvx::bench
