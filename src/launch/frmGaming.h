#pragma once

#include "app/core/AppState.h"

#include <QDialog>
#include <QPixmap>

namespace qvx {

// The gaming window: runs the game in LaunchInfo while it is shown, with a clock.
class frmGaming : public QDialog {
    Q_OBJECT
public:
    frmGaming(AppState& state, const QString& title, const QPixmap& icon, QWidget* mainWindow);

private:
    AppState& m_state;
    QWidget* m_mainWindow;
};

} // namespace qvx
