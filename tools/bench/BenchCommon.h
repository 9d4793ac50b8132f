#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <cstdint>

namespace qvx::bench {

// Nanoseconds of the system-wide monotonic clock, comparable between processes.
std::int64_t MonotonicNs();

// Largest resident set of this program so far, in kilobytes (VmHWM on Linux).
long MaxRssKb();

double Median(QVector<double> values);

// Prints "exposed_ns=<clock> maxrss_kb=<n>" and ends the process at once when the first
// top-level window is exposed, so the parent can time start-up from its own clock.
class ExposeWatcher : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs an ExposeWatcher on the application.
void WatchFirstExpose();

} // namespace qvx::bench
