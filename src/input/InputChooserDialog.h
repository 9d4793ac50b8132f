#pragma once

#include "model/AppState.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace qvx {

// The input chooser: one keyboard, mouse or joystick input for a cell of the input grid.
// choice() answers the chosen name after OK, "" when closed without OK.
class InputChooserDialog : public QDialog {
    Q_OBJECT
  public:
    InputChooserDialog(AppState& state, QWidget* owner);

    const QString& choice() const { return m_choice; }

    QLabel* m_keyboardCaption = nullptr;
    QLabel* m_mouseCaption = nullptr;
    QLabel* m_joystickCaption = nullptr;
    std::array<QComboBox*, 3> cmbHardN{};
    std::array<QComboBox*, 3> cmbInputs{};
    std::array<QPushButton*, 3> cmdOK{};

  private:
    void CreateLayout();
    void Form_Load();
    void ConnectSignals();

    void cmbInputs_Click(int index);
    void cmdOK_Click(int index);

    bool RawInputInForce() const;

    AppState& m_state;
    QString m_choice;
};

} // namespace qvx
