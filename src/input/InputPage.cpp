#include "input/InputPage.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace qvx {

InputPage::InputPage(AppState& state, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), m_state(state), m_mainWindow(mainWindow)
{
    // placeholder until the input grid lands: only the input method selector
    auto* layout = new QVBoxLayout(this);
    cmbInputType = new QComboBox(this);
    cmbInputType->setObjectName(QStringLiteral("cmbInputType"));
    cmbInputType->addItems({QStringLiteral("DirectInput"), QStringLiteral("XInput"), QStringLiteral("Raw Input")});
    cmbInputType->setCurrentIndex(-1);
    layout->addWidget(cmbInputType);
    layout->addStretch();
    connect(cmbInputType, &QComboBox::activated, this, [this](int) { cmbInputType_Click(); });
}

void InputPage::selectInputMethod(int index)
{
    cmbInputType->setCurrentIndex(index);
    cmbInputType_Click();
}

int InputPage::inputMethod() const
{
    return cmbInputType->currentIndex();
}

void InputPage::selectPlayer(int) {}

void InputPage::ApplyCaptions() {}

void InputPage::cmbInputType_Click()
{
    const int index = cmbInputType->currentIndex();
    if (index >= 0)
        m_state.Settings[0].InputMethod = static_cast<quint8>(index);
}

} // namespace qvx
