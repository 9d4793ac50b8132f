#include "platform/core/FileLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace qvx {

namespace {

// Entry flags; the high four bits hold the letter case of a suffix stored as a mask.
constexpr quint8 kDirFlag = 1;
constexpr quint8 kFoldedFlag = 2;
constexpr quint8 kOtherFlag = 4; // neither file nor folder: a FIFO, socket, device or dangling link
constexpr qsizetype kMaxMaskedSuffix = 4;
constexpr quint32 kFreeSlot = 0xFFFFFFFFu;
constexpr std::size_t kMaxStem = 255;
// A folder changed this close to the moment its listing was read may change again within the same
// time stamp, so such a listing is not trusted past the next check.
constexpr qint64 kRacyNs = 2'000'000'000;

quint32 Finish(quint32 hash)
{
    // FNV-1a mixes its low bits poorly; the index takes the high bits of a product.
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    return hash ^ (hash >> 16);
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool AsciiUpperLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

quint32 HashBytes(const char* data, std::size_t length)
{
    quint32 hash = 2166136261u; // FNV-1a
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 16777619u;
    return Finish(hash);
}

quint32 HashAsciiLower(const char* data, std::size_t length)
{
    quint32 hash = 2166136261u; // as HashBytes over the lower-case form
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(AsciiLower(data[i]))) * 16777619u;
    return Finish(hash);
}

bool IsAscii(const char* name, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            return false;
    return true;
}

// The lower-case form of a file name's bytes; plain ASCII names need no decoding.
QByteArray Folded(const char* name, std::size_t length)
{
    if (!IsAscii(name, length))
        return QFile::encodeName(QFile::decodeName(QByteArray(name, qsizetype(length))).toLower());
    QByteArray out(name, qsizetype(length));
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

bool EndsWithNoCase(const char* name, std::size_t length, const QByteArray& lowerSuffix)
{
    const auto n = std::size_t(lowerSuffix.size());
    if (length < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (AsciiLower(name[length - n + i]) != lowerSuffix[qsizetype(i)])
            return false;
    return true;
}

quint8 SuffixCase(const char* suffix, std::size_t length)
{
    quint8 mask = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (AsciiUpperLetter(suffix[i]))
            mask |= quint8(1u << i);
    return mask;
}

std::size_t SlotOf(quint32 hash, std::size_t slotCount)
{
    return std::size_t((quint64(hash) * slotCount) >> 32);
}

qint64 NowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// One entry of a listing, read in place.
struct Record {
    std::size_t stemLength;
    quint8 flags;
    const char* stem;
    const char* folded; // null: the ASCII lower case of stem
    std::size_t foldedLength;
    std::size_t size; // bytes the entry takes

    static Record At(const char* data, std::size_t offset)
    {
        Record r{};
        const char* p = data + offset;
        r.stemLength = static_cast<unsigned char>(p[0]);
        r.flags = static_cast<quint8>(p[1]);
        r.stem = p + 2;
        r.size = 2 + r.stemLength;
        if (r.flags & kFoldedFlag) {
            quint16 n = 0;
            std::memcpy(&n, r.stem + r.stemLength, sizeof n);
            r.folded = r.stem + r.stemLength + 2;
            r.foldedLength = n;
            r.size += 2 + n;
        } else {
            r.foldedLength = r.stemLength;
        }
        return r;
    }

    bool isDir() const { return flags & kDirFlag; }
    bool isOther() const { return flags & kOtherFlag; }
    quint8 suffixCase() const { return quint8(flags >> 4); }
    quint32 hash() const
    {
        return folded ? HashBytes(folded, foldedLength) : HashAsciiLower(stem, stemLength);
    }
    bool foldsTo(QByteArrayView lower) const
    {
        if (folded)
            return QByteArrayView(folded, qsizetype(foldedLength)) == lower;
        if (lower.size() != qsizetype(stemLength))
            return false;
        for (std::size_t i = 0; i < stemLength; ++i)
            if (AsciiLower(stem[i]) != lower[qsizetype(i)])
                return false;
        return true;
    }
};

} // namespace

FolderStamp StampFolder(const QString& path)
{
    FolderStamp stamp;
    stamp.path = path;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
#ifdef Q_OS_LINUX
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
#else
    stamp.modifiedNs = qint64(st.st_mtime) * 1'000'000'000;
#endif
#else
    const QFileInfo info(path);
    if (!info.isDir())
        return stamp;
    stamp.exists = true;
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
#endif
    return stamp;
}

FolderListing::Block::~Block()
{
#ifdef Q_OS_LINUX
    if (m_data)
        munmap(m_data, m_capacity);
#else
    std::free(m_data);
#endif
}

bool FolderListing::Block::reserveMore(std::size_t n)
{
    if (m_capacity - m_size >= n)
        return true;
    constexpr std::size_t kPage = 4096;
    std::size_t capacity = std::max({2 * m_capacity, m_size + n, std::size_t(1) << 16});
    capacity = (capacity + kPage - 1) / kPage * kPage;
#ifdef Q_OS_LINUX
    // Pages of its own, so the memory goes back to the system when the listing goes, whichever
    // thread read it; pages not written yet take no memory at all.
    void* grown = m_data
                      ? mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE)
                      : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        return false;
#else
    void* grown = std::realloc(m_data, capacity);
    if (!grown)
        return false;
#endif
    m_data = static_cast<char*>(grown);
    m_capacity = capacity;
    return true;
}

FolderListing::FolderListing(const QString& folder, const QString& suffix) : m_folder(folder)
{
    m_suffix = suffix.toLower().toUtf8();
    bool ascii = true;
    for (const QChar c : suffix)
        ascii = ascii && c.unicode() < 0x80;
    m_stripSuffix = !m_suffix.isEmpty() && ascii && m_suffix.size() <= kMaxMaskedSuffix;
    if (!m_suffix.isEmpty() && !m_stripSuffix)
        m_suffix = QFile::encodeName(suffix.toLower());
    m_exists = QFileInfo(folder).isDir() && read();
    if (m_exists)
        buildIndex();
}

FolderListing::~FolderListing() = default;

bool FolderListing::read()
{
    const bool filtered = !m_suffix.isEmpty();
#ifdef Q_OS_UNIX
    // One pass over the directory; the entry type comes with the name, so only links and entries of
    // unknown type are looked at.
    DIR* dir = opendir(QFile::encodeName(m_folder).constData());
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        const std::size_t length = std::strlen(name);
        if (filtered && !EndsWithNoCase(name, length, m_suffix))
            continue;
        Kind kind = entry->d_type == DT_DIR   ? Kind::Folder
                    : entry->d_type == DT_REG ? Kind::File
                                              : Kind::Other;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // A link counts as what it points to; a dangling one as neither file nor folder.
            struct stat st {};
            kind = Kind::Other;
            if (fstatat(dirfd(dir), name, &st, 0) == 0)
                kind = S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
        }
        if (filtered && kind != Kind::File)
            continue; // a look-up of files needs nothing else
        if (!add(name, length, kind))
            break; // out of memory: what was read still answers
    }
    closedir(dir);
