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

namespace qvx::test {

void IsolateUserSettings()
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
}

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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void InstallStandIn(const QString& folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("Quorvantix"));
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
    static QList<QPointer<QTimer>> pollers;
    return pollers;
}

bool PickName(QComboBox* list, const QString& name)
{
    const int row = list->findText(name);
    if (row < 0)
        return false;
    list->showPopup();
    QAbstractItemView* view = list->view();
    view->setCurrentIndex(view->model()->index(row, list->modelColumn(), view->rootIndex()));
    QTest::keyClick(view, Qt::Key_Return);
    const bool closed = QTest::qWaitFor([view] { return !view->isVisible(); });
    return closed && list->currentText() == name;
}

void CloseModalWindows()
{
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
    const timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000}, {ms / 1000, (ms % 1000) * 1000000}};
    QVERIFY2(utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0, qPrintable(folder));
}

} // namespace qvx::test
