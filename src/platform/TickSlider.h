#pragma once

#include <QSlider>

namespace qvx {

// A slider whose tick marks are drawn halfway between the window's text and background colours, so
// they show in dark colour schemes too (the Fusion style draws them a shade darker than the window).
class TickSlider : public QSlider {
    Q_OBJECT
  public:
    explicit TickSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The colour the marks are drawn in.
    QColor tickColor() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qvx