#else
    QDirIterator it(m_folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const Kind kind = info.isDir() ? Kind::Folder : info.isFile() ? Kind::File : Kind::Other;
        const QByteArray name = QFile::encodeName(it.fileName());
        if (filtered &&
            (kind != Kind::File || !EndsWithNoCase(name.constData(), std::size_t(name.size()), m_suffix)))
            continue;
        if (!add(name.constData(), std::size_t(name.size()), kind))
            break;
    }
#endif
    return true;
}

bool FolderListing::add(const char* name, std::size_t length, Kind kind)
{
    const std::size_t suffixLength = m_stripSuffix ? std::size_t(m_suffix.size()) : 0;
    const std::size_t stemLength = length - suffixLength;
    if (stemLength > kMaxStem)
        return true; // longer than any file name a folder can hold here
    const bool ascii = IsAscii(name, stemLength);
    const QByteArray folded = ascii ? QByteArray() : Folded(name, stemLength);
    if (folded.size() > 0xFFFF)
        return true;
    const std::size_t need = 2 + stemLength + (ascii ? 0 : 2 + std::size_t(folded.size()));
    if (!m_block.reserveMore(need))
        return false;
    char* out = m_block.data() + m_block.size();
    out[0] = char(stemLength);
    const quint8 kindFlag = kind == Kind::Folder ? kDirFlag : kind == Kind::Other ? kOtherFlag : 0;
    out[1] = char(kindFlag | (ascii ? 0 : kFoldedFlag) | (SuffixCase(name + stemLength, suffixLength) << 4));
    std::memcpy(out + 2, name, stemLength);
    if (!ascii) {
        const auto n = quint16(folded.size());
        std::memcpy(out + 2 + stemLength, &n, sizeof n);
        std::memcpy(out + 4 + stemLength, folded.constData(), n);
    }
    m_block.setSize(m_block.size() + need);
    ++m_count;
    return true;
}

