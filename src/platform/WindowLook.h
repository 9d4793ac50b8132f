#pragma once

#include <QFont>

class QObject;
class QWidget;

namespace qvx {

// The launcher's font: Verdana 9 where installed, else the system's sans-serif font.
QFont InterfaceFont();

// Key preview: filter sees the key presses of window and of every control in it before they do.
// Menus keep their own keys.
void InstallKeyPreview(QWidget& window, QObject& filter);

} // namespace qvx
