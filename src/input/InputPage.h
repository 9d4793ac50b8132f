#pragma once

#include "app/core/AppState.h"

#include <QWidget>

class QComboBox;

namespace qvx {

// The Input page of the options dialog: input method, the input grid, defaults, advanced options.
class InputPage : public QWidget {
    Q_OBJECT
public:
    InputPage(AppState& state, QWidget* mainWindow, QWidget* parent);

    // Selects item index of cmbInputType; runs cmbInputType_Click.
    void selectInputMethod(int index);
    int inputMethod() const;  // selected cmbInputType item, -1 for none
    // optPlayer_Click: selects player index and refills the grid.
    void selectPlayer(int index);
    // Captions of the page in the current language.
    void ApplyCaptions();

    QComboBox* cmbInputType = nullptr;

private:
    void cmbInputType_Click();

    AppState& m_state;
    QWidget* m_mainWindow;
};

} // namespace qvx
