// ReplaceFile both ways: the new file made without a name where the file system allows it, and
// under a temporary name beside the target where it does not (or /proc is missing); each replaces
// the file whole or leaves the old one byte for byte, and leaves nothing else behind.
#include "platform/core/SafeFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qvx;

namespace {

using Replace = FileWrite (*)(const QString&, const QByteArray&, LinkRule, FileStamp*);

QStringList Entries(const QTemporaryDir& dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void AddWays()
{
    QTest::addColumn<bool>("unnamed");
    QTest::newRow("without a name first") << true;
    QTest::newRow("named temporary") << false;
}

Replace Way(bool unnamed)
{
    return unnamed ? &ReplaceFile : &ReplaceFileThroughNamedFile;
}

const QByteArray kOld = "old settings\r\n";
const QByteArray kNew = QByteArray("new settings\r\n").repeated(300);

// Runs work in a child process and answers its exit code (-1 when it did not exit).
int InChild(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class SafeFileTest : public QObject {
    Q_OBJECT
  private slots:
    // The new file takes the bytes, the owner and the permissions of the file it replaces, and
    // the stamp tells what is on disk now.
    void replacesKeepingOwnerAndPermissions_data() { AddWays(); }
    void replacesKeepingOwnerAndPermissions()
    {
        QFETCH(bool, unnamed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.ini"));
        test::WriteFile(path, kOld);
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), 0640), 0);
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        FileStamp stamp;
        QCOMPARE(Way(unnamed)(path, kNew, LinkRule::FollowUserLink, &stamp), FileWrite::Written);
        QCOMPARE(test::ReadFile(path), kNew);
        QCOMPARE(Entries(dir), QStringList{QStringLiteral("file.ini")});
        QCOMPARE(stamp, CurrentFileStamp(path));
        QCOMPARE(stamp.size, kNew.size());
        struct stat info;
        QCOMPARE(::stat(name.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        if (root) {
            QCOMPARE(info.st_uid, uid_t(65534));
            QCOMPARE(info.st_gid, gid_t(65534));
        }
    }

    // A file that was not there is made with the permissions a new file gets.
    void makesANewFile_data() { AddWays(); }
    void makesANewFile()
    {
        QFETCH(bool, unnamed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.ini"));
        const mode_t mask = ::umask(022);
        const FileWrite result = Way(unnamed)(path, kNew, LinkRule::ReplaceLink, nullptr);
        ::umask(mask);
        QCOMPARE(result, FileWrite::Written);
        QCOMPARE(test::ReadFile(path), kNew);
        QCOMPARE(Entries(dir), QStringList{QStringLiteral("file.ini")});
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0644));
    }

    // A write that fails part way (a file size limit, in a child process) keeps the old file and
    // leaves no other.
    void failedWriteKeepsTheOldFile_data() { AddWays(); }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, unnamed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.ini"));
        test::WriteFile(path, kOld);
        const int code = InChild([&] {
            ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the process
            const struct rlimit limit {
                rlim_t(1000), rlim_t(1000)
            };
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 3;
            return Way(unnamed)(path, kNew, LinkRule::FollowUserLink, nullptr) == FileWrite::Failed ? 0 : 1;
        });
        QCOMPARE(code, 0);
        QCOMPARE(test::ReadFile(path), kOld);
        QCOMPARE(Entries(dir), QStringList{QStringLiteral("file.ini")});
    }

    // The rename fails (the file is a mount point, which no rename replaces): the file linked or
    // made beside it goes again.
    void failedRenameLeavesNothing_data() { AddWays(); }
    void failedRenameLeavesNothing()
    {
        QFETCH(bool, unnamed);
        if (::geteuid() != 0)
            QSKIP("a bind mount over the file needs root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.ini"));
        test::WriteFile(path, kOld);
        const QByteArray name = QFile::encodeName(path);
        if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0)
            QSKIP("bind-mounting the file over itself failed");
        const FileWrite result = Way(unnamed)(path, kNew, LinkRule::FollowUserLink, nullptr);
        const QStringList entries = Entries(dir);
        const QByteArray after = test::ReadFile(path);
        ::umount2(name.constData(), MNT_DETACH);
        QCOMPARE(result, FileWrite::Failed);
        QCOMPARE(after, kOld);
        QCOMPARE(entries, QStringList{QStringLiteral("file.ini")});
    }

    // Without /proc the file made without a name cannot be linked: ReplaceFile takes the named
    // way, in a child process whose own mount table has an empty /proc.
    void withoutProcTheNamedWayIsTaken()
    {
        if (::geteuid() != 0)
            QSKIP("a mount table of its own needs root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.ini"));
        test::WriteFile(path, kOld);
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), 0640), 0);
        const int code = InChild([&] {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("none", "/proc", "tmpfs", 0, "size=64k") != 0 || ::access("/proc/self/fd", F_OK) == 0)
                return 3;
            return ReplaceFile(path, kNew, LinkRule::FollowUserLink, nullptr) == FileWrite::Written ? 0 : 1;
        });
        if (code == 3)
            QSKIP("no mount table of its own for the child");
        QCOMPARE(code, 0);
        QCOMPARE(test::ReadFile(path), kNew);
        QCOMPARE(Entries(dir), QStringList{QStringLiteral("file.ini")});
        struct stat info;
        QCOMPARE(::stat(name.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
    }

    // ReplaceRegularFile replaces a regular file as ReplaceFile does; nothing, a link, a FIFO or a
    // folder at the name it leaves as it is and answers with nothing.
    void regularFileAloneIsReplacedWithoutALookUp()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.ini"));
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(!ReplaceRegularFile(path, kNew));
        QCOMPARE(Entries(dir), QStringList{});

        test::WriteFile(dir.filePath(QStringLiteral("target.ini")), kOld);
        QCOMPARE(::symlink("target.ini", name.constData()), 0);
        QVERIFY(!ReplaceRegularFile(path, kNew));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(test::ReadFile(dir.filePath(QStringLiteral("target.ini"))), kOld);
        QCOMPARE(::unlink(name.constData()), 0);

        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        QVERIFY(!ReplaceRegularFile(path, kNew));
        struct stat info;
        QVERIFY(::lstat(name.constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        QCOMPARE(::unlink(name.constData()), 0);

        QCOMPARE(::mkdir(name.constData(), 0700), 0);
        QVERIFY(!ReplaceRegularFile(path, kNew));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(::rmdir(name.constData()), 0);

        test::WriteFile(path, kOld);
        QCOMPARE(::chmod(name.constData(), 0640), 0);
        FileStamp stamp;
        const std::optional<FileWrite> result = ReplaceRegularFile(path, kNew, &stamp);
        QVERIFY(result && *result == FileWrite::Written);
        QCOMPARE(test::ReadFile(path), kNew);
        QCOMPARE(stamp, CurrentFileStamp(path));
        QCOMPARE(::stat(name.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(Entries(dir), (QStringList{QStringLiteral("file.ini"), QStringLiteral("target.ini")}));
    }

    // What is no regular file is never replaced, either way.
    void folderIsRefused_data() { AddWays(); }
    void folderIsRefused()
    {
        QFETCH(bool, unnamed);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file.ini")));
        QCOMPARE(Way(unnamed)(dir.filePath(QStringLiteral("file.ini")), kNew, LinkRule::ReplaceLink, nullptr),
                 FileWrite::Refused);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("file.ini"))).isDir());
        QCOMPARE(Entries(dir), QStringList{QStringLiteral("file.ini")});
    }
};

QVX_TEST_MAIN(SafeFileTest)
#include "test_safe_file.moc"
