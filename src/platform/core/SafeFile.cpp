#include "platform/core/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include "platform/core/FileDescriptor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDateTime>
#include <QSaveFile>
#endif

namespace qvx {

namespace {

// Enough to tell another program's change from this launcher's own bytes (not a defence against
// anyone), and fast: the file is hashed at every read and write.
QByteArray HashOf(const QByteArray& bytes)
{
    const size_t hash = qHash(QByteArrayView(bytes), size_t(0x5bd1e995));
    return QByteArray(reinterpret_cast<const char*>(&hash), sizeof hash);
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

qint64 ModifiedNs(const struct stat& info)
{
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// A link the user made: owned by the user, in a folder that no one else can write (or one whose
// sticky bit keeps others from replacing it).
bool LinkMadeByUser(const QByteArray& link, const struct stat& linkInfo)
{
    if (linkInfo.st_uid != ::geteuid())
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(link)).path());
    struct stat folderInfo;
    if (::stat(folder.constData(), &folderInfo) != 0)
        return false;
    const bool othersWrite = (folderInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !othersWrite || (folderInfo.st_mode & S_ISVTX) != 0;
}

// Where the bytes for path must go: path itself, or the regular file a user-made link points to.
// Empty when writing is refused.
QByteArray WriteTarget(const QByteArray& path, LinkRule rule, bool& exists, struct stat& targetInfo)
{
    exists = false;
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? path : QByteArray();
    if (S_ISLNK(info.st_mode)) {
        if (rule == LinkRule::ReplaceLink)
            return path;
        if (!LinkMadeByUser(path, info))
            return {};
        char resolved[PATH_MAX];
        if (!::realpath(path.constData(), resolved)) // a dangling link creates nothing where it points
            return {};
        if (::stat(resolved, &targetInfo) != 0 || !S_ISREG(targetInfo.st_mode))
            return {};
        exists = true;
        return QByteArray(resolved);
    }
    if (!S_ISREG(info.st_mode))
        return {}; // a FIFO, socket, device or folder is never replaced
    targetInfo = info;
    exists = true;
    return path;
}

// The folder that will hold the new file: when it is reached through a link, that link must be
// the user's own.
bool FolderMayBeWritten(const QByteArray& file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).path());
    struct stat info;
    if (::lstat(folder.constData(), &info) != 0)
        return false;
    return !S_ISLNK(info.st_mode) || LinkMadeByUser(folder, info);
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// A hidden name beside target for the new file, random so that two writers never meet.
QByteArray TemporaryName(const QFileInfo& target)
{
    return QFile::encodeName(target.path() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                             QString::number(QRandomGenerator::global()->generate(), 36) +
                             QStringLiteral(".tmp"));
}

// A new file beside target, created exclusively and never through a link.
int CreateTemporary(const QByteArray& target, mode_t mode, QByteArray& name)
{
    const QFileInfo info(QFile::decodeName(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(info);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The owner of the replaced file, where the user may give it and the new file (info, as it is
// now) did not get it already, and its permissions.
bool TakeOwnerAndMode(int fd, const struct stat& info, const struct stat& old)
{
    if ((info.st_uid != old.st_uid || info.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Everything the new file gets before it takes the old one's place, each step checked; info is
// the file as written. The owner and permissions come after the bytes (which change neither the
// modification time nor anything others can see of a file no one else may open), so that one
// fstat tells both the owner the new file got and the time the stamp needs.
bool FillNewFile(int fd, const QByteArray& bytes, const struct stat* old, struct stat& info)
{
    if (!WriteAll(fd, bytes) || ::fstat(fd, &info) != 0)
        return false;
    if (old && !TakeOwnerAndMode(fd, info, *old))
        return false;
    // On disk before it takes the old file's place, so a power loss leaves the old file or the new
    // one, each whole; fsync rather than fdatasync makes the owner and permissions durable too.
    return ::fsync(fd) == 0;
}

// The new file under a temporary name beside target from the start, renamed over target once
// complete; the name is removed again on any failure.
bool ReplaceThroughNamedFile(const QByteArray& target, const QByteArray& bytes, const struct stat* old,
                             struct stat& info)
{
    QByteArray temporary;
    Fd fd(CreateTemporary(target, old ? 0600 : 0666, temporary));
    if (fd.get() < 0)
        return false;
    bool ok = FillNewFile(fd.get(), bytes, old, info);
    ok = fd.close() && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

enum class Unnamed {
    Replaced,
    Failed,
    Unsupported, // the file system or the system cannot do it: the named way must
};

#ifdef O_TMPFILE
// Links the complete file at a random name beside target. linkat never follows a link at the new
// name; a name that exists is tried again with another. Answers 0 or the error.
int LinkBeside(int fd, const QFileInfo& target, QByteArray& name)
{
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target);
        if (::linkat(AT_FDCWD, open.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// The new file made without a name in target's folder: until it is complete nothing can be left
// behind and no link can be in its way. Then it is linked beside target and renamed over it.
Unnamed ReplaceThroughUnnamedFile(const QByteArray& target, const QByteArray& bytes, const struct stat* old,
                                  struct stat& info)
{
    const QFileInfo beside(QFile::decodeName(target));
    const QByteArray folder = QFile::encodeName(beside.path());
    Fd fd(::open(folder.constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, old ? 0600 : 0666));
    if (fd.get() < 0) // an old kernel takes O_TMPFILE for a folder to open (EISDIR)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Unnamed::Unsupported
                                                                         : Unnamed::Failed;
    if (!FillNewFile(fd.get(), bytes, old, info))
        return Unnamed::Failed; // the file goes with its descriptor
    QByteArray linked;
    const int error = LinkBeside(fd.get(), beside, linked);
    // No /proc to link from (ENOENT), or no hard links allowed there (EPERM).
    if (error == ENOENT || error == EPERM)
        return Unnamed::Unsupported;
    if (error != 0)
        return Unnamed::Failed;
    if (!fd.close() || ::rename(linked.constData(), target.constData()) != 0) {
        ::unlink(linked.constData());
        return Unnamed::Failed;
    }
    return Unnamed::Replaced;
}
#else
Unnamed ReplaceThroughUnnamedFile(const QByteArray&, const QByteArray&, const struct stat*, struct stat&)
{
    return Unnamed::Unsupported;
}
#endif

// path checked as ReplaceFile says, then replaced the unnamed way where it can be, else the
// named way. With regularOnly, anything but a regular file at path (a link included) is left
// alone and answered with nothing.
std::optional<FileWrite> Replace(const QString& path, const QByteArray& bytes, LinkRule rule,
                                 FileStamp* written, bool unnamedFirst, bool regularOnly = false)
{
    const QByteArray name = QFile::encodeName(path);
    bool exists = false;
    struct stat old;
    const QByteArray target = WriteTarget(name, rule, exists, old);
    // ReplaceRegularFile asks with ReplaceLink, under which only a regular file at path itself
    // exists for WriteTarget.
    if (regularOnly && !exists)
        return std::nullopt;
    if (target.isEmpty() || !FolderMayBeWritten(target))
        return FileWrite::Refused;

    const struct stat* replaced = exists ? &old : nullptr;
    struct stat info;
    const Unnamed unnamed =
        unnamedFirst ? ReplaceThroughUnnamedFile(target, bytes, replaced, info) : Unnamed::Unsupported;
    if (unnamed == Unnamed::Failed)
        return FileWrite::Failed;
    if (unnamed == Unnamed::Unsupported && !ReplaceThroughNamedFile(target, bytes, replaced, info))
        return FileWrite::Failed;
    if (written)
        *written = FileStamp{true, qint64(bytes.size()), ModifiedNs(info), HashOf(bytes)};
    return FileWrite::Written;
}

} // namespace

FileRead ReadRegularFile(const QString& path, QByteArray& bytes, FileStamp* stamp)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    // The type is looked at before the open, so opening never has a device's side effects, and
    // the open never blocks (a FIFO) either; the open file is checked again.
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    if (!S_ISREG(info.st_mode))
        return FileRead::Missing;
    Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    if (::fstat(fd.get(), &info) != 0)
        return FileRead::Failed;
    if (!S_ISREG(info.st_mode))
        return FileRead::Missing;
    // Read straight into the result; one byte more than the size sees the end in the same call.
    QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(2 * data.size());
        const ssize_t n = ::read(fd.get(), data.data() + used, size_t(data.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FileRead::Failed;
        }
        if (n == 0)
            break;
        used += n;
    }
    data.truncate(used);
    if (stamp) {
        if (::fstat(fd.get(), &info) != 0)
            return FileRead::Failed;
        *stamp = FileStamp{true, qint64(data.size()), ModifiedNs(info), HashOf(data)};
    }
    bytes = std::move(data);
    return FileRead::Read;
}

FileWrite ReplaceFile(const QString& path, const QByteArray& bytes, LinkRule rule, FileStamp* written)
{
    return *Replace(path, bytes, rule, written, true);
}

FileWrite ReplaceFileThroughNamedFile(const QString& path, const QByteArray& bytes, LinkRule rule,
                                      FileStamp* written)
{
    return *Replace(path, bytes, rule, written, false);
}

std::optional<FileWrite> ReplaceRegularFile(const QString& path, const QByteArray& bytes, FileStamp* written)
{
    return Replace(path, bytes, LinkRule::ReplaceLink, written, true, true);
}

#else

FileRead ReadRegularFile(const QString& path, QByteArray& bytes, FileStamp* stamp)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileRead::Missing;
    if (!info.isFile())
        return FileRead::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileRead::Failed;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileRead::Failed;
    if (stamp)
        *stamp =
            FileStamp{true, bytes.size(), info.lastModified().toMSecsSinceEpoch() * 1000000, HashOf(bytes)};
    return FileRead::Read;
}

FileWrite ReplaceFile(const QString& path, const QByteArray& bytes, LinkRule, FileStamp* written)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return FileWrite::Refused;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileWrite::Failed;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return FileWrite::Failed;
    }
    if (!file.commit())
        return FileWrite::Failed;
    if (written)
        *written = FileStamp{true, bytes.size(), QFileInfo(path).lastModified().toMSecsSinceEpoch() * 1000000,
                             HashOf(bytes)};
    return FileWrite::Written;
}

FileWrite ReplaceFileThroughNamedFile(const QString& path, const QByteArray& bytes, LinkRule rule,
                                      FileStamp* written)
{
    return ReplaceFile(path, bytes, rule, written);
}

std::optional<FileWrite> ReplaceRegularFile(const QString& path, const QByteArray& bytes, FileStamp* written)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return std::nullopt;
    return ReplaceFile(path, bytes, LinkRule::ReplaceLink, written);
}

#endif

FileStamp CurrentFileStamp(const QString& path)
{
    QByteArray bytes;
    FileStamp stamp;
    if (ReadRegularFile(path, bytes, &stamp) != FileRead::Read)
        return {};
    return stamp;
}

} // namespace qvx
