/*
 * Lets the style paint the slider first, then draws tick lines over a horizontal one in a colour
 * mixed from the current palette.
 */
#include "platform/TickSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace qvx {

TickSlider::TickSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
}

QColor TickSlider::tickColor() const
{
    const QColor text = palette().color(QPalette::WindowText);
    const QColor window = palette().color(QPalette::Window);
    return QColor((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                  (text.blue() + window.blue()) / 2);
}

void TickSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (orientation() != Qt::Horizontal || !(tickPosition() & QSlider::TicksBelow))
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int interval = tickInterval() > 0 ? tickInterval() : pageStep();
    // The handle's centre travels the groove's width less one handle width: with a groove of 200
    // and a handle of 20, marks run from 10 to 190 past the groove's left edge.
    const int span = groove.width() - handle.width();
    if (interval <= 0 || span <= 0)
        return;
    QPainter painter(this);
    painter.setPen(tickColor());
    const int top = handle.bottom() + 2;
    // Counted in 64 bits, since adding the interval near the largest int would overflow before the
    // loop could end.
    for (qint64 value = minimum(); value <= maximum(); value += interval) {
        const int x = groove.left() + handle.width() / 2 +
                      QStyle::sliderPositionFromValue(minimum(), maximum(), int(value), span);
        painter.drawLine(x, top, x, qMin(top + 4, height() - 1));
    }
}

} // namespace qvx
