#include "launch/frmGaming.h"

#include "launch/Form4.h"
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

frmGaming::frmGaming(AppState& state, const LaunchData& launch, const QString& title, const QPixmap& icon,
                     QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), m_state(state), m_launch(launch),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmGaming"));
    CreateLayout();
    SetCaptions(title, icon);
    adjustSize(); // sized before the caller centres it

    m_clock.setInterval(1000);
    m_closeTimer.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, &frmGaming::ShowElapsedTime);
    connect(&m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
    m_journalTimer.setInterval(RunJournal::kTouchIntervalMs);
    connect(&m_journalTimer, &QTimer::timeout, this, [this] { m_journal.touch(m_state.Now()); });
    // Queued, so that the error window's own event loop never runs inside a process signal.
    connect(&m_process, &QProcess::finished, this, &frmGaming::EmulatorFinished, Qt::QueuedConnection);
    connect(&m_process, &QProcess::errorOccurred, this, &frmGaming::EmulatorError, Qt::QueuedConnection);
}

frmGaming::~frmGaming()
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

void frmGaming::CreateLayout()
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
    QFont titleFont = lblGameTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    lblGameTitle->setFont(titleFont);
    lblGameTitle->setWordWrap(true);
    lblGameTitle->setMinimumWidth(300);

    Label1 = new QLabel(QStringLiteral("Gaming time:"), border);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblTime = new QLabel(QStringLiteral("0:00:00"), border);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    QFont timeFont = lblTime->font();
    timeFont.setBold(true);
    lblTime->setFont(timeFont);

    Shape1 = new QFrame(border);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::StyledPanel);
    Shape1->setFrameShadow(QFrame::Sunken);

    Label2 = new QLabel(QStringLiteral(" IN GAME KEYS"), Shape1);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont keysFont = Label2->font();
    keysFont.setBold(true);
    Label2->setFont(keysFont);
    lblInfo = new QLabel(Shape1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(imgIcon, 0, Qt::AlignTop);
    header->addWidget(lblGameTitle, 1);

    auto* clock = new QHBoxLayout;
    clock->addWidget(Label1);
    clock->addWidget(lblTime);
    clock->addStretch(1);

    auto* keys = new QVBoxLayout(Shape1);
    keys->setContentsMargins(10, 8, 10, 10);
    keys->setSpacing(6);
    keys->addWidget(Label2);
    keys->addWidget(lblInfo);

    auto* inner = new QVBoxLayout(border);
    inner->setContentsMargins(14, 12, 14, 14);
    inner->setSpacing(10);
    inner->addLayout(header);
    inner->addLayout(clock);
    inner->addWidget(Shape1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(border);
}

void frmGaming::SetCaptions(const QString& title, const QPixmap& icon)
{
    lblGameTitle->setText(title);
    if (!icon.isNull())
        imgIcon->setPixmap(icon.scaled(imgIcon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Label1->setText(LocalText(m_state.Language, 151));
    Label2->setText(LocalText(m_state.Language, 152));
    lblInfo->setText(InGameKeysText(m_state.Language));
}

void frmGaming::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // After the first paint, so the window is on screen while the emulator starts.
    QTimer::singleShot(0, this, &frmGaming::Form_Activate);
}

void frmGaming::Form_Activate()
{
    m_startTime = m_state.Now();
    ShowElapsedTime();
    StartEmulator();
}

void frmGaming::StartEmulator()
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
    // The emulator's output goes straight to a file, so no pipe can fill up, and the user can read
    // what the last game printed.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(PrepareLastGameLog());
    m_process.start(QIODevice::NotOpen);
    m_clock.start();
    m_journal.begin(m_state, info.RomName, m_startTime);
    m_journalTimer.start();
}

void frmGaming::EmulatorFinished()
{
    if (m_process.exitStatus() == QProcess::NormalExit)
        m_exitCode = m_process.exitCode();
    if (m_running)
        EndGameRun(true);
}

void frmGaming::EmulatorError(QProcess::ProcessError error)
{
    // A crash is followed by finished(); only a failed start ends the run here.
    if (error == QProcess::FailedToStart && m_running)
        EndGameRun(false);
}

void frmGaming::StorePlayLog()
{
    // The play time reaches the file now, so a later crash or another launcher cannot lose it.
    if (StorePlayLogInConfigFile(m_state) != FileWrite::Written)
        MessageBox::show(this, LocalText(m_state.Language, 2),
                         LocalText(m_state.Language, 203).arg(ConfigFilePath(m_state)), QMessageBox::Critical,
                         QMessageBox::Ok);
}

void frmGaming::EndGameRun(bool started)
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
    if (const std::optional<QString> text = ReadErrorLog(m_state.ProgramFolder)) {
        Form4 report(*text, m_state.Language, this);
        CenterOverMainWindow(report, m_mainWindow ? *m_mainWindow : *this);
        report.exec();
        accept();
        return;
    }
    m_closeTimer.start(m_closeDelayMs);
}

void frmGaming::ShowElapsedTime()
{
    lblTime->setText(ElapsedText());
}

QString frmGaming::ElapsedText() const
{
    if (!m_startTime.isValid())
        return qvx::ElapsedText(0);
    return qvx::ElapsedText(m_startTime.secsTo(m_state.Now()));
}

void frmGaming::reject()
{
    // The game is quit in the emulator; until then the window stays (Esc included).
    if (m_running)
        return;
    m_closeTimer.stop();
    QDialog::accept();
}

void frmGaming::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    m_closeTimer.stop();
    QDialog::closeEvent(event);
}

void frmGaming::mousePressEvent(QMouseEvent* event)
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
