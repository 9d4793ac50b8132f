#include "platform/WindowPlacement.h"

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
    dialog.move(int(left), int(top));
}

} // namespace qvx
