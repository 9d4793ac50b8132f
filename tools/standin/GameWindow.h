#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

namespace qvx::standin {

// The stand-in's "game": a small window naming the ROM archive; Esc or the close box ends it.
class GameWindow : public QWidget {
  public:
    GameWindow(const QString& title, const QString& romPath, const QString& inputSystem,
               const QString& version);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void ShowElapsed();

    QLabel* m_clock = nullptr;
    QElapsedTimer m_elapsed;
};

} // namespace qvx::standin
