#pragma once

#include "launch/core/RunJournal.h"
#include "model/AppState.h"

#include <QDateTime>
#include <QDialog>
#include <QPixmap>
#include <QProcess>
#include <QTimer>

class QFrame;
class QLabel;

namespace qvx {

// The gaming window: runs the game of its launch data while it is shown, with a clock.
// It has no title bar; it is dragged by any free spot and closes itself when the game has ended.
class GamingWindow : public QDialog {
    Q_OBJECT
  public:
    GamingWindow(AppState& state, const LaunchData& launch, const QString& title, const QPixmap& icon,
                 QWidget* mainWindow);
    ~GamingWindow() override;

    // How long the window stays after a normal end, in milliseconds (tests shorten it).
    void setCloseDelay(int milliseconds) { m_closeDelayMs = milliseconds; }
    int closeDelay() const { return m_closeDelayMs; }
    // What this window starts: the game's ROM name, program and arguments.
    const LaunchData& launchData() const { return m_launch; }
    // True from the emulator's start until the game run has ended.
    bool isRunning() const { return m_running; }
    // After the run: the emulator's exit code, or -1 when it did not start or did not exit normally.
    int emulatorExitCode() const { return m_exitCode; }

    // Whole seconds since the game run started, as the clock shows them.
    QString ElapsedText() const;

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void CreateLayout();
    void SetCaptions(const QString& title, const QPixmap& icon);
    void Form_Activate();
    void StartEmulator();
    void EmulatorFinished();
    void EmulatorError(QProcess::ProcessError error);
    void EndGameRun(bool started);
    void StorePlayLog();
    void ShowElapsedTime();

    AppState& m_state;
    const LaunchData m_launch;
    QWidget* m_mainWindow;
    QProcess m_process;
    QTimer m_clock;
    QTimer m_closeTimer;
    QTimer m_journalTimer;
    RunJournal m_journal;  // lets the next start record this run if the launcher dies during it
    QDateTime m_startTime; // StartTime
    int m_closeDelayMs = 3000;
    bool m_activated = false;
    bool m_running = false;
    int m_exitCode = -1;

    QLabel* lblGameTitle = nullptr;
    QLabel* imgIcon = nullptr;
    QLabel* m_timeCaption = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* m_keysCaption = nullptr;
    QLabel* lblInfo = nullptr;
    QFrame* m_keysFrame = nullptr;
};

} // namespace qvx
