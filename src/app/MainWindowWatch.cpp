// The main window follows its ROM, snapshot and icon folders while it runs.
#include "app/MainWindow.h"

#include "app/core/GameCatalogue.h"
#include "platform/core/FileLookup.h"
#include "platform/core/FolderWatch.h"

#include <QListWidget>
#include <algorithm>

namespace qvx {

namespace {

// Several changes in a row (a copy, an unpacked batch) are taken together.
constexpr int kSettleMs = 250;

QStringList RealFolders(const FolderSlots& folderSlots, const QString& extension)
{
    QStringList folders;
    for (const QString& folder : SlotFolders(folderSlots, extension)) {
        const QString real = FindFolderNoCase(folder);
        if (!real.isEmpty() && !folders.contains(real))
            folders << real;
    }
    return folders;
}

} // namespace

void MainWindow::WatchFolders()
{
    BeginWatchingFolders();
    m_folderWatch->waitUntilWatching();
}

void MainWindow::BeginWatchingFolders(std::vector<std::vector<FolderStamp>> romStamps,
                                      std::vector<std::vector<FolderStamp>> pictureStamps)
{
    if (!m_folderWatch) {
        m_folderWatch = new FolderWatch(this);
        connect(m_folderWatch, &FolderWatch::folderChanged, this, &MainWindow::FolderChanged);
        connect(m_folderWatch, &FolderWatch::watching, this, &MainWindow::CatchUpFolderChanges);
        m_folderSettle.setSingleShot(true);
        m_folderSettle.setInterval(kSettleMs);
        connect(&m_folderSettle, &QTimer::timeout, this, &MainWindow::ApplyFolderChanges);
    }
    m_romFolders = RealFolders(m_state.RomPaths, kRomSuffix);
    m_pictureFolders =
        RealFolders(m_state.SnapPaths, kSnapshotSuffix) + RealFolders(m_state.IconPaths, kIconSuffix);
    QStringList wanted = m_romFolders + m_pictureFolders;
    wanted.removeDuplicates();
    m_romStampsUnwatched = std::move(romStamps);
    m_pictureStampsUnwatched = std::move(pictureStamps);
    m_folderWatch->watchOnly(wanted);
}

void MainWindow::CatchUpFolderChanges()
{
    // What changed between reading a folder and watching it shows in its stamps; later changes
    // reach FolderChanged from the watcher.
    const auto changed = [](const std::vector<FolderStamp>& stamps) {
        return std::any_of(stamps.begin(), stamps.end(),
                           [](const FolderStamp& stamp) { return StampFolder(stamp.path) != stamp; });
    };
    bool any = false;
    for (const std::vector<FolderStamp>& stamps : std::exchange(m_romStampsUnwatched, {}))
        if (!stamps.empty() && changed(stamps)) {
            m_changedFolders.insert(stamps.back().path);
            m_romsStale = any = true;
        }
    for (const std::vector<FolderStamp>& stamps : std::exchange(m_pictureStampsUnwatched, {}))
        if (!stamps.empty() && changed(stamps)) {
            m_changedFolders.insert(stamps.back().path);
            any = true;
        }
    if (any)
        m_folderSettle.start();
}

void MainWindow::FolderChanged(const QString& folder)
{
    m_changedFolders.insert(folder);
    m_folderSettle.start();
}

void MainWindow::ApplyFolderChanges()
{
    const QSet<QString> changed = std::exchange(m_changedFolders, {});
    bool romsChanged = std::exchange(m_romsStale, false);
    for (const QString& folder : changed) {
        if (m_romFolders.contains(folder)) {
            romsChanged = true;
            m_romListings.refreshFolder(folder);
        }
        if (m_pictureFolders.contains(folder))
            refreshFolder(folder);
    }
    // A folder removed and made again is watched anew.
    WatchFolders();
    if (m_ended || !isVisible())
        return;
    if (romsChanged) {
        // Any other change the watcher could not see (a folder not watched until now) shows here.
        m_romListings.dropChanged();
        ScanRomFolders(m_state, m_romListings);
        RefillKeepingSelection();
    } else {
        lstGames_Click();
    }
}

} // namespace qvx
