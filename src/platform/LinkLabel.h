#pragma once

#include <QLabel>

namespace qvx {

// A label that acts like a web link: in the palette's link colour, underlined, clicked by mouse, by
// Space/Enter when focused, or by a screen reader's press action (it is a link over accessibility).
class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // Follows the link, as a click does.
    void click();

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qvx
