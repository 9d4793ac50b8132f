#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>
#include <future>

class QFileSystemWatcher;

namespace qvx {

// Watches folders for changes as QFileSystemWatcher does, from a thread of its own: the kernel
// takes time in proportion to a folder's cached entries to start watching it (inotify marks each
// one), which need not hold up the caller's thread. Changes are reported on the owner's thread.
class FolderWatch : public QObject {
    Q_OBJECT
  public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // From now on watches exactly folders: those no longer among them are let go, new ones added
    // (a folder removed and made again is watched anew). Returns at once; watching() follows.
    void watchOnly(const QStringList& folders);
    // Returns once the last watchOnly has taken effect.
    void waitUntilWatching();

  signals:
    void folderChanged(const QString& folder);
    // A watchOnly has taken effect: changes from now on are reported, earlier ones are not.
    void watching();

  private:
    QThread m_thread;
    QFileSystemWatcher* m_watcher = nullptr; // lives in m_thread, which deletes it as it ends
    std::future<void> m_watching;
};

} // namespace qvx
