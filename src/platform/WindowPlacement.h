#pragma once

class QWidget;

namespace qvx {

// Places dialog over the middle of owner, on outer frame geometry, before it is shown.
void CenterOverMainWindow(QWidget& dialog, const QWidget& owner);

} // namespace qvx
