#include "platform/core/FileLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtAlgorithms>
#include <QtEndian>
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
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace qvx {

namespace {

// Each entry starts with a head byte whose top bit is set, which no byte of an ASCII stem has: such
// a stem needs no length, it ends where the next head (or the mark after the last entry) begins. A
// stem with bytes beyond ASCII makes a long entry: its length, the stem, then its lower-case form
// after a two-byte length.
constexpr quint8 kHeadBit = 0x80;
constexpr quint8 kLongBit = 0x40;
constexpr quint8 kOtherFlag = 0x20; // neither file nor folder: a FIFO, socket, device or dangling link
constexpr quint8 kDirFlag = 0x10;
constexpr quint8 kCaseBits = 0x0F; // letter case of a suffix stored as a mask
constexpr qsizetype kMaxMaskedSuffix = 4;
constexpr std::size_t kMaxStem = 255;
// Stems are read and written a word at a time, up to this many bytes past their end.
constexpr std::size_t kSlack = 16;
// Entry offsets are 32 bits wide, and the index keeps part of a name's hash in the bits they leave.
constexpr std::size_t kMaxBlock = 0xF0000000u;
constexpr std::size_t kNotFound = ~std::size_t(0);
// A folder changed this close to the moment its listing was read may change again within the same
// time stamp, so such a listing is not trusted past the next check.
constexpr qint64 kRacyNs = 2'000'000'000;

constexpr quint64 kHighBits = 0x8080808080808080ull;

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool AsciiUpperLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

quint64 LoadWord(const char* p)
{
    return qFromLittleEndian<quint64>(p);
}

// The first n bytes of w (n < 8), the others zero.
quint64 FirstBytes(quint64 w, std::size_t n)
{
    return w & ((quint64(1) << (8 * n)) - 1);
}

// The hash ignores letter case by setting 0x20 in every byte, which ASCII upper and lower case
// differ in: names of one lower-case form get one hash (a few others share it, and are told apart
// by their bytes). Eight bytes at a time; a shorter last word is filled up with zero bytes first.
constexpr quint64 kCaseBitsOfWord = 0x2020202020202020ull;

quint64 MixWord(quint64 hash, quint64 word)
{
    return (hash ^ (word | kCaseBitsOfWord)) * 0x9E3779B97F4A7C15ull;
}

quint64 FinishHash(quint64 hash, std::size_t length)
{
    hash = (hash ^ length) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 29);
}

// The hash of a lower-case form; reads nothing past its end.
quint64 HashFolded(const char* data, std::size_t length)
{
    quint64 hash = 0;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8)
        hash = MixWord(hash, LoadWord(data + i));
    if (i < length) {
        char tail[8] = {};
        std::memcpy(tail, data + i, length - i);
        hash = MixWord(hash, LoadWord(tail));
    }
    return FinishHash(hash, length);
}

// Length of an ASCII stem ended by a byte with the top bit set, with the hash of its lower case
// (as HashFolded of it). Reads up to seven bytes past that byte.
inline std::size_t AsciiStem(const char* stem, quint64& hash)
{
    quint64 h = 0;
    std::size_t n = 0;
    for (;; n += 8) {
        const quint64 w = LoadWord(stem + n);
        const quint64 high = w & kHighBits;
        if (high) {
            const std::size_t rest = std::size_t(qCountTrailingZeroBits(high)) / 8;
            if (rest)
                h = MixWord(h, FirstBytes(w, rest));
            n += rest;
            break;
        }
        h = MixWord(h, w);
    }
    hash = FinishHash(h, n);
    return n;
}

// Length of an ASCII stem ended by a byte with the top bit set (AsciiStem without the hash).
inline std::size_t AsciiStemLength(const char* stem)
{
    for (std::size_t n = 0;; n += 8)
        if (const quint64 high = LoadWord(stem + n) & kHighBits)
            return n + std::size_t(qCountTrailingZeroBits(high)) / 8;
}

