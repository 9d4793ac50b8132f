/*
 * Carries values between the settings and a page's controls, using the list of bound controls each
 * page supplies. Fill reads the value in force, sets the control if it can show that value and
 * marks the setting in the session's Shown. Collect turns the controls back into text, and on Save
 * the dialog uses the marks to tell which of these values to take.
 */
#include "options/OptionsPage.h"

#include "options/core/OptionsLogic.h"
#include "platform/TickSlider.h"
#include "settings/core/SettingsOps.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

namespace qvx {

OptionsPage::OptionsPage(AppState& state, OptionsSession& session, QWidget* parent)
    : QWidget(parent), m_state(state), m_session(session)
{
}

bool OptionsPage::Fill()
{
    bool filled = true;
    for (const BoundControl& bound : BoundControls()) {
        const bool shown = bound.check ? SetCheckFromSetting(bound.check, bound.setting)
                                       : SetSliderFromSetting(bound.slider, bound.setting);
        // The control was already tried above, so one failure is remembered without keeping the
        // later controls from being filled.
        filled = shown && filled;
    }
    return filled;
}

void OptionsPage::Collect(ControlValueSet& values) const
{
    for (const BoundControl& bound : BoundControls()) {
        // Writes the forms the setters below can read back: "1" or "0" for a box, a decimal number
        // for a slider.
        const QString value = bound.check
                                  ? (bound.check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
                                  : QString::number(bound.slider->value());
        SetValue(values, bound.setting, value);
    }
}

QString OptionsPage::EffectiveValue(const char* name) const
{
    const qint16 index = FindSettingIndex(m_state, QString::fromLatin1(name));
    // A negative index must stop here, since the cast below would turn -1 into 255.
    if (index < 0)
        return {};
    return GetEffectiveValue(m_state, m_session, static_cast<quint8>(index));
}

void OptionsPage::MarkShown(const char* name) const
{
    const qint16 index = FindSettingIndex(m_state, QString::fromLatin1(name));
    // Shown is kept for the general settings, so other indexes are passed over; the session is
    // changed although the method is const.
    if (index >= 0 && index < kGeneralCount)
        m_session.Shown.set(static_cast<size_t>(index));
}

void OptionsPage::SetValue(ControlValueSet& values, const char* name, const QString& value) const
{
    const qint16 index = FindSettingIndex(m_state, QString::fromLatin1(name));
    // A name outside the general settings leaves the set as it was.
    if (index >= 0 && index < kGeneralCount)
        values[index] = value;
}

bool OptionsPage::SetCheckFromSetting(QCheckBox* box, const char* name) const
{
    int value = 0;
    // Text that is no whole number, or a value such as 2, leaves the box untouched and unmarked,
    // so Save keeps the stored value unless the user changes the box.
    if (!ParseWholeNumber(EffectiveValue(name), value) || value < 0 || value > 1)
        return false;
    box->setChecked(value == 1);
    MarkShown(name);
    return true;
}

bool OptionsPage::SetSliderFromSetting(QSlider* slider, const char* name) const
{
    int value = 0;
    // The slider would clamp silently: with a range of 1 to 1000, a stored 1200 would show as 1000
    // and be saved as that.
    if (!ParseWholeNumber(EffectiveValue(name), value) || value < slider->minimum() ||
        value > slider->maximum())
        return false;
    slider->setValue(value);
    MarkShown(name);
    return true;
}

QSlider* OptionsPage::MakeSlider(QWidget* parent, const QString& name, int min, int max, int value)
{
    auto* slider = new TickSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    // The range comes before the value, because setValue clamps to the range in force.
    slider->setRange(min, max);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setValue(value);
    return slider;
}

QCheckBox* OptionsPage::MakeCheck(QWidget* parent, const char* name, const char* text)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* OptionsPage::MakeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace qvx
