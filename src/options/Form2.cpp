#include "options/Form2.h"

namespace qvx {

Form2::Form2(AppState& state, QWidget* mainWindow)
    : QDialog(mainWindow), m_state(state), m_mainWindow(mainWindow)
{
    // placeholder: the pages come with the options dialog
}

} // namespace qvx
