/*
 * Picks the interface font, and puts one event filter on a window and the controls it holds at the
 * time of the call.
 */
#include "platform/WindowLook.h"

#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace qvx {

bool VerdanaInstalled()
{
    return QFontDatabase::families().contains(QStringLiteral("Verdana"));
}

QFont InterfaceFont()
{
    return InterfaceFont(VerdanaInstalled());
}

QFont InterfaceFont(bool verdanaInstalled)
{
    if (verdanaInstalled)
        return QFont(QStringLiteral("Verdana"), 9);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void InstallKeyPreview(QWidget& window, QObject& filter)
{
    window.installEventFilter(&filter);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        bool inMenu = false;
        // The climb starts at the child itself, so a menu, a menu bar and widgets nested in either
        // are all left out.
        for (QWidget* w = child; w && w != &window; w = w->parentWidget())
            if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))
                inMenu = true;
        if (!inMenu)
            child->installEventFilter(&filter);
    }
}

} // namespace qvx
