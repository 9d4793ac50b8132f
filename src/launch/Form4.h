#pragma once

#include "model/AppState.h"

#include <QDialog>

class QPlainTextEdit;

namespace qvx {

// The error window: shows the emulator's report (ErrorText). Esc closes it.
class Form4 : public QDialog {
    Q_OBJECT
  public:
    Form4(AppState& state, QWidget* owner);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateLayout();
    void Form_Load();
    void Form_KeyPress(QKeyEvent* event);

    AppState& m_state;
    QPlainTextEdit* tbxError = nullptr;
};

} // namespace qvx
