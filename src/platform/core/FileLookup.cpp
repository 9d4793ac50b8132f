#include "platform/core/FileLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace qvx {

FolderListing::FolderListing(const QString& folder) : m_folder(folder)
{
    QFileInfo info(folder);
    m_exists = info.isDir();
    if (!m_exists)
        return;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString name = entry.fileName();
        const bool isDir = entry.isDir();
        auto& exact = isDir ? m_dirs : m_files;
        auto& folded = isDir ? m_dirsFolded : m_filesFolded;
        exact.insert(name, name);
        const QString key = name.toLower();
        // Keep the smallest real name, so the choice does not depend on listing order.
        auto found = folded.find(key);
        if (found == folded.end() || name < found.value())
            folded.insert(key, name);
    }
}

QString FolderListing::find(const QHash<QString, QString>& exact,
                            const QHash<QString, QString>& folded, const QString& name) const
{
    if (!m_exists || name.isEmpty())
        return {};
    QString real = exact.value(name);
    if (real.isEmpty())
        real = folded.value(name.toLower());
    if (real.isEmpty())
        return {};
    return m_folder.endsWith(QLatin1Char('/')) ? m_folder + real : m_folder + QLatin1Char('/') + real;
}

QString FolderListing::findFile(const QString& name) const
{
    return find(m_files, m_filesFolded, name);
}

QString FolderListing::findFolder(const QString& name) const
{
    return find(m_dirs, m_dirsFolded, name);
}

QStringList FolderListing::filesWithSuffix(const QString& suffix) const
{
    QStringList result;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        if (it.key().endsWith(suffix, Qt::CaseInsensitive))
            result << (m_folder.endsWith(QLatin1Char('/')) ? m_folder + it.key()
                                                           : m_folder + QLatin1Char('/') + it.key());
    result.sort();
    return result;
}

const FolderListing& FolderListingCache::get(const QString& folder)
{
    auto it = m_listings.find(folder);
    if (it == m_listings.end()) {
        // A folder named in other letter case ("roms" for "ROMs") is read under its real name.
        const QString real = FindFolderNoCase(folder);
        it = m_listings.insert(folder, std::make_shared<FolderListing>(real.isEmpty() ? folder : real));
    }
    return *it.value();
}

void SplitPath(const QString& path, QString& folder, QString& name)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        folder = QStringLiteral(".");
        name = path;
        return;
    }
    folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    name = path.mid(slash + 1);
}

QString FindFolderNoCase(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isDir())
        return path;
    QString parent, name;
    SplitPath(path, parent, name);
    if (name.isEmpty() || parent == path)
        return {};
    const QString realParent = FindFolderNoCase(parent);
    if (realParent.isEmpty())
        return {};
    return FolderListing(realParent).findFolder(name);
}

QString FindFileNoCase(const QString& path, FolderListingCache* cache)
{
    QString parent, name;
    SplitPath(path, parent, name);
    if (name.isEmpty())
        return {};
    if (cache)
        return cache->get(parent).findFile(name);
    if (QFileInfo(path).isFile())
        return path;
    const QString realParent = FindFolderNoCase(parent);
    if (realParent.isEmpty())
        return {};
    return FolderListing(realParent).findFile(name);
}

bool FileExists(QString& path, FolderListingCache* cache)
{
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return !FindFileNoCase(path, cache).isEmpty();
}

} // namespace qvx
