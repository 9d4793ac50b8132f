#include "launch/frmGaming.h"

namespace qvx {

frmGaming::frmGaming(AppState& state, const QString&, const QPixmap&, QWidget* mainWindow)
    : QDialog(mainWindow), m_state(state), m_mainWindow(mainWindow)
{
    // placeholder: the game run comes with the launch window
}

} // namespace qvx
