#pragma once

#include <QLabel>

namespace qvx {

// A label that acts as a link: blue, underlined, clicked by mouse or by Space.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickLabel(QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool m_pressed = false;
};

} // namespace qvx