bool FolderListing::buildIndex()
{
    m_recordsEnd = m_block.size();
    m_indexAt = (m_recordsEnd + 3) / 4 * 4;
    // About seven entries in ten slots: short probe chains at little memory.
    m_slots = m_count + m_count * 3 / 7 + 1;
    if (!m_block.reserveMore(m_indexAt - m_recordsEnd + m_slots * sizeof(quint32))) {
        m_slots = 0;
        return false;
    }
    auto* index = reinterpret_cast<quint32*>(m_block.data() + m_indexAt);
    std::fill(index, index + m_slots, kFreeSlot);
    const char* data = m_block.data();
    for (std::size_t at = 0; at < m_recordsEnd;) {
        const Record r = Record::At(data, at);
        std::size_t slot = SlotOf(r.hash(), m_slots);
        while (index[slot] != kFreeSlot)
            slot = slot + 1 == m_slots ? 0 : slot + 1;
        index[slot] = quint32(at);
        at += r.size;
    }
    m_block.setSize(m_indexAt + m_slots * sizeof(quint32));
    m_used = m_block.size();
    return true;
}

QByteArray FolderListing::realName(std::size_t offset) const
{
    const Record r = Record::At(m_block.data(), offset);
    QByteArray name(r.stem, qsizetype(r.stemLength));
    if (m_stripSuffix) {
        const quint8 upper = r.suffixCase();
        for (qsizetype i = 0; i < m_suffix.size(); ++i) {
            const char c = m_suffix[i];
            name += (upper >> i) & 1 ? char(c - 'a' + 'A') : c;
        }
    }
    return name;
}

QString FolderListing::pathOf(std::size_t offset) const
{
    return JoinFolderAndFile(m_folder, QFile::decodeName(realName(offset)));
}

QString FolderListing::find(const QString& name, Kind wanted) const
{
    if (!m_exists || name.isEmpty() || m_slots == 0)
        return {};
    const QByteArray exact = QFile::encodeName(name);
    const auto length = std::size_t(exact.size());
    if (!m_suffix.isEmpty() && (wanted != Kind::File || !EndsWithNoCase(exact.constData(), length, m_suffix)))
        return {};
    const std::size_t suffixLength = m_stripSuffix ? std::size_t(m_suffix.size()) : 0;
    const std::size_t stemLength = length - suffixLength;
    const quint8 exactCase = SuffixCase(exact.constData() + stemLength, suffixLength);
    const QByteArray folded = Folded(exact.constData(), stemLength);
    const quint32 hash = HashBytes(folded.constData(), std::size_t(folded.size()));
    const char* data = m_block.data();
    const auto* index = reinterpret_cast<const quint32*>(data + m_indexAt);
    std::size_t best = kFreeSlot;
    QByteArray bestName;
    // Every entry of this lower-case form lies on the probe chain; the exact name wins, else the
    // smallest real name, so the choice does not depend on listing order.
    for (std::size_t slot = SlotOf(hash, m_slots); index[slot] != kFreeSlot;
         slot = slot + 1 == m_slots ? 0 : slot + 1) {
        const Record r = Record::At(data, index[slot]);
        const Kind kind = r.isDir() ? Kind::Folder : r.isOther() ? Kind::Other : Kind::File;
        if (kind != wanted || !r.foldsTo(folded))
            continue;
        if (r.stemLength == stemLength && std::memcmp(r.stem, exact.constData(), stemLength) == 0 &&
            r.suffixCase() == exactCase)
            return pathOf(index[slot]);
        QByteArray real = realName(index[slot]);
        if (best == kFreeSlot || real < bestName) {
            best = index[slot];
            bestName = std::move(real);
        }
    }
    return best != kFreeSlot ? pathOf(best) : QString();
}

QString FolderListing::findFile(const QString& name) const
{
    return find(name, Kind::File);
}

QString FolderListing::findFolder(const QString& name) const
{
    return find(name, Kind::Folder);
}

QStringList FolderListing::filesWithSuffix(const QString& suffix) const
{
    QStringList result;
    const char* data = m_block.data();
    for (std::size_t at = 0; m_exists && at < m_recordsEnd;) {
        const Record r = Record::At(data, at);
        if (!r.isDir()) { // what a wildcard delete removes
            const QString path = pathOf(at);
            if (path.endsWith(suffix, Qt::CaseInsensitive))
                result << path;
        }
        at += r.size;
    }
    result.sort();
    return result;
}

FolderListingCache::FolderListingCache(const QString& suffix) : m_suffix(suffix)
{
}

