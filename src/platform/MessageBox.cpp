/*
 * Shows modal message boxes, records each request, and can return a preset answer instead of
 * opening a window. Both statics are shared by all callers.
 */
#include "platform/MessageBox.h"

namespace qvx {

std::optional<QMessageBox::StandardButton> MessageBox::s_nextAnswer;
std::optional<MessageBox::Shown> MessageBox::s_lastShown;

QMessageBox::StandardButton MessageBox::show(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    // Recorded before the answer is chosen, so lastShown also works for preset answers.
    s_lastShown = Shown{title, text, icon, buttons};
    if (s_nextAnswer) {
        const auto answer = *s_nextAnswer;
        // A preset answer serves one call; the next show() opens a real box unless another is set.
        s_nextAnswer.reset();
        return answer;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText); // texts may name files and folders from outside
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    s_nextAnswer = answer;
}

const std::optional<MessageBox::Shown>& MessageBox::lastShown()
{
    return s_lastShown;
}

void MessageBox::clearLastShown()
{
    s_lastShown.reset();
}

} // namespace qvx
