#pragma once

#include "app/core/AppState.h"

#include <QDialog>

namespace qvx {

// The options dialog, for the global settings (ConfigTarget 254) or one game's.
class Form2 : public QDialog {
    Q_OBJECT
public:
    Form2(AppState& state, QWidget* mainWindow);

private:
    AppState& m_state;
    QWidget* m_mainWindow;
};

} // namespace qvx
