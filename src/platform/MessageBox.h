#pragma once

#include <QMessageBox>
#include <QString>
#include <optional>

class QWidget;

namespace qvx {

// Every message box and question of the launcher goes through here, so tests can answer it.
class MessageBox {
public:
    struct Shown {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    static QMessageBox::StandardButton show(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

    // Tests: the next show() answers this at once without opening a window.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // Tests: what the last show() was asked to display.
    static const std::optional<Shown>& lastShown();
    static void clearLastShown();

private:
    static std::optional<QMessageBox::StandardButton> s_nextAnswer;
    static std::optional<Shown> s_lastShown;
};

} // namespace qvx
