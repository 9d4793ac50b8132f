#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qvx {

// One read of a folder's listing, answering name look-ups from memory.
// The exact name wins; otherwise a name that differs only in letter case.
class FolderListing {
  public:
    explicit FolderListing(const QString& folder);

    bool exists() const { return m_exists; }
    // Full real path of a regular file (or a link to one) called name, or empty. FIFOs, sockets,
    // devices and dangling links count as missing: opening them could block or read nothing sane.
    QString findFile(const QString& name) const;
    // Full real path of a sub-folder called name, or empty.
    QString findFolder(const QString& name) const;
    // Real names of the entries that are no folders whose suffix is suffix (letter case ignored),
    // e.g. ".nv": what a wildcard delete removes.
    QStringList filesWithSuffix(const QString& suffix) const;

  private:
    enum class Kind : quint8 { File, Folder, Other };

    // One listing entry: its real name as bytes in m_names, followed by its lower-case form only
    // when that is not the plain ASCII lower case of the name (16 bytes, for folders of tens of
    // thousands of files).
    struct Entry {
        quint32 offset;
        quint32 hash; // of the lower-case form
        quint16 realLength;
        quint16 foldedLength; // 0: the ASCII lower case of the real name
        Kind kind;
    };

    void add(const char* name, std::size_t length, Kind kind);
    void buildIndex();
    QString find(const QString& name, Kind wanted) const;
    bool foldedEquals(const Entry& entry, QByteArrayView folded) const;
    QString pathOf(const Entry& entry) const;

    QString m_folder;
    bool m_exists = false;
    // Names are kept in one buffer and found through an open-addressing table, so reading a
    // folder of tens of thousands of files costs little more than the directory read itself.
    QByteArray m_names;
    std::vector<Entry> m_entries;
    std::vector<quint32> m_index; // entry number + 1, 0 for a free slot
};

// Listings kept for one scan, so that each folder is read once whatever the number of tests.
class FolderListingCache {
  public:
    const FolderListing& get(const QString& folder);
    // Reads the listings of folders not read yet at the same time, one thread each: large folders
    // on one disk are read faster side by side than one after another.
    void prefetch(const QStringList& folders);

  private:
    QHash<QString, std::shared_ptr<FolderListing>> m_listings;
};

// Collapses every doubled separator in path (the caller's text changes too) and answers
// whether a file of that name exists; a folder does not count. With a cache the parent
// folder's listing is read once per scan.
bool FileExists(QString& path, FolderListingCache* cache = nullptr);

// The real path of an existing file matching path (letter case ignored in every part
// that does not exist as written), or empty.
QString FindFileNoCase(const QString& path, FolderListingCache* cache = nullptr);
// The same for a folder.
QString FindFolderNoCase(const QString& path);

// Folder and file name joined by one "/" (none added when the folder already ends with one).
QString JoinFolderAndFile(const QString& folder, const QString& fileName);

// Splits path into its parent folder and its last name.
void SplitPath(const QString& path, QString& folder, QString& name);

} // namespace qvx
