#include "launch/ErrorReportDialog.h"

#include "platform/core/TextCodec.h"
#include "text/core/MessageCatalog.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qvx {

ErrorReportDialog::ErrorReportDialog(const QString& report, quint8 language, QWidget* owner)
    : QDialog(owner), m_report(report), m_language(language)
{
    setObjectName(QStringLiteral("Form4"));
    CreateLayout();
    Form_Load();
}

void ErrorReportDialog::CreateLayout()
{
    tbxError = new QPlainTextEdit(this);
    tbxError->setObjectName(QStringLiteral("tbxError"));
    tbxError->setReadOnly(true);
    tbxError->setLineWrapMode(QPlainTextEdit::NoWrap);
    tbxError->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tbxError->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    tbxError->setFont(mono);
    tbxError->setAccessibleName(QStringLiteral("Error report"));
    tbxError->setMinimumSize(480, 200); // a report of several lines is readable at once

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(tbxError);
    layout->activate(); // size limits settle before the window exists
    adjustSize();
}

void ErrorReportDialog::Form_Load()
{
    setWindowTitle(LocalText(m_language, msg::EmulatorError));
    // The report keeps CR LF line ends; the text box wants one line break per line.
    tbxError->setPlainText(ToLineFeeds(m_report));
}

void ErrorReportDialog::keyPressEvent(QKeyEvent* event)
{
    Form_KeyPress(event);
}

void ErrorReportDialog::Form_KeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept(); // no default button: Enter must not close the report
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace qvx
