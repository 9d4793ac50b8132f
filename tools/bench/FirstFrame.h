#pragma once

#include <QString>
#include <QStringList>

namespace qvx::bench {

struct FrameRun {
    bool ok = false;
    double frameMs = 0; // from just before the process was created to its first frame on the screen
    long maxRssKb = 0;  // its high-water mark at that moment
};

// Runs programs on an X server and sees their first frame drawn there: the X server reports
// (Damage extension, on the root window) the first drawing inside the program's first mapped
// top-level window. The program is killed then; its ending is not part of start-up.
class FirstFrameWatcher {
  public:
    explicit FirstFrameWatcher(const QString& display);
    ~FirstFrameWatcher();
    FirstFrameWatcher(const FirstFrameWatcher&) = delete;
    FirstFrameWatcher& operator=(const FirstFrameWatcher&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    const QString& error() const { return m_error; }
    FrameRun run(const QString& program, const QStringList& arguments, const QString& cwd);

  private:
    void drain();

    void* m_display = nullptr; // Display*
    unsigned long m_root = 0;
    unsigned long m_damage = 0;
    int m_damageEvent = 0;
    QString m_name;
    QString m_error;
};

} // namespace qvx::bench
