#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qvx {

// What tells whether a folder's entries may have changed: which folder it is and when its entries
// last changed. A folder that is not there has exists false.
struct FolderStamp {
    QString path;
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0; // since the epoch
    bool operator==(const FolderStamp&) const = default;
};

// The stamp of path as it is now (one status query, the folder is not read).
FolderStamp StampFolder(const QString& path);

// What tells whether a file's bytes may have changed: which file it is, its size and the times of its
// last write and last status change (the latter cannot be set back by hand). A path that is no
// regular file (links followed) has regular false.
struct FileState {
    bool regular = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bytes = -1;
    qint64 modifiedNs = 0; // since the epoch
    qint64 changedNs = 0;
    bool operator==(const FileState&) const = default;
};

// The stamp of the file at path as it is now (one status query; the file is not opened).
FileState FileStateOf(const QString& path);

// One read of a folder's listing, answering name look-ups from memory.
// The exact name wins; otherwise a name that differs only in letter case.
class FolderListing {
  public:
    // With a suffix (".zip"), only the files whose names end with it in any letter case are kept:
    // all that a look-up of such files needs, in a fraction of the memory of a whole listing.
    // Index::Later leaves the look-up index out until index() (until then a look-up reads every
    // entry): a listing that only findFiles reads, as a scan's, never needs it.
    enum class Index { Now, Later };
    explicit FolderListing(const QString& folder, const QString& suffix = {}, Index when = Index::Now);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool exists() const { return m_exists; }
    const QString& folder() const { return m_folder; }
    // Full real path of a regular file (or a link to one) called name, or empty. FIFOs, sockets,
    // devices and dangling links count as missing: opening them could block or read nothing sane.
    QString findFile(const QString& name) const;
    // Whether findFile(name) finds a file, without building its path.
    bool hasFile(const QString& name) const;
    // hasFile for each of names at once: without an index, in one pass over the entries.
    std::vector<char> findFiles(const QStringList& names) const;
    // Builds the look-up index when it is not there yet.
    void index();
    bool indexed() const { return m_indexed; }
    // Full real path of a sub-folder called name, or empty; a listing kept to one suffix has none.
    QString findFolder(const QString& name) const;
    // Real names of the entries that are no folders whose suffix is suffix (letter case ignored),
    // e.g. ".nv": what a wildcard delete removes.
    QStringList filesWithSuffix(const QString& suffix) const;
    // Entries kept (a listing kept to a suffix keeps regular files only), and the bytes of memory
    // they and their index take.
    std::size_t count() const { return m_count; }
    std::size_t bytesUsed() const { return m_used; }
    // Forgets every entry that no look-up of one of these file names could choose (each answer
    // for them stays the same) and gives back the memory the others took.
    void keepOnly(const QStringList& names);

  private:
    // The entries and their index in one block of memory, given back whole when the listing goes.
    class Block {
      public:
        Block() = default;
        ~Block();
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        // Room for n more bytes after size(); false when no memory is to be had.
        bool reserveMore(std::size_t n);
        // Gives back what lies beyond size() + reserve.
        void shrinkTo(std::size_t reserve);
        void swap(Block& other) noexcept;
        char* data() { return m_data; }
        const char* data() const { return m_data; }
        std::size_t size() const { return m_size; }
        void setSize(std::size_t size) { m_size = size; }

      private:
        char* m_data = nullptr;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
    };

    enum class Kind : quint8 { File, Folder, Other };

    // The lower-case stems of a set of file names, for one pass over the entries (NameSet).
    struct NameSet;
    NameSet nameSet(const QStringList& names) const;
    // Calls visit(offset, i) for each file entry whose lower-case stem is that of set's i-th stem.
    template <typename Visit> void forEachInSet(const NameSet& set, Visit&& visit) const;

    bool read();
    bool add(const char* name, std::size_t length, Kind kind);
    bool endRecords();
    bool buildIndex();
    // Offset of the entry a look-up of name chooses, or all bits set.
    std::size_t locate(const QString& name, Kind wanted) const;
    // Calls visit(offset) for each entry of kind wanted whose lower-case stem is folded, until
    // visit answers false.
    template <typename Visit>
    void forEachFolding(const char* folded, std::size_t foldedLength, Kind wanted, Visit&& visit) const;
    QString find(const QString& name, Kind wanted) const;
    QByteArray realName(std::size_t offset) const;
    QString pathOf(std::size_t offset) const;

    QString m_folder;
    QByteArray m_suffix;        // lower case; empty: every entry is kept
    bool m_stripSuffix = false; // the kept suffix is stored as a letter-case mask, not as bytes
    bool m_exists = false;
    // Each entry: a head byte (kind, letter case of the suffix), the real name without the kept
    // suffix and, only for names beyond ASCII, its length and lower-case form. Then an
    // open-addressing table of entry offsets, each with part of its name's hash in the bits above.
    Block m_block;
    std::size_t m_recordsEnd = 0;
    std::size_t m_indexAt = 0;
    std::size_t m_slots = 0;
    quint32 m_tagMask = 0;
    std::size_t m_count = 0;
    std::size_t m_used = 0;
    bool m_indexed = false;
};

