/*
 * Moves a QFileSystemWatcher to a thread of its own and hands it each new set of folders as a
 * queued call. That call changes the watch list by difference, announces it, then fulfils a
 * promise whose future lets the owner wait.
 */
#include "platform/core/FolderWatch.h"

#include <QFileSystemWatcher>
#include <memory>

namespace qvx {

FolderWatch::FolderWatch(QObject* parent) : QObject(parent), m_watcher(new QFileSystemWatcher)
{
    m_thread.setObjectName(QStringLiteral("FolderWatch"));
    m_watcher->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_watcher, &QObject::deleteLater);
    // Emitted on the watch thread, received on this object's.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::folderChanged);
    m_thread.start();
}

FolderWatch::~FolderWatch()
{
    // A queued call uses this object, so it must finish before the thread is told to quit.
    waitUntilWatching();
    m_thread.quit();
    m_thread.wait();
}

void FolderWatch::watchOnly(const QStringList& folders)
{
    auto done = std::make_shared<std::promise<void>>();
    // Queued calls run in order, so the newest future also covers earlier calls.
    m_watching = done->get_future();
    QMetaObject::invokeMethod(
        m_watcher,
        [this, watcher = m_watcher, folders, done] {
            // With a and b watched and b and c wanted, a is removed, c added and b left
            // undisturbed.
            const QStringList watched = watcher->directories();
            QStringList gone;
            for (const QString& folder : watched)
                if (!folders.contains(folder))
                    gone << folder;
            if (!gone.isEmpty())
                watcher->removePaths(gone);
            QStringList added;
            for (const QString& folder : folders)
                if (!watched.contains(folder))
                    added << folder;
            if (!added.isEmpty())
                watcher->addPaths(added);
            // Queued to the owner's thread; the destructor waits for this call, so this still lives.
            emit watching();
            done->set_value();
        },
        Qt::QueuedConnection);
}

void FolderWatch::waitUntilWatching()
{
    // get() leaves the future invalid, so a second wait returns at once.
    if (m_watching.valid())
        m_watching.get();
}

} // namespace qvx
