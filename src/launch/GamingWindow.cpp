#include "launch/GamingWindow.h"

#include "launch/ErrorReportDialog.h"
#include "launch/core/ErrorLog.h"
#include "launch/core/GameClock.h"
#include "launch/core/GameOutput.h"
#include "platform/MessageBox.h"
#include "platform/WindowPlacement.h"
#include "platform/core/FileLookup.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/LibraryStore.h"
#include "text/core/MessageCatalog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace qvx {

GamingWindow::GamingWindow(AppState& state, const LaunchData& launch, const QString& title,
                           const QPixmap& icon, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), m_state(state), m_launch(launch),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmGaming"));
    CreateLayout();
    SetCaptions(title, icon);
    adjustSize(); // sized before the caller centres it

    m_clock.setInterval(1000);
    m_closeTimer.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, &GamingWindow::ShowElapsedTime);
    connect(&m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
    m_journalTimer.setInterval(RunJournal::kTouchIntervalMs);
    connect(&m_journalTimer, &QTimer::timeout, this, [this] { m_journal.touch(m_state.Now()); });
    // Queued, so that the error window's own event loop never runs inside a process signal.
    connect(&m_process, &QProcess::finished, this, &GamingWindow::EmulatorFinished, Qt::QueuedConnection);
    connect(&m_process, &QProcess::errorOccurred, this, &GamingWindow::EmulatorError, Qt::QueuedConnection);
}

GamingWindow::~GamingWindow()
{
    // Unloaded while the game runs (the launcher ends): let the emulator end itself first.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
    // Unloading the window while the game runs records no run, now or at the next start.
    m_journal.finish();
}

void GamingWindow::CreateLayout()
{
    setWindowTitle(QString());
    setWindowIcon(QIcon());

    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::Box);
    border->setFrameShadow(QFrame::Plain);
    border->setLineWidth(1);

    imgIcon = new QLabel(border);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setFixedSize(32, 32);
    imgIcon->setAlignment(Qt::AlignCenter);

    lblGameTitle = new QLabel(border);
    lblGameTitle->setObjectName(QStringLiteral("lblGameTitle"));
    lblGameTitle->setTextFormat(Qt::PlainText); // the title comes from the emulator: never rich text
    QFont titleFont = lblGameTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    lblGameTitle->setFont(titleFont);
    lblGameTitle->setWordWrap(true);
    lblGameTitle->setMinimumWidth(300);

    m_timeCaption = new QLabel(QStringLiteral("Gaming time:"), border);
    m_timeCaption->setObjectName(QStringLiteral("Label1"));
    lblTime = new QLabel(QStringLiteral("0:00:00"), border);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    QFont timeFont = lblTime->font();
    timeFont.setBold(true);
    lblTime->setFont(timeFont);

    m_keysFrame = new QFrame(border);
    m_keysFrame->setObjectName(QStringLiteral("Shape1"));
    m_keysFrame->setFrameShape(QFrame::StyledPanel);
    m_keysFrame->setFrameShadow(QFrame::Sunken);

    m_keysCaption = new QLabel(QStringLiteral(" IN GAME KEYS"), m_keysFrame);
    m_keysCaption->setObjectName(QStringLiteral("Label2"));
    QFont keysFont = m_keysCaption->font();
    keysFont.setBold(true);
    m_keysCaption->setFont(keysFont);
    lblInfo = new QLabel(m_keysFrame);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(imgIcon, 0, Qt::AlignTop);
    header->addWidget(lblGameTitle, 1);

    auto* clock = new QHBoxLayout;
    clock->addWidget(m_timeCaption);
    clock->addWidget(lblTime);
    clock->addStretch(1);

    auto* keys = new QVBoxLayout(m_keysFrame);
    keys->setContentsMargins(10, 8, 10, 10);
    keys->setSpacing(6);
    keys->addWidget(m_keysCaption);
    keys->addWidget(lblInfo);

    auto* inner = new QVBoxLayout(border);
    inner->setContentsMargins(14, 12, 14, 14);
    inner->setSpacing(10);
    inner->addLayout(header);
    inner->addLayout(clock);
    inner->addWidget(m_keysFrame);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(border);
}