// Listings kept, so that each folder is read once whatever the number of tests. A cache for one
// scan is dropped after it; a cache kept longer asks dropChanged before its look-ups.
class FolderListingCache {
  public:
    // With a suffix, every listing keeps only the files ending with it (see FolderListing).
    explicit FolderListingCache(const QString& suffix = {});

    const FolderListing& get(const QString& folder);
    // Reads the listings of folders not read yet at the same time, one thread each: large folders
    // on one disk are read faster side by side than one after another.
    void prefetch(const QStringList& folders);
    // The same, calling read(folder, listing) on the thread that read each folder as soon as its
    // listing is in hand, so that work on one listing overlaps the reading of the others. read only
    // reads the listing; it is not called for a folder read before.
    using ListingRead = std::function<void(const QString& folder, const FolderListing& listing)>;
    void prefetch(const QStringList& folders, const ListingRead& read);
    // The same for several caches at once, all folders side by side.
    static void prefetch(const std::vector<std::pair<FolderListingCache*, QStringList>>& work,
                         const ListingRead& read = {});

    // Forgets every listing whose folder (or a folder listed to find it in other letter case) has
    // changed since it was read, by its modification time, and every listing read so soon after a
    // change that a later change could share its time stamp. One status query per folder; no
    // folder is read here. The next look-up reads a forgotten folder again.
    void dropChanged();
    // Forgets the listing of folder (as asked for, or its real path, or a folder listed to find
    // it), for a caller that learns of a change another way, such as a file system watcher.
    void refreshFolder(const QString& folder);
    // From now on every listing, held or read later, keeps only what look-ups of these file names
    // need (FolderListing::keepOnly): for a cache that serves a known set of names.
    void keepOnly(const QStringList& names);
    // The listing of folder without its look-up index, for a caller that reads it whole
    // (FolderListing::findFiles); get() adds the index.
    const FolderListing& unindexed(const QString& folder);
    // For each listing held, the stamps it was read with (each taken before its read): the folder
    // read last, before it any folder listed to find it in other letter case.
    std::vector<std::vector<FolderStamp>> readStamps() const;

  private:
    struct Held {
        std::shared_ptr<FolderListing> listing;
        std::vector<FolderStamp> stamps; // the folder read and every folder listed to find it
        bool racy = false;
    };
    static Held readListing(const QString& folder, const QString& suffix);
    FolderListing& held(const QString& folder);

    QString m_suffix;
    QHash<QString, Held> m_listings;
    std::optional<QStringList> m_keep;
};

// Answers FileExists(folder + "/" + name, &cache) for many names in one folder: the folder's part
// of the path and its listing are worked out once, and a name without separators builds no path.
class FilesInFolder {
  public:
    FilesInFolder(const QString& folder, FolderListingCache& cache);
    bool contains(const QString& name);
    // The folder whose listing answers a name without separators.
    const QString& parent() const { return m_parent; }
    // contains for each of names in two steps: ask() answers the names with separators, which need
    // the cache (call it on the cache's thread), and keeps the others; Query::answer() answers
    // those from parent()'s listing as given, in one pass over its entries when it has no index.
    // It asks no cache, so any thread may call it: the answers of several folders can be worked
    // out side by side, each as its listing comes in.
    struct Query {
        std::vector<char> found;
        QStringList plain;
        std::vector<std::size_t> where; // where each plain name stands among the names asked
        void answer(const FolderListing& listing);
    };
    Query ask(const QStringList& names);

  private:
    bool fits(const QString& name) const;

    QString m_folder;
    FolderListingCache* m_cache;
    QString m_parent;                         // the folder whose listing FileExists reads for a plain name
    qsizetype m_units = 0;                    // UTF-16 units of the collapsed path before the name
    qsizetype m_bytes = 0;                    // its encoded bytes
    const FolderListing* m_listing = nullptr; // read at the first name that needs it
};

// Collapses every doubled separator in path (the caller's text changes too) and answers
// whether a file of that name exists; a folder does not count. With a cache the parent
// folder's listing is read once per scan.
bool FileExists(QString& path, FolderListingCache* cache = nullptr);

// The real path of an existing file matching path (letter case ignored in every part
// that does not exist as written), or empty.
QString FindFileNoCase(const QString& path, FolderListingCache* cache = nullptr);
// The same for a folder. With listed, the stamps of the folders read to find it in other letter
// case are added there.
QString FindFolderNoCase(const QString& path, std::vector<FolderStamp>* listed = nullptr);

// Folder and file name joined by one "/" (none added when the folder already ends with one).
QString JoinFolderAndFile(const QString& folder, const QString& fileName);

// Splits path into its parent folder and its last name.
void SplitPath(const QString& path, QString& folder, QString& name);

} // namespace qvx
