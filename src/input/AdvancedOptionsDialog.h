#pragma once

#include "model/OptionsSession.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace qvx {

// Advanced options: force feedback of the chosen input system, keyboard and mouse tuning.
// OK leaves the values in the session's PendingValues; the options dialog's Save stores them.
class AdvancedOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    // inputMethod: 0 DirectInput, 1 XInput, 2 RawInput; another value shows DirectInput's panel.
    AdvancedOptionsDialog(AppState& state, OptionsSession& session, quint8 inputMethod, QWidget* owner);

    // The input method whose force feedback the dialog shows, 0..2.
    quint8 inputMethod() const { return m_method; }

    static constexpr int kSliderCount = 11;

    std::array<QFrame*, 4> frame{};
    std::array<QToolButton*, 3> optADV{};
    std::array<QCheckBox*, 2> chkFF{};
    std::array<QLabel*, 2> lblDesc{};
    std::array<QSlider*, kSliderCount> barraD{};
    std::array<QLabel*, kSliderCount> lblCaption{};
    std::array<QLabel*, kSliderCount> lblValue{};
    std::array<QLabel*, kSliderCount> lblReferencia{};
    QPushButton* cmdSave = nullptr;
    QPushButton* btnCancel = nullptr;

  private:
    void CreateLayout();
    void Form_Load();
    void ConnectSignals();

    QWidget* CreateSliderBlock(int index, QWidget* parent);
    // Slider index from the value of the named setting, clamped into the slider's range.
    void LoadSlider(int index);
    void StoreSlider(int index);
    void StorePending(const char* name, const QString& value);

    void optADV_Click(int index);
    void barraD_Change(int index);
    void cmdSave_Click();
    void btnCancel_Click();

    AppState& m_state;
    OptionsSession& m_session;
    quint8 m_method = 0;
};

} // namespace qvx