void GamingWindow::SetCaptions(const QString& title, const QPixmap& icon)
{
    lblGameTitle->setText(title);
    if (!icon.isNull())
        imgIcon->setPixmap(icon.scaled(imgIcon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_timeCaption->setText(LocalText(m_state.Language, msg::GamingTime));
    m_keysCaption->setText(LocalText(m_state.Language, msg::InGameKeys));
    lblInfo->setText(InGameKeysText(m_state.Language));
}

void GamingWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // After the first paint, so the window is on screen while the emulator starts.
    QTimer::singleShot(0, this, &GamingWindow::Form_Activate);
}

void GamingWindow::Form_Activate()
{
    m_startTime = m_state.Now();
    ShowElapsedTime();
    StartEmulator();
}

void GamingWindow::StartEmulator()
{
    const LaunchData& info = m_launch;
    m_running = true;
    if (info.Program.isEmpty()) {
        EndGameRun(false);
        return;
    }
    m_process.setProgram(info.Program);
    m_process.setArguments(info.Arguments);
    m_process.setWorkingDirectory(m_state.ProgramFolder);
    // Nothing is written to the emulator: an empty input that ends at once, so it never waits for
    // the launcher. Its output goes straight to a file, so no pipe can fill up, and the user can
    // read what the last game printed.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(PrepareLastGameLog());
    m_process.start(QIODevice::NotOpen);
    m_clock.start();
    m_journal.begin(m_state, info.RomName, m_startTime);
    m_journalTimer.start();
}

void GamingWindow::EmulatorFinished()
{
    if (m_process.exitStatus() == QProcess::NormalExit)
        m_exitCode = m_process.exitCode();
    if (m_running)
        EndGameRun(true);
}

void GamingWindow::EmulatorError(QProcess::ProcessError error)
{
    // A crash is followed by finished(); only a failed start ends the run here.
    if (error == QProcess::FailedToStart && m_running)
        EndGameRun(false);
}

void GamingWindow::StorePlayLog()
{
    // The play time reaches the file now, so a later crash or another launcher cannot lose it.
    if (StorePlayLogInConfigFile(m_state) != FileWrite::Written)
        MessageBox::show(this, LocalText(m_state.Language, msg::ErrorTitle),
                         LocalText(m_state.Language, msg::PlayTimeNotWritten).arg(ConfigFilePath(m_state)),
                         QMessageBox::Critical, QMessageBox::Ok);
}

void GamingWindow::EndGameRun(bool started)
{
    m_running = false;
    m_clock.stop();
    m_journalTimer.stop();
    ShowElapsedTime();
    // The journal goes first: a crash from here on must not let the next start record the run again.
    const bool runIsOurs = m_journal.finish();
    // A game that never started is no game run, whatever the clock says.
    if (started && runIsOurs && RecordRun(m_state, m_launch.RomName, m_startTime, m_state.Now()))
        StorePlayLog();

    QString logPath = m_state.Path(QStringLiteral("error.log"));
    if (!FileExists(logPath)) {
        accept();
        return;
    }
    if (const std::optional<QString> text = ReadErrorLog(m_state.ProgramFolder, m_state.Language)) {
        ErrorReportDialog report(*text, m_state.Language, this);
        CenterOverMainWindow(report, m_mainWindow ? *m_mainWindow : *this);
        report.exec();
        accept();
        return;
    }
    m_closeTimer.start(m_closeDelayMs);
}

void GamingWindow::ShowElapsedTime()
{
    lblTime->setText(ElapsedText());
}

QString GamingWindow::ElapsedText() const
{
    if (!m_startTime.isValid())
        return qvx::ElapsedText(0);
    return qvx::ElapsedText(m_startTime.secsTo(m_state.Now()));
}

void GamingWindow::reject()
{
    // The game is quit in the emulator; until then the window stays (Esc included).
    if (m_running)
        return;
    m_closeTimer.stop();
    QDialog::accept();
}

void GamingWindow::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    m_closeTimer.stop();
    QDialog::closeEvent(event);
}

void GamingWindow::mousePressEvent(QMouseEvent* event)
{
    // Without a title bar the window is moved by dragging it anywhere.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

} // namespace qvx
