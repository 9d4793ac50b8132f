#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qvx {

// The error window: shows the emulator's report. Esc closes it.
class ErrorReportDialog : public QDialog {
    Q_OBJECT
  public:
    ErrorReportDialog(const QString& report, quint8 language, QWidget* owner);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateLayout();
    void Form_Load();
    void Form_KeyPress(QKeyEvent* event);

    QString m_report;
    quint8 m_language = 0;
    QPlainTextEdit* tbxError = nullptr;
};

} // namespace qvx
