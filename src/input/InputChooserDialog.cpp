/*
 * Offers three rows of input names, for keyboard, mouse and joystick, and keeps the one the user
 * confirms. Construction builds the widgets, then fills the lists, then connects the signals.
 * Picking a name enables that row's OK button, and pressing it combines the name with the row's
 * device number and accepts the dialog. The caller reads the result after exec(); an empty result
 * means that nothing was confirmed.
 */
#include "input/InputChooserDialog.h"

#include "input/core/InputNames.h"
#include "text/core/MessageCatalog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qvx {

InputChooserDialog::InputChooserDialog(AppState& state, QWidget* owner) : QDialog(owner), m_state(state)
{
    setObjectName(QStringLiteral("frmInput2"));
    setModal(true);
    CreateLayout();
    Form_Load();
    ConnectSignals();
}

void InputChooserDialog::CreateLayout()
{
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setContentsMargins(12, 12, 12, 12);

    m_keyboardCaption = new QLabel(QStringLiteral("Keyboard"), this);
    m_keyboardCaption->setObjectName(QStringLiteral("Label1"));
    m_mouseCaption = new QLabel(QStringLiteral("Mouse"), this);
    m_mouseCaption->setObjectName(QStringLiteral("Label2"));
    m_joystickCaption = new QLabel(QStringLiteral("Joystick"), this);
    m_joystickCaption->setObjectName(QStringLiteral("Label3"));
    const std::array<QLabel*, 3> labels{m_keyboardCaption, m_mouseCaption, m_joystickCaption};

    for (int i = 0; i < 3; ++i) {
        cmbHardN[i] = new QComboBox(this);
        cmbHardN[i]->setObjectName(QStringLiteral("cmbHardN%1").arg(i));
        cmbHardN[i]->addItems({QStringLiteral("1"), QStringLiteral("2")});
        cmbHardN[i]->setCurrentIndex(-1);
        cmbHardN[i]->setToolTip(QStringLiteral("Device number"));
        cmbHardN[i]->setAccessibleName(QStringLiteral("%1 number").arg(labels[i]->text()));

        cmbInputs[i] = new QComboBox(this);
        cmbInputs[i]->setObjectName(QStringLiteral("cmbInputs%1").arg(i));
        cmbInputs[i]->setEditable(false);
        cmbInputs[i]->setMinimumContentsLength(22);
        cmbInputs[i]->setMaxVisibleItems(16);
        // Styles that open the list around the current item ignore the row limit and fill the screen.
        cmbInputs[i]->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));

        cmdOK[i] = new QPushButton(QStringLiteral("OK"), this);
        cmdOK[i]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        cmdOK[i]->setEnabled(false);
        cmdOK[i]->setAutoDefault(false);

        labels[i]->setBuddy(cmbInputs[i]);
        grid->addWidget(labels[i], i, 0);
        grid->addWidget(cmbHardN[i], i, 1);
        grid->addWidget(cmbInputs[i], i, 2);
        grid->addWidget(cmdOK[i], i, 3);
    }
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void InputChooserDialog::Form_Load()
{
    setWindowTitle(LocalText(m_state.Language, msg::ActionChooser));
    m_keyboardCaption->setText(LocalText(m_state.Language, msg::Keyboard));

    cmbInputs[ChooserKeyboard]->addItems(KeyboardInputNames());
    cmbInputs[ChooserMouse]->addItems(MouseInputNames());
    cmbInputs[ChooserJoystick]->addItems(JoystickInputNames());
    // Adding items to an empty combo box selects its first entry. Clearing that selection keeps
    // the row's text empty until the user picks a name.
    for (QComboBox* list : cmbInputs)
        list->setCurrentIndex(-1);

    // Keyboard and mouse take a device number only under Raw Input; otherwise their number box is
    // disabled and blank. The joystick row starts at device 1 whatever the method.
    const bool raw = RawInputInForce();
    for (int i : {ChooserKeyboard, ChooserMouse}) {
        cmbHardN[i]->setEnabled(raw);
        cmbHardN[i]->setCurrentIndex(raw ? 0 : -1);
    }
    cmbHardN[ChooserJoystick]->setEnabled(true);
    cmbHardN[ChooserJoystick]->setCurrentIndex(0);
}

void InputChooserDialog::ConnectSignals()
{
    for (int i = 0; i < 3; ++i) {
        // activated fires for a user's pick only, even of the entry already shown, so the filling
        // above cannot enable an OK button.
        connect(cmbInputs[i], &QComboBox::activated, this, [this, i](int) { cmbInputs_Click(i); });
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }
}

bool InputChooserDialog::RawInputInForce() const
{
    // InputPage writes Settings[0] as soon as the method changes, so this follows the method
    // chosen on the page, saved or not.
    return m_state.Settings[0].InputMethod == RawInputMethod;
}

void InputChooserDialog::cmbInputs_Click(int index)
{
    if (cmbInputs[index]->currentText().isEmpty())
        return;
    cmdOK[index]->setEnabled(true);
    // Enter now confirms the row just picked.
    cmdOK[index]->setDefault(true);
}

void InputChooserDialog::cmdOK_Click(int index)
{
    const QString name = cmbInputs[index]->currentText();
    if (name.isEmpty())
        return;
    // With device 2, JOY_BUTTON1 becomes JOY2_BUTTON1. The choice must be set before accept() ends
    // the caller's exec().
    m_choice = InputChoiceFor(index, name, cmbHardN[index]->currentText(), RawInputInForce());
    accept();
}

} // namespace qvx