FolderListingCache::Held FolderListingCache::readListing(const QString& folder, const QString& suffix)
{
    Held held;
    const qint64 startNs = NowNs();
    // A folder named in other letter case ("roms" for "ROMs") is read under its real name.
    const QString real = FindFolderNoCase(folder, &held.stamps);
    const QString read = real.isEmpty() ? folder : real;
    held.stamps.push_back(StampFolder(read)); // taken first: a change while reading changes it
    held.listing = std::make_shared<FolderListing>(read, suffix);
    for (const FolderStamp& stamp : held.stamps)
        held.racy = held.racy || (stamp.exists && stamp.modifiedNs > startNs - kRacyNs);
    return held;
}

const FolderListing& FolderListingCache::get(const QString& folder)
{
    auto it = m_listings.find(folder);
    if (it == m_listings.end())
        it = m_listings.insert(folder, readListing(folder, m_suffix));
    return *it.value().listing;
}

void FolderListingCache::prefetch(const QStringList& folders)
{
    prefetch({{this, folders}});
}

void FolderListingCache::prefetch(const std::vector<std::pair<FolderListingCache*, QStringList>>& work)
{
    struct Job {
        FolderListingCache* cache;
        QString folder;
        Held held;
    };
    std::vector<Job> jobs;
    for (const auto& kind : work) {
        FolderListingCache* const cache = kind.first;
        for (const QString& folder : kind.second) {
            const bool queued = std::any_of(jobs.begin(), jobs.end(), [&](const Job& job) {
                return job.cache == cache && job.folder == folder;
            });
            if (!queued && !cache->m_listings.contains(folder))
                jobs.push_back({cache, folder, {}});
        }
    }
    const auto readOne = [&jobs](std::size_t i) {
        jobs[i].held = readListing(jobs[i].folder, jobs[i].cache->m_suffix);
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < jobs.size(); ++i) {
        try {
            threads.emplace_back(readOne, i);
        } catch (const std::system_error&) {
            readOne(i); // no thread to be had: read it here
        }
    }
    if (!jobs.empty())
        readOne(0);
    for (std::thread& thread : threads)
        thread.join();
    for (Job& job : jobs)
        job.cache->m_listings.insert(job.folder, std::move(job.held));
}

void FolderListingCache::dropChanged()
{
    for (auto it = m_listings.begin(); it != m_listings.end();) {
        const Held& held = it.value();
        bool same = !held.racy;
        for (std::size_t i = 0; same && i < held.stamps.size(); ++i)
            same = StampFolder(held.stamps[i].path) == held.stamps[i];
        it = same ? std::next(it) : m_listings.erase(it);
    }
}

void FolderListingCache::refreshFolder(const QString& folder)
{
    const QString wanted = QDir::cleanPath(folder);
    for (auto it = m_listings.begin(); it != m_listings.end();) {
        bool named = QDir::cleanPath(it.key()) == wanted;
        for (const FolderStamp& stamp : it.value().stamps)
            named = named || QDir::cleanPath(stamp.path) == wanted;
        it = named ? m_listings.erase(it) : std::next(it);
    }
}

QString JoinFolderAndFile(const QString& folder, const QString& fileName)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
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

namespace {

#ifdef PATH_MAX
constexpr qsizetype kMaxPathBytes = PATH_MAX; // with the final NUL
#else
constexpr qsizetype kMaxPathBytes = 4096;
#endif

// No file system takes a longer path, so such a folder list entry can name nothing.
bool TooLongForAPath(const QString& path)
{
    // Encoded, a path has at least as many bytes as it has UTF-16 units.
    return path.size() >= kMaxPathBytes || QFile::encodeName(path).size() >= kMaxPathBytes;
}

} // namespace

QString FindFolderNoCase(const QString& path, std::vector<FolderStamp>* listed)
{
    if (path.isEmpty() || TooLongForAPath(path))
        return {};
    if (QFileInfo(path).isDir())
        return path;
    // The longest leading part that exists as written stays as written; each part after it is
    // looked up in its parent's listing. One pass from the root down, so a path of thousands of
    // parts costs time and memory in proportion to its length.
    QString real = QStringLiteral(".");
    qsizetype rest = 0;
    for (qsizetype slash = path.indexOf(QLatin1Char('/')); slash >= 0;
         slash = path.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString prefix = slash == 0 ? QStringLiteral("/") : path.left(slash);
        if (!QFileInfo(prefix).isDir())
            break;
        real = prefix;
        rest = slash + 1;
    }
    for (const QStringView part : QStringView(path).mid(rest).split(u'/')) {
        if (part.isEmpty())
            return {};
        if (listed)
            listed->push_back(StampFolder(real));
        real = FolderListing(real).findFolder(part.toString());
        if (real.isEmpty())
            return {};
    }
    return real;
}

QString FindFileNoCase(const QString& path, FolderListingCache* cache)
{
    if (TooLongForAPath(path))
        return {};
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
