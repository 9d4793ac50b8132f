#include "platform/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace qvx {

void CenterOverMainWindow(QWidget& dialog, const QWidget& owner)
{
    // A window not shown yet has no frame: its own size stands for the frame size.
    dialog.ensurePolished();
    if (!dialog.testAttribute(Qt::WA_WState_Created) || dialog.size().isEmpty())
        dialog.adjustSize();
    const QRect outer = owner.frameGeometry();
    const QSize own = dialog.frameGeometry().size();
    const float left = float(outer.left()) + float(outer.width()) / 2.0f - float(own.width()) / 2.0f;
    const float top = float(outer.top()) + float(outer.height()) / 2.0f - float(own.height()) / 2.0f;
    QPoint place{int(left), int(top)};
    // A window larger than its owner next to a screen edge would lose part of itself off screen.
    if (const QScreen* screen = owner.screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(qMax(area.left(), qMin(place.x(), area.right() + 1 - own.width())));
        place.setY(qMax(area.top(), qMin(place.y(), area.bottom() + 1 - own.height())));
    }
    dialog.move(place);
}

} // namespace qvx
