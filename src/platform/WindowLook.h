#pragma once

#include <QFont>

class QObject;
class QWidget;

namespace qvx {

// The launcher's font: Verdana 9 where installed, else the system's sans-serif font.
QFont InterfaceFont();
// The same with the answer of VerdanaInstalled already known.
QFont InterfaceFont(bool verdanaInstalled);
// Reads the whole font database the first time (fontconfig's start): it may run on a worker
// thread, since the database locks itself, while the caller does work that needs no font.
bool VerdanaInstalled();

// Key preview: filter sees the key presses of window and of every control in it before they do.
// Menus keep their own keys.
void InstallKeyPreview(QWidget& window, QObject& filter);

} // namespace qvx
