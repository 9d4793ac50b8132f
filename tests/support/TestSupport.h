#pragma once

#include "model/AppState.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace qvx::test {

// Per-user settings go to a temporary folder for the whole test program; call first in main.
void IsolateUserSettings();

// Writes text (UTF-8) to path, creating folders; fails the test on error.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

using GameRows = QList<QPair<QString, QString>>; // ROM set name, title
// Catalogue output with the banner, the divider and one line per game, as the emulator prints it.
QByteArray Catalogue(const GameRows& games);

// Copies the stand-in emulator into folder under the emulator's name, ready to run.
void InstallStandIn(const QString& folder);

// Unsets every QVX_STANDIN_ variable, so no stand-in setting outlives its test.
void ClearStandInSettings();

// The per-user preferences store as the launcher opens it; QVX_TEST_MAIN keeps it in a temporary folder.
QSettings UserStore();

// The state start-up begins from in programFolder, before the configuration file is read.
AppState MakeState(const QString& programFolder);

// A small tmpfs mounted on a new empty folder for one test, unmounted when it ends. path() is
// empty when it cannot be had (not root, or the mount fails); whyNot() then says why, for QSKIP.
class SmallDisk {
  public:
    explicit SmallDisk(qint64 bytes = 256 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString path() const { return m_mounted ? m_dir.path() : QString(); }
    const char* whyNot() const { return m_whyNot.constData(); }
    // Fills the disk with one file until a write fails for lack of room, leaving keep bytes free.
    void fill(qint64 keep = 0);

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QByteArray m_whyNot;
};

// Polls waiting for a modal window; CloseModalWindows stops them, so none outlives its test.
QList<QPointer<QTimer>>& ModalPollers();

// Runs check on the next modal window of type T once it is shown. Polls, since the input that
// opens the window may itself handle pending events first.
template <typename T> void OnNextModal(std::function<void(T&)> check)
{
    auto* poll = new QTimer(qApp);
    ModalPollers().append(poll);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, check] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        check(*window);
    });
    poll->start(10);
}

// Picks name in a drop-down list the way a user does: open the list, move to the name, press
// Enter. Answers whether the list then shows that name.
bool PickName(QComboBox* list, const QString& name);

// After each test: stops pending polls, closes any modal window left open, forgets the last
// message box.
void CloseModalWindows();

// Sets a folder's modification time, as a change of its entries at that moment would.
void SetFolderTime(const QString& folder, const QDateTime& time);

} // namespace qvx::test

// QTEST_MAIN for programs that must not touch the user's own settings.
#define QVX_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        qvx::test::IsolateUserSettings();                                                                    \
        QApplication app(argc, argv);                                                                        \
        TestClass tc;                                                                                        \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
