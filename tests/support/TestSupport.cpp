#include "support/TestSupport.h"

#include "TestPaths.h"

#include "platform/MessageBox.h"
#include "settings/core/SettingsOps.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qvx::test {

void IsolateUserSettings()
{
    // Static, so the folder lasts until the program ends and not just until this call returns.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
}

// A failed check marks the test as failed but returns only from this function; the calling test
// runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty one both give an empty result.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (::geteuid() != 0) {
        m_whyNot = "a full disk needs a tmpfs mount, which needs root";
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_whyNot = "mounting a tmpfs failed: " + QByteArray(strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // Runs before m_dir is destroyed, so the folder is unmounted before its removal. MNT_DETACH
    // lets this succeed even while a file on the disk is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 keep)
{
    // A file of keep bytes holds the room that is to stay free; it goes once the rest is full.
    const QByteArray spare = QFile::encodeName(m_dir.path() + QStringLiteral("/spare"));
    // A tmpfs hands out whole pages, so a keep of 100 bytes holds back a full page.
    if (keep > 0) {
        const int fd = ::open(spare.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray room(keep, 'k');
        QCOMPARE(::write(fd, room.constData(), size_t(room.size())), ssize_t(room.size()));
        ::close(fd);
    }
    const QByteArray filler = QFile::encodeName(m_dir.path() + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    QVERIFY(fd >= 0);
    // Blocks fill most of the disk quickly; the single bytes below use up what is left in the last
    // page.
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const QByteArray byte(1, 'f');
    while (::write(fd, byte.constData(), 1) > 0) {
    }
    // Checked before close(), which could change errno; a write that failed for another reason
    // fails the test here.
    QCOMPARE(errno, ENOSPC);
    ::close(fd);
    if (keep > 0)
        QCOMPARE(::unlink(spare.constData()), 0);
}

void InstallStandIn(const QString& folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("Quorvantix"));
    // QFile::copy does not overwrite, so a second install into the same folder fails the test.
    QVERIFY2(QFile::copy(QStringLiteral(QVX_STANDIN_EMULATOR), target), qPrintable(target));
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup));
}

void ClearStandInSettings()
{
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& name : names)
        if (name.startsWith(QLatin1String("QVX_STANDIN_")))
            qunsetenv(name.toLocal8Bit().constData());
}

QSettings UserStore()
{
    const QString app = QStringLiteral("Quorvantix UI");
    // Returned as a temporary because a QSettings can be neither copied nor moved.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, app, app);
}

AppState MakeState(const QString& programFolder)
{
    AppState state;
    PrepareStartupState(state, programFolder);
    return state;
}

QList<QPointer<QTimer>>& ModalPollers()
{
    // The entry of a poller that has fired turns null once its deleteLater has run.
    static QList<QPointer<QTimer>> pollers;
    return pollers;
}

bool PickName(QComboBox* list, const QString& name)
{
    const int row = list->findText(name);
    if (row < 0)
        return false;
    // The popup has to be open first: Enter in its view makes the choice, as a user's key press
    // would, and setting the current index alone does not.
    list->showPopup();
    QAbstractItemView* view = list->view();
    view->setCurrentIndex(view->model()->index(row, list->modelColumn(), view->rootIndex()));
    QTest::keyClick(view, Qt::Key_Return);
    const bool closed = QTest::qWaitFor([view] { return !view->isVisible(); });
    return closed && list->currentText() == name;
}

void CloseModalWindows()
{
    // Pollers go first, so none can run its check on a window being closed below. Deleting a null
    // entry does nothing.
    for (const QPointer<QTimer>& poll : std::as_const(ModalPollers()))
        delete poll.data();
    ModalPollers().clear();
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    MessageBox::clearLastShown();
}

void SetFolderTime(const QString& folder, const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    // Access and modification time get the same value: 1500 ms becomes 1 s and 500000000 ns.
    const timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000}, {ms / 1000, (ms % 1000) * 1000000}};
    QVERIFY2(utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0, qPrintable(folder));
}

QByteArray Catalogue(const GameRows& games)
{
    QByteArray out = "Quorvantix: A Retro 3D-Era Arcade Emulator (Version 0.3a)\r\n\r\n"
                     "ROM Set         Title\r\n-------         -----\r\n";
    // Titles start at column 16, as in the heading; a longer name is not cut and pushes its title
    // right.
    for (const auto& [rom, title] : games)
        out += rom.leftJustified(16).toUtf8() + title.toUtf8() + "\r\n";
    return out;
}

} // namespace qvx::test
