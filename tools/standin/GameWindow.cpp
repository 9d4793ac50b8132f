/*
 * Shows a small window that plays the part of a running game: title, ROM archive, input system and
 * a clock of the time played. The constructor builds all labels once, starts the elapsed-time
 * counter and then a one-second timer. Each timer event goes to ShowElapsed(), which reads the
 * counter and rewrites the clock label, the one part that changes later. Escape closes the window
 * just as its close button does.
 */
#include "GameWindow.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qvx::standin {

GameWindow::GameWindow(const QString& title, const QString& romPath, const QString& inputSystem,
                       const QString& version)
{
    // The style sheet below selects by object name, so this name and those of the title and hint
    // labels must match its selectors.
    setObjectName(QStringLiteral("GameWindow"));
    setWindowTitle(QStringLiteral("Quorvantix %1 - %2").arg(version, title));
    // Closing only hides the window; whoever created it still owns it and has to destroy it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QStringLiteral("QWidget#GameWindow { background: #101826; }"
                                 "QLabel { color: #d8e2f0; }"
                                 "QLabel#lblTitle { color: #ffd166; font-size: 22px; font-weight: bold; }"
                                 "QLabel#lblHint { color: #8fa3bf; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);

    auto* heading = new QLabel(QStringLiteral("Now playing"), this);
    auto* gameTitle = new QLabel(title, this);
    gameTitle->setObjectName(QStringLiteral("lblTitle"));
    auto* archive =
        new QLabel(QStringLiteral("ROM archive: %1").arg(QDir::toNativeSeparators(romPath)), this);
    archive->setObjectName(QStringLiteral("lblArchive"));
    archive->setTextInteractionFlags(Qt::TextSelectableByMouse);
    archive->setWordWrap(true);
    auto* input = new QLabel(QStringLiteral("Input system: %1").arg(inputSystem), this);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("lblClock"));
    auto* hint = new QLabel(QStringLiteral("Press Esc or close this window to quit the game."), this);
    hint->setObjectName(QStringLiteral("lblHint"));

    layout->addWidget(heading);
    layout->addWidget(gameTitle);
    layout->addSpacing(6);
    layout->addWidget(archive);
    layout->addWidget(input);
    layout->addWidget(m_clock);
    layout->addStretch(1);
    layout->addWidget(hint);

    resize(460, 230);
    // The counter must run before ShowElapsed() reads it. That first call fills the label at once,
    // as the timer first fires a second later.
    m_elapsed.start();
    ShowElapsed();
    startTimer(1000);
}

void GameWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Other keys go to the base class, which ignores them so that a parent may handle them.
    QWidget::keyPressEvent(event);
}

void GameWindow::timerEvent(QTimerEvent* event)
{
    // The constructor starts a single timer, so its id is not checked.
    Q_UNUSED(event);
    ShowElapsed();
}

void GameWindow::ShowElapsed()
{
    // Read from the counter instead of counting ticks, so late timer events cause no drift. 125
    // seconds show as 2:05, and minutes run on past an hour: 3725 seconds show as 62:05.
    const qint64 seconds = m_elapsed.elapsed() / 1000;
    m_clock->setText(
        QStringLiteral("Playing for %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

} // namespace qvx::standin
