#include "platform/core/FileLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <cstring>
#include <system_error>
#include <thread>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace qvx {

namespace {

quint32 HashBytes(const char* data, std::size_t length)
{
    quint32 hash = 2166136261u; // FNV-1a
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 16777619u;
    return hash;
}

bool IsAscii(const char* name, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            return false;
    return true;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

quint32 HashAsciiLower(const char* data, std::size_t length)
{
    quint32 hash = 2166136261u; // FNV-1a, as HashBytes over the lower-case form
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(AsciiLower(data[i]))) * 16777619u;
    return hash;
}

// Appends the lower-case form of a file name's bytes; plain ASCII names need no decoding.
void AppendFolded(QByteArray& out, const char* name, std::size_t length)
{
    if (!IsAscii(name, length)) {
        out += QFile::encodeName(QFile::decodeName(QByteArray(name, qsizetype(length))).toLower());
        return;
    }
    const qsizetype at = out.size();
    out.append(name, qsizetype(length));
    char* folded = out.data() + at;
    for (std::size_t i = 0; i < length; ++i)
        if (folded[i] >= 'A' && folded[i] <= 'Z')
            folded[i] = char(folded[i] - 'A' + 'a');
}

} // namespace

FolderListing::FolderListing(const QString& folder) : m_folder(folder)
{
    QFileInfo info(folder);
    m_exists = info.isDir();
    if (!m_exists)
        return;
    m_names.reserve(1 << 16);
#ifdef Q_OS_UNIX
    // One pass over the directory; the entry type comes with the name, so no file is looked at.
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        m_exists = false;
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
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
        add(name, std::strlen(name), kind);
    }
    closedir(dir);
#else
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QByteArray name = QFile::encodeName(it.fileName());
        const QFileInfo entry = it.fileInfo();
        add(name.constData(), std::size_t(name.size()),
            entry.isDir()    ? Kind::Folder
            : entry.isFile() ? Kind::File
                             : Kind::Other);
    }
#endif
    buildIndex();
}

void FolderListing::add(const char* name, std::size_t length, Kind kind)
{
    if (length > 4096)
        return; // far longer than any file name a folder can hold; the lengths are 16-bit
    Entry entry{};
    entry.offset = quint32(m_names.size());
    entry.realLength = quint16(length);
    entry.kind = kind;
    m_names.append(name, qsizetype(length));
    if (IsAscii(name, length)) {
        entry.hash = HashAsciiLower(name, length);
    } else {
        const qsizetype folded = m_names.size();
        AppendFolded(m_names, name, length);
        entry.foldedLength = quint16(m_names.size() - folded);
        entry.hash = HashBytes(m_names.constData() + folded, std::size_t(entry.foldedLength));
    }
    m_entries.push_back(entry);
}

bool FolderListing::foldedEquals(const Entry& entry, QByteArrayView folded) const
{
    const char* real = m_names.constData() + entry.offset;
    if (entry.foldedLength != 0)
        return QByteArrayView(real + entry.realLength, entry.foldedLength) == folded;
    if (folded.size() != entry.realLength)
        return false;
    for (qsizetype i = 0; i < folded.size(); ++i)
        if (AsciiLower(real[i]) != folded[i])
            return false;
    return true;
}

void FolderListing::buildIndex()
{
    std::size_t size = 16;
    while (size < m_entries.size() * 2)
        size *= 2;
    m_index.assign(size, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::size_t slot = m_entries[i].hash & (size - 1);
        while (m_index[slot] != 0)
            slot = (slot + 1) & (size - 1);
        m_index[slot] = quint32(i + 1);
    }
}

QString FolderListing::pathOf(const Entry& entry) const
{
    const QString real =
        QFile::decodeName(QByteArray(m_names.constData() + entry.offset, qsizetype(entry.realLength)));
    return JoinFolderAndFile(m_folder, real);
}

QString FolderListing::find(const QString& name, Kind wanted) const
{
    if (!m_exists || name.isEmpty() || m_index.empty())
        return {};
    const QByteArray exact = QFile::encodeName(name);
    QByteArray folded;
    AppendFolded(folded, exact.constData(), std::size_t(exact.size()));
    const quint32 hash = HashBytes(folded.constData(), std::size_t(folded.size()));
    const std::size_t mask = m_index.size() - 1;
    const Entry* best = nullptr;
    QByteArrayView bestName;
    // Every entry of this lower-case form lies on the probe chain; the exact name wins, else the
    // smallest real name, so the choice does not depend on listing order.
    for (std::size_t slot = hash & mask; m_index[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& entry = m_entries[m_index[slot] - 1];
        if (entry.hash != hash || entry.kind != wanted || !foldedEquals(entry, folded))
            continue;
        const QByteArrayView real(m_names.constData() + entry.offset, entry.realLength);
        if (real == exact)
            return pathOf(entry);
        if (!best || real < bestName) {
            best = &entry;
            bestName = real;
        }
    }
    return best ? pathOf(*best) : QString();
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
    for (const Entry& entry : m_entries) {
        if (entry.kind == Kind::Folder)
            continue;
        const QString path = pathOf(entry);
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            result << path;
    }
    result.sort();
    return result;
}

namespace {

// A folder named in other letter case ("roms" for "ROMs") is read under its real name.
std::shared_ptr<FolderListing> ReadListing(const QString& folder)
{
    const QString real = FindFolderNoCase(folder);
    return std::make_shared<FolderListing>(real.isEmpty() ? folder : real);
}

} // namespace

const FolderListing& FolderListingCache::get(const QString& folder)
{
    auto it = m_listings.find(folder);
    if (it == m_listings.end())
        it = m_listings.insert(folder, ReadListing(folder));
    return *it.value();
}

void FolderListingCache::prefetch(const QStringList& folders)
{
    QStringList wanted;
    for (const QString& folder : folders)
        if (!m_listings.contains(folder) && !wanted.contains(folder))
            wanted << folder;
    std::vector<std::shared_ptr<FolderListing>> read(wanted.size());
    const auto readOne = [&wanted, &read](qsizetype i) { read[i] = ReadListing(wanted[i]); };
    std::vector<std::thread> threads;
    for (qsizetype i = 1; i < wanted.size(); ++i) {
        try {
            threads.emplace_back(readOne, i);
        } catch (const std::system_error&) {
            readOne(i); // no thread to be had: read it here
        }
    }
    if (!wanted.isEmpty())
        readOne(0);
    for (std::thread& thread : threads)
        thread.join();
    for (qsizetype i = 0; i < wanted.size(); ++i)
        m_listings.insert(wanted[i], read[i]);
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

QString FindFolderNoCase(const QString& path)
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
