#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qvx {

// What a file held when it was read or written: a later look at the file tells whether someone
// else has replaced or changed it since.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    QByteArray hash;

    bool operator==(const FileStamp&) const = default;
};

enum class FileRead {
    Read,
    Missing, // absent, or not a regular file (a FIFO, socket, device or folder counts as missing)
    Failed,
};

// Reads path when it is a regular file or a link to one, without ever blocking in open().
FileRead ReadRegularFile(const QString& path, QByteArray& bytes, FileStamp* stamp = nullptr);

// The stamp of path as it is now (exists false when it cannot be read as a regular file).
FileStamp CurrentFileStamp(const QString& path);

enum class FileWrite {
    Written,
    Failed,  // an I/O failure (a full disk, a size limit, a read-only folder): the old file stays whole
    Refused, // path is not a regular file, or a link the user did not make: nothing was written
};

enum class LinkRule {
    // A link the user made (owned by the user, in a folder no one else can write) is followed and
    // its target replaced; a dangling link or any other link is refused.
    FollowUserLink,
    // The name itself gets a new regular file; a link there is replaced, never followed.
    ReplaceLink,
};

// Replaces path atomically: the bytes go to a new file beside it, every write, the flush to disk
// and the close are checked, the file takes the owner and permissions of the file it replaces,
// and only then is it renamed over path. On any failure the previous file stays as it was and no
// temporary file is left. The folder holding path, when a link, must be one the user made.
// The new file is made without a name (O_TMPFILE) and linked beside path only once complete;
// where the file system or the system cannot do that, ReplaceFileThroughNamedFile's way is taken.
FileWrite ReplaceFile(const QString& path, const QByteArray& bytes, LinkRule rule,
                      FileStamp* written = nullptr);

// ReplaceFile with the new file under a hidden temporary name beside path from the start, as on a
// file system without unnamed files; the same checks and outcomes.
FileWrite ReplaceFileThroughNamedFile(const QString& path, const QByteArray& bytes, LinkRule rule,
                                      FileStamp* written = nullptr);

// ReplaceFile for a path that is a regular file as it stands, not a link: for anything else, or
// nothing, nothing is written and nothing comes back, so that the caller can look for the file
// another way. Saves that look-up where the file is found as named.
std::optional<FileWrite> ReplaceRegularFile(const QString& path, const QByteArray& bytes,
                                            FileStamp* written = nullptr);

} // namespace qvx
