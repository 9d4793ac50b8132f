#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <cstdint>
#include <string>
#include <vector>

class QMainWindow;

namespace qvx::bench {

// Nanoseconds of the system-wide monotonic clock, comparable between processes.
std::int64_t MonotonicNs();

// Largest resident set of this program so far, in kilobytes (VmHWM on Linux).
long MaxRssKb();
// The same for another process, read from /proc while it runs; -1 when it cannot be read.
long MaxRssKbOf(long pid);

double Median(QVector<double> values);

// Prints "exposed_ns=<clock> maxrss_kb=<n>" and ends the process at once when the first
// top-level window is exposed, so the parent can time start-up from its own clock. Only on the
// offscreen platform: on an X server the parent sees the first frame itself.
class ExposeWatcher : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs an ExposeWatcher on the application when it draws offscreen.
void WatchFirstExpose();

// The floor of every folder read: each folder read with plain readdir on a thread of its own, all
// at once, every name kept in one growing buffer per folder (what a later look-up needs, and no
// more). Answers the number of names read.
struct PlainListing {
    char* names = nullptr; // the names, each ended by a zero byte
    std::size_t bytes = 0;
    std::size_t count = 0;
};
class PlainListings {
  public:
    explicit PlainListings(const std::vector<std::string>& folders);
    ~PlainListings();
    PlainListings(const PlainListings&) = delete;
    PlainListings& operator=(const PlainListings&) = delete;
    std::size_t count() const;

  private:
    std::vector<PlainListing> m_listings;
};
std::vector<std::string> LocalPaths(const QStringList& folders);

// The launcher's menu bar, entries and all, with nothing behind them: the floor window has the
// same menus as the launcher.
void AddLauncherMenus(QMainWindow& window);

} // namespace qvx::bench
