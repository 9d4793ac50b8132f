#include "launch/Form4.h"

#include "text/core/MessageCatalog.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qvx {

Form4::Form4(const QString& report, quint8 language, QWidget* owner)
    : QDialog(owner), m_report(report), m_language(language)
{
    setObjectName(QStringLiteral("Form4"));
    CreateLayout();
    Form_Load();
}

void Form4::CreateLayout()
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

void Form4::Form_Load()
{
    setWindowTitle(LocalText(m_language, 150));
    // The report keeps CR LF line ends; the text box wants one line break per line.
    QString shown = m_report;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    tbxError->setPlainText(shown);
}

void Form4::keyPressEvent(QKeyEvent* event)
{
    Form_KeyPress(event);
}

void Form4::Form_KeyPress(QKeyEvent* event)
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