// A cheap key of a stem that does not depend on its letter case: two stems of the same lower case
// have the same key (setting 0x20 in every byte makes a letter's two cases one; other bytes equal
// in the lower case are equal already). It looks at the first and the last eight bytes and the
// length only, which tells apart nearly all names for a fraction of a hash of every byte.
inline quint64 CaselessKey(const char* stem, std::size_t length)
{
    constexpr quint64 kCaseBits = 0x2020202020202020ull;
    const quint64 word = LoadWord(stem);
    const quint64 first = (length >= 8 ? word : FirstBytes(word, length)) | kCaseBits;
    const quint64 last = length > 8 ? LoadWord(stem + length - 8) | kCaseBits : 0;
    quint64 key = (first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ length;
    key ^= key >> 29;
    key *= 0xBF58476D1CE4E5B9ull;
    return key ^ (key >> 32);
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

std::size_t HomeSlot(quint64 hash, std::size_t slotCount)
{
    return std::size_t(((hash >> 32) * slotCount) >> 32);
}

qint64 NowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// One entry of a listing, read in place.
struct Record {
    quint8 head;
    const char* stem;
    std::size_t stemLength;
    const char* folded; // null: the ASCII lower case of stem
    std::size_t foldedLength;
    std::size_t size; // bytes the entry takes

    static Record At(const char* data, std::size_t offset)
    {
        Record r{};
        const char* p = data + offset;
        r.head = static_cast<quint8>(p[0]);
        if (r.head & kLongBit) {
            r.stemLength = static_cast<unsigned char>(p[1]);
            r.stem = p + 2;
            quint16 n = 0;
            std::memcpy(&n, r.stem + r.stemLength, sizeof n);
            r.folded = r.stem + r.stemLength + 2;
            r.foldedLength = n;
            r.size = 4 + r.stemLength + n;
        } else {
            quint64 unused = 0;
            r.stem = p + 1;
            r.stemLength = AsciiStem(r.stem, unused);
            r.foldedLength = r.stemLength;
            r.size = 1 + r.stemLength;
        }
        return r;
    }

    bool isDir() const { return head & kDirFlag; }
    bool isOther() const { return head & kOtherFlag; }
    quint8 suffixCase() const { return quint8(head & kCaseBits); }
    bool foldsTo(const char* lower, std::size_t length) const
    {
        if (folded)
            return foldedLength == length && std::memcmp(folded, lower, length) == 0;
        if (length != stemLength)
            return false;
        for (std::size_t i = 0; i < stemLength; ++i)
            if (AsciiLower(stem[i]) != lower[i])
                return false;
        return true;
    }
};

#ifdef Q_OS_LINUX
constexpr quint64 kOnes = 0x0101010101010101ull;

void StoreWord(char* p, quint64 w)
{
    qToLittleEndian(w, p);
}

// The fixed part of the kernel's linux_dirent64 record: inode, offset, record length, type, name.
constexpr std::size_t kDirentLengthAt = 16;
constexpr std::size_t kDirentTypeAt = 18;
constexpr std::size_t kDirentNameAt = 19;

// Length of the name in a linux_dirent64 record of reclen bytes. The kernel rounds the record up to
// eight bytes past the zero byte that ends the name, so that byte lies in the record's last word.
std::size_t DirentNameLength(const char* record, std::size_t reclen)
{
    if (reclen >= 24 && reclen % 8 == 0) {
        const std::size_t from = reclen - 8;
        quint64 w = LoadWord(record + from);
        if (from < kDirentNameAt)
            w |= (quint64(1) << (8 * (kDirentNameAt - from))) - 1; // the fixed part holds no end of name
        const quint64 zero = (w - kOnes) & ~w & kHighBits;
        if (zero)
            return from + std::size_t(qCountTrailingZeroBits(zero)) / 8 - kDirentNameAt;
    }
    return strnlen(record + kDirentNameAt, reclen > kDirentNameAt ? reclen - kDirentNameAt : 0);
}
#endif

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

FileState FileStateOf(const QString& path)
{
    FileState stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
#ifdef Q_OS_LINUX
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
#else
    stamp.modifiedNs = qint64(st.st_mtime) * 1'000'000'000;
    stamp.changedNs = qint64(st.st_ctime) * 1'000'000'000;
#endif
    stamp.bytes = qint64(st.st_size);
#else
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return stamp;
    stamp.bytes = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
#endif
    stamp.regular = true;
    return stamp;
}

FolderListing::Block::~Block()
{
    std::free(m_data);
}

bool FolderListing::Block::reserveMore(std::size_t n)
{
    if (m_capacity - m_size >= n)
        return true;
    if (n > kMaxBlock - m_size)
        return false;
    // From the C allocator, as any buffer of names: a large block has pages of its own the first
    // time and goes back to the system when the listing goes; once one has gone, the allocator
    // keeps such blocks for the next read, which so takes no fresh pages (each costs more than
    // reading a hundred names).
    const std::size_t capacity = std::max({2 * m_capacity, m_size + n, std::size_t(1) << 16});
    void* grown = std::realloc(m_data, capacity);
    if (!grown)
        return false;
    m_data = static_cast<char*>(grown);
    m_capacity = capacity;
    return true;
}

void FolderListing::Block::swap(Block& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}

void FolderListing::Block::shrinkTo(std::size_t reserve)
{
    if (!m_data || m_capacity - m_size <= reserve)
        return;
    // Shrinking in place never fails to keep the bytes; a smaller block elsewhere is only taken
    // when it is to be had.
    if (void* smaller = std::realloc(m_data, m_size + reserve)) {
        m_data = static_cast<char*>(smaller);
        m_capacity = m_size + reserve;
    }
}

FolderListing::FolderListing(const QString& folder, const QString& suffix, Index when) : m_folder(folder)
{
    m_suffix = suffix.toLower().toUtf8();
    bool ascii = true;
    for (const QChar c : suffix)
        ascii = ascii && c.unicode() < 0x80;
    m_stripSuffix = !m_suffix.isEmpty() && ascii && m_suffix.size() <= kMaxMaskedSuffix;
    if (!m_suffix.isEmpty() && !m_stripSuffix)
        m_suffix = QFile::encodeName(suffix.toLower());
#ifdef Q_OS_LINUX
    // Opening it as a folder tells whether it is one (a link counts as what it points to); a path
    // with a zero byte in it names nothing.
    m_exists = !folder.contains(QChar(0)) && read();
#else
    m_exists = QFileInfo(folder).isDir() && read();
#endif
    if (m_exists) {
        if (when == Index::Now)
            buildIndex();
        else
            endRecords();
    }
}

FolderListing::~FolderListing() = default;

void FolderListing::index()
{
    if (m_exists && !m_indexed)
        buildIndex();
}

#ifdef Q_OS_LINUX
bool FolderListing::read()
{
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The kernel's records go into one buffer, and each name from there into its entry: no library
    // call and no copy of the record per name. Zeroed, so that the bytes read past a name's end are
    // never undefined.
    constexpr std::size_t kBatch = 64 * 1024;
    char* const batch = static_cast<char*>(std::calloc(1, kBatch + kSlack));
    if (!batch) {
        ::close(fd);
        return false;
    }
    const bool filtered = !m_suffix.isEmpty();
    // A suffix of up to four ASCII bytes is matched as one word: each letter's byte with 0x20 set
    // must equal the lower-case letter, every other byte must be as it is.
    const std::size_t suffixLength = m_stripSuffix ? std::size_t(m_suffix.size()) : 0;
    quint32 suffixWord = 0, suffixLetters = 0;
    for (std::size_t i = 0; i < suffixLength; ++i) {
        const char c = m_suffix[qsizetype(i)];
        suffixWord |= quint32(static_cast<unsigned char>(c)) << (8 * i);
        if (c >= 'a' && c <= 'z')
            suffixLetters |= quint32(0x20) << (8 * i);
    }
    bool full = false;
    for (long got; !full && (got = ::syscall(SYS_getdents64, fd, batch, kBatch)) > 0;) {
        const auto end = std::size_t(got);
        if (!m_block.reserveMore(end + kSlack))
            break; // out of memory: what was read still answers
        char* data = m_block.data();
        char* out = data + m_block.size();
        std::size_t count = 0; // added to m_count after the batch: a local stays in a register
        for (std::size_t at = 0; at < end;) {
            const char* record = batch + at;
            const std::size_t reclen = qFromUnaligned<quint16>(record + kDirentLengthAt);
            if (reclen <= kDirentNameAt || reclen > end - at)
                break;
            at += reclen;
            const char* name = record + kDirentNameAt;
            const std::size_t length = DirentNameLength(record, reclen);
            if (name[0] == '.' && (length == 1 || (length == 2 && name[1] == '.')))
                continue;
            quint8 suffixCase = 0;
            if (suffixLength) {
                if (length < suffixLength)
                    continue;
                quint32 tail = 0;
                if (length >= 4)
                    tail = qFromLittleEndian<quint32>(name + length - 4) >> (8 * (4 - suffixLength));
                else
                    for (std::size_t i = 0; i < suffixLength; ++i)
                        tail |= quint32(static_cast<unsigned char>(name[length - suffixLength + i])) << (8 * i);
                if ((tail | suffixLetters) != suffixWord)
                    continue;
                // Bit 8i says byte i is an upper-case letter; the product gathers bits 0, 8, 16, 24 into
                // bits 21 to 24.
                const quint32 upper = (~tail & suffixLetters) >> 5;
                suffixCase = quint8(((upper * 0x204081u) >> 21) & kCaseBits);
            } else if (filtered && !EndsWithNoCase(name, length, m_suffix)) {
                continue;
            }
            const unsigned char type = static_cast<unsigned char>(record[kDirentTypeAt]);
            Kind kind = type == DT_DIR ? Kind::Folder : type == DT_REG ? Kind::File : Kind::Other;
            if (type == DT_UNKNOWN || type == DT_LNK) {
                // A link counts as what it points to; a dangling one as neither file nor folder.
                struct stat st {};
                kind = Kind::Other;
                if (fstatat(fd, name, &st, 0) == 0)
                    kind = S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
            }
            if (filtered && kind != Kind::File)
                continue; // a look-up of files needs nothing else
            const std::size_t stemLength = length - suffixLength;
            if (stemLength > kMaxStem)
                continue; // longer than any file name a folder can hold here
            // The entry is never longer than the record it comes from, so the room taken for the
            // whole batch holds it, and the word copy's overrun too. It counts once it is known to
            // be ASCII.
            out[0] = char(kHeadBit | (kind == Kind::Folder  ? kDirFlag
                                      : kind == Kind::Other ? kOtherFlag
                                                            : 0) |
                          suffixCase);
            quint64 seen = 0;
            for (std::size_t i = 0; i < stemLength; i += 8) {
                const quint64 w = LoadWord(name + i);
                seen |= i + 8 <= stemLength ? w : FirstBytes(w, stemLength - i);
                StoreWord(out + 1 + i, w);
            }
            if (seen & kHighBits) {
                // Beyond ASCII: the entry takes its lower-case form too, which may be longer than
                // the kernel's record, so it gets room of its own.
                m_block.setSize(std::size_t(out - data));
                m_count += count;
                count = 0;
                if (!add(name, length, kind) || !m_block.reserveMore(end - at + kSlack)) {
                    full = true;
                    break;
                }
                data = m_block.data();
                out = data + m_block.size();
                continue;
            }
            out += 1 + stemLength;
            ++count;
        }
        if (!full)
            m_block.setSize(std::size_t(out - data));
        m_count += count;
    }
    std::free(batch);
    ::close(fd);
    return true;
}
#else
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
#endif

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
    const std::size_t need = ascii ? 1 + stemLength : 4 + stemLength + std::size_t(folded.size());
    if (!m_block.reserveMore(need + kSlack))
        return false;
    char* out = m_block.data() + m_block.size();
    const quint8 kindFlag = kind == Kind::Folder ? kDirFlag : kind == Kind::Other ? kOtherFlag : 0;
    out[0] = char(kHeadBit | kindFlag | (ascii ? 0 : kLongBit) | SuffixCase(name + stemLength, suffixLength));
    if (ascii) {
        std::memcpy(out + 1, name, stemLength);
    } else {
        out[1] = char(stemLength);
        std::memcpy(out + 2, name, stemLength);
        const auto n = quint16(folded.size());
        std::memcpy(out + 2 + stemLength, &n, sizeof n);
        std::memcpy(out + 4 + stemLength, folded.constData(), n);
    }
    m_block.setSize(m_block.size() + need);
    ++m_count;
    return true;
}

bool FolderListing::endRecords()
{
    m_recordsEnd = m_block.size();
    m_used = m_block.size();
    // The mark after the last entry ends its stem. Every entry was added with room for it.
    if (!m_block.reserveMore(kSlack))
        return false; // no entries, and not even a page to be had
    m_block.data()[m_recordsEnd] = char(kHeadBit);
    return true;
}

bool FolderListing::buildIndex()
{
    // Without an index (no memory for it) every look-up reads the entries one by one.
    m_indexed = false;
    if (!endRecords())
        return false;
    m_indexAt = (m_recordsEnd + 1 + 3) / 4 * 4;
    // Four entries in five slots: a name that is not there, as most of a scan's look-ups are, ends its
    // probe after a dozen slots or so (some fifty at nine in ten), for half a byte a name more. Probes
    // read an entry only when the part of its name's hash kept beside its offset matches.
    m_slots = m_count + m_count / 4 + 1;
    if (!m_block.reserveMore(m_indexAt - m_recordsEnd + m_slots * sizeof(quint32) + kSlack)) {
        m_slots = 0;
        return false;
    }
    char* data = m_block.data();
    // An entry's offset + 1 is below 2^bits; the bits above hold part of its hash.
    int bits = 0;
    while (bits < 32 && (quint64(1) << bits) <= m_recordsEnd)
        ++bits;
    m_tagMask = bits >= 32 ? 0 : ~quint32((quint64(1) << bits) - 1);
    auto* index = reinterpret_cast<quint32*>(data + m_indexAt);
    std::memset(index, 0, m_slots * sizeof(quint32));
    // Locals, as the stores into the index could otherwise change the members for all the compiler
    // knows.
    const std::size_t slotCount = m_slots;
    const std::size_t end = m_recordsEnd;
    const quint32 tagMask = m_tagMask;
    for (std::size_t at = 0; at < end;) {
        quint64 hash = 0;
        std::size_t size = 0;
        if (static_cast<quint8>(data[at]) & kLongBit) {
            const Record r = Record::At(data, at);
            hash = HashFolded(r.folded, r.foldedLength);
            size = r.size;
        } else {
            size = 1 + AsciiStem(data + at + 1, hash);
        }
        std::size_t slot = HomeSlot(hash, slotCount);
        while (index[slot] != 0)
            slot = slot + 1 == slotCount ? 0 : slot + 1;
        index[slot] = quint32(at + 1) | (quint32(hash) & tagMask);
        at += size;
    }
    m_block.setSize(m_indexAt + m_slots * sizeof(quint32));
    m_used = m_block.size();
    m_indexed = true;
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

template <typename Visit>
void FolderListing::forEachFolding(const char* folded, std::size_t foldedLength, Kind wanted, Visit&& visit) const
{
    const char* data = m_block.data();
    if (!m_indexed) {
        for (std::size_t at = 0; at < m_recordsEnd;) {
            const Record r = Record::At(data, at);
            const Kind kind = r.isDir() ? Kind::Folder : r.isOther() ? Kind::Other : Kind::File;
            if (kind == wanted && r.foldsTo(folded, foldedLength) && !visit(at))
                return;
            at += r.size;
        }
        return;
    }
    const quint64 hash = HashFolded(folded, foldedLength);
    const quint32 tag = quint32(hash) & m_tagMask;
    const auto* index = reinterpret_cast<const quint32*>(data + m_indexAt);
    // Every entry of this lower-case form lies on the probe chain.
    for (std::size_t slot = HomeSlot(hash, m_slots); index[slot] != 0;
         slot = slot + 1 == m_slots ? 0 : slot + 1) {
        if ((index[slot] & m_tagMask) != tag)
            continue;
        const std::size_t at = (index[slot] & ~m_tagMask) - 1;
        const Record r = Record::At(data, at);
        const Kind kind = r.isDir() ? Kind::Folder : r.isOther() ? Kind::Other : Kind::File;
        if (kind == wanted && r.foldsTo(folded, foldedLength) && !visit(at))
            return;
    }
}

std::size_t FolderListing::locate(const QString& name, Kind wanted) const
{
    if (!m_exists || name.isEmpty())
        return kNotFound;
    const std::size_t suffixLength = m_stripSuffix ? std::size_t(m_suffix.size()) : 0;
    // No entry has a longer stem, and a name has at least as many bytes as UTF-16 units.
    if (std::size_t(name.size()) > kMaxStem + suffixLength)
        return kNotFound;
    // Plain ASCII names, nearly all, are encoded and folded on the stack.
    char ascii[kMaxStem + kMaxMaskedSuffix + 1];
    char lowerAscii[kMaxStem + kMaxMaskedSuffix + 1];
    QByteArray encoded;
    const char* exact = ascii;
    const auto length = std::size_t(name.size());
    bool plain = true;
    for (std::size_t i = 0; plain && i < length; ++i) {
        const char16_t c = name[qsizetype(i)].unicode();
        plain = c < 0x80;
        ascii[i] = char(c);
    }
    std::size_t exactLength = length;
    if (!plain) {
        encoded = QFile::encodeName(name);
        exact = encoded.constData();
        exactLength = std::size_t(encoded.size());
    }
    if (!m_suffix.isEmpty() && (wanted != Kind::File || !EndsWithNoCase(exact, exactLength, m_suffix)))
        return kNotFound;
    const std::size_t stemLength = exactLength - suffixLength;
    if (stemLength > kMaxStem)
        return kNotFound;
    const quint8 exactCase = SuffixCase(exact + stemLength, suffixLength);
    QByteArray foldedBytes;
    const char* folded = lowerAscii;
    std::size_t foldedLength = stemLength;
    if (plain) {
        for (std::size_t i = 0; i < stemLength; ++i)
            lowerAscii[i] = AsciiLower(exact[i]);
    } else {
        foldedBytes = Folded(exact, stemLength);
        folded = foldedBytes.constData();
        foldedLength = std::size_t(foldedBytes.size());
    }
    std::size_t best = kNotFound;
    QByteArray bestName;
    // The exact name wins, else the smallest real name, so the choice does not depend on listing
    // order.
    const char* data = m_block.data();
    forEachFolding(folded, foldedLength, wanted, [&](std::size_t at) {
        const Record r = Record::At(data, at);
        if (r.stemLength == stemLength && std::memcmp(r.stem, exact, stemLength) == 0 &&
            r.suffixCase() == exactCase) {
            best = at;
            return false;
        }
        if (best == kNotFound) {
            best = at;
            return true;
        }
        if (bestName.isEmpty())
            bestName = realName(best);
        QByteArray real = realName(at);
        if (real < bestName) {
            best = at;
            bestName = std::move(real);
        }
        return true;
    });
    return best;
}

QString FolderListing::find(const QString& name, Kind wanted) const
{
    const std::size_t at = locate(name, wanted);
    return at != kNotFound ? pathOf(at) : QString();
}

QString FolderListing::findFile(const QString& name) const
{
    return find(name, Kind::File);
}

bool FolderListing::hasFile(const QString& name) const
{
    return locate(name, Kind::File) != kNotFound;
}

QString FolderListing::findFolder(const QString& name) const
{
    return find(name, Kind::Folder);
}

struct FolderListing::NameSet {
    struct Stem {
        QByteArray folded;
        quint64 key; // CaselessKey of folded
    };
    std::vector<Stem> stems;    // each lower-case stem once
    std::vector<int> ofName;    // for each name given: its stem, or -1 when no entry can match it
    std::vector<quint32> table; // stem + 1 by key, open addressing; 0 is a free slot
    std::size_t mask = 0;
    // One bit for each stem's key, so nearly every entry that is none of them is passed over
    // without a probe.
    quint64 filter[64] = {};
    static std::size_t filterBit(quint64 key) { return std::size_t(key >> 52); }
    bool mayHold(quint64 key) const { return (filter[filterBit(key) / 64] >> (filterBit(key) % 64)) & 1; }
};

FolderListing::NameSet FolderListing::nameSet(const QStringList& names) const
{
    NameSet set;
    std::size_t size = 4;
    while (size < 2 * std::size_t(names.size()))
        size *= 2;
    set.table.assign(size, 0);
    set.mask = size - 1;
    const std::size_t suffixLength = m_stripSuffix ? std::size_t(m_suffix.size()) : 0;
    for (const QString& name : names) {
        // Only names a look-up could answer (see locate).
        const QByteArray exact = QFile::encodeName(name);
        const auto length = std::size_t(exact.size());
        if (length == 0 || length < suffixLength || length - suffixLength > kMaxStem ||
            (!m_suffix.isEmpty() && !EndsWithNoCase(exact.constData(), length, m_suffix))) {
            set.ofName.push_back(-1);
            continue;
        }
        QByteArray folded = Folded(exact.constData(), length - suffixLength);
        folded.reserve(folded.size() + 8); // CaselessKey reads whole words
        const quint64 key = CaselessKey(folded.constData(), std::size_t(folded.size()));
        std::size_t slot = std::size_t(key >> 32) & set.mask;
        for (; set.table[slot] != 0; slot = (slot + 1) & set.mask)
            if (set.stems[set.table[slot] - 1].key == key && set.stems[set.table[slot] - 1].folded == folded)
                break;
        if (set.table[slot] == 0) {
            set.stems.push_back({std::move(folded), key});
            set.table[slot] = quint32(set.stems.size());
            set.filter[NameSet::filterBit(key) / 64] |= quint64(1) << (NameSet::filterBit(key) % 64);
        }
        set.ofName.push_back(int(set.table[slot]) - 1);
    }
    return set;
}

template <typename Visit> void FolderListing::forEachInSet(const NameSet& set, Visit&& visit) const
{
    if (set.stems.empty())
        return;
    const char* data = m_block.data();
    for (std::size_t at = 0; at < m_recordsEnd;) {
        const auto head = static_cast<quint8>(data[at]);
        quint64 key = 0;
        std::size_t size = 0;
        if (head & kLongBit) {
            const Record r = Record::At(data, at);
            key = CaselessKey(r.folded, r.foldedLength);
            size = r.size;
        } else {
            const std::size_t length = AsciiStemLength(data + at + 1);
            key = CaselessKey(data + at + 1, length);
            size = 1 + length;
        }
        if (!(head & (kDirFlag | kOtherFlag)) && set.mayHold(key)) {
            for (std::size_t slot = std::size_t(key >> 32) & set.mask; set.table[slot] != 0;
                 slot = (slot + 1) & set.mask) {
                const std::size_t i = set.table[slot] - 1;
                const NameSet::Stem& stem = set.stems[i];
                if (stem.key == key &&
                    Record::At(data, at).foldsTo(stem.folded.constData(), std::size_t(stem.folded.size())))
                    visit(at, i);
            }
        }
        at += size;
    }
}

std::vector<char> FolderListing::findFiles(const QStringList& names) const
{
    std::vector<char> found(std::size_t(names.size()), 0);
    if (!m_exists)
        return found;
    if (m_indexed) {
        for (qsizetype i = 0; i < names.size(); ++i)
            found[std::size_t(i)] = hasFile(names[i]);
        return found;
    }
    const NameSet set = nameSet(names);
    std::vector<char> there(set.stems.size(), 0);
    forEachInSet(set, [&there](std::size_t, std::size_t i) { there[i] = 1; });
    for (std::size_t i = 0; i < found.size(); ++i)
        found[i] = set.ofName[i] >= 0 && there[std::size_t(set.ofName[i])];
    return found;
}

void FolderListing::keepOnly(const QStringList& names)
{
    if (!m_exists)
        return;
    // The entries a look-up of each name could choose (see locate): through the index when there
    // is one, else in one pass; either way the cost goes with the names, not the other entries.
    std::vector<std::size_t> kept;
    const NameSet set = nameSet(names);
    if (m_indexed) {
        for (const NameSet::Stem& stem : set.stems)
            forEachFolding(stem.folded.constData(), std::size_t(stem.folded.size()), Kind::File,
                           [&kept](std::size_t at) {
                               kept.push_back(at);
                               return true;
                           });
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    } else {
        forEachInSet(set, [&kept](std::size_t at, std::size_t) {
            if (kept.empty() || kept.back() != at)
                kept.push_back(at);
        });
    }
    Block smaller;
    std::size_t bytes = 0;
    for (const std::size_t at : kept)
        bytes += Record::At(m_block.data(), at).size;
    if (!smaller.reserveMore(bytes + kSlack))
        return; // no memory to be had: the whole listing answers as well
    for (const std::size_t at : kept) {
        const std::size_t size = Record::At(m_block.data(), at).size;
        std::memcpy(smaller.data() + smaller.size(), m_block.data() + at, size);
        smaller.setSize(smaller.size() + size);
    }
    m_block.swap(smaller);
    m_count = kept.size();
    if (buildIndex())
        m_block.shrinkTo(kSlack);
    m_used = m_block.size();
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
    // Indexed at the first look-up (get), so a listing read whole (unindexed) never needs one.
    held.listing = std::make_shared<FolderListing>(read, suffix, FolderListing::Index::Later);
    for (const FolderStamp& stamp : held.stamps)
        held.racy = held.racy || (stamp.exists && stamp.modifiedNs > startNs - kRacyNs);
    return held;
}

const FolderListing& FolderListingCache::get(const QString& folder)
{
    FolderListing& listing = held(folder);
    listing.index();
    return listing;
}

const FolderListing& FolderListingCache::unindexed(const QString& folder)
{
    return held(folder);
}

FolderListing& FolderListingCache::held(const QString& folder)
{
    auto it = m_listings.find(folder);
    if (it == m_listings.end()) {
        Held held = readListing(folder, m_suffix);
        if (m_keep)
            held.listing->keepOnly(*m_keep);
        it = m_listings.insert(folder, std::move(held));
    }
    return *it.value().listing;
}

void FolderListingCache::keepOnly(const QStringList& names)
{
    m_keep = names;
    for (Held& held : m_listings)
        held.listing->keepOnly(names);
}

void FolderListingCache::prefetch(const QStringList& folders)
{
    prefetch({{this, folders}});
}

void FolderListingCache::prefetch(const QStringList& folders, const ListingRead& read)
{
    prefetch({{this, folders}}, read);
}

void FolderListingCache::prefetch(const std::vector<std::pair<FolderListingCache*, QStringList>>& work,
                                  const ListingRead& read)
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
    const auto readOne = [&jobs, &read](std::size_t i) {
        jobs[i].held = readListing(jobs[i].folder, jobs[i].cache->m_suffix);
        if (const std::optional<QStringList>& keep = jobs[i].cache->m_keep)
            jobs[i].held.listing->keepOnly(*keep);
        if (read)
            read(jobs[i].folder, *jobs[i].held.listing);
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

std::vector<std::vector<FolderStamp>> FolderListingCache::readStamps() const
{
    std::vector<std::vector<FolderStamp>> result;
    result.reserve(std::size_t(m_listings.size()));
    for (const Held& held : m_listings)
        result.push_back(held.stamps);
    return result;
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
    // Encoded, a path has at least as many bytes as it has UTF-16 units, and at most three times.
    return path.size() >= kMaxPathBytes ||
           (path.size() * 3 >= kMaxPathBytes && QFile::encodeName(path).size() >= kMaxPathBytes);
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
    if (!cache)
        return !FindFileNoCase(path, cache).isEmpty();
    // As FindFileNoCase with a cache, without building the path found.
    if (TooLongForAPath(path))
        return false;
    QString parent, name;
    SplitPath(path, parent, name);
    return !name.isEmpty() && cache->get(parent).hasFile(name);
}

FilesInFolder::FilesInFolder(const QString& folder, FolderListingCache& cache)
    : m_folder(folder), m_cache(&cache)
{
    // A name without separators neither adds nor takes part in a doubled one, so the collapsed
    // path is the collapsed folder part followed by the name, split off at the folder part's end.
    QString prefix = folder + QLatin1Char('/');
    prefix.replace(QStringLiteral("//"), QStringLiteral("/"));
    m_units = prefix.size();
    m_bytes = QFile::encodeName(prefix).size();
    m_parent = prefix.size() == 1 ? QStringLiteral("/") : prefix.left(prefix.size() - 1);
}

FilesInFolder::Query FilesInFolder::ask(const QStringList& names)
{
    Query query;
    query.found.assign(std::size_t(names.size()), 0);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name.contains(QLatin1Char('/'))) {
            query.found[std::size_t(i)] = contains(name);
            continue;
        }
        if (!fits(name))
            continue;
        query.plain << name;
        query.where.push_back(std::size_t(i));
    }
    return query;
}

void FilesInFolder::Query::answer(const FolderListing& listing)
{
    if (plain.isEmpty())
        return;
    const std::vector<char> there = listing.findFiles(plain);
    for (std::size_t k = 0; k < where.size(); ++k)
        found[where[k]] = there[k];
}

bool FilesInFolder::contains(const QString& name)
{
    if (name.contains(QLatin1Char('/'))) {
        QString path = m_folder + QLatin1Char('/') + name;
        return FileExists(path, m_cache);
    }
    if (!fits(name))
        return false;
    if (!m_listing)
        m_listing = &m_cache->get(m_parent);
    return m_listing->hasFile(name);
}

bool FilesInFolder::fits(const QString& name) const
{
    if (name.isEmpty())
        return false;
    // The path is too long when TooLongForAPath says so of the whole path.
    const qsizetype units = m_units + name.size();
    return units < kMaxPathBytes &&
           (units * 3 < kMaxPathBytes || m_bytes + QFile::encodeName(name).size() < kMaxPathBytes);
}

} // namespace qvx
