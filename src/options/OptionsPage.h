#pragma once

#include "model/OptionsSession.h"

#include <QList>
#include <QVector>
#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QSlider;

namespace qvx {

// The values a page's controls show, by general setting index; empty where no control shows one.
using ControlValueSet = std::array<std::optional<QString>, kGeneralCount>;

// A page of the options dialog. Every page has the same shape: its constructor builds, describes
// and connects its controls; the dialog's loading calls Fill, its Save calls Collect.
class OptionsPage : public QWidget {
    Q_OBJECT
  public:
    OptionsPage(AppState& state, OptionsSession& session, QWidget* parent);

    // Shows the values in force; each setter fires its change rule. False when a control could not
    // show its setting's value: that control stays as it is and unmarked, the others are filled.
    virtual bool Fill();
    // Adds the values the controls show now.
    virtual void Collect(ControlValueSet& values) const;
    virtual void ApplyCaptions() = 0;
    // Shows unavailable what an emulator older than the feature gate lacks.
    virtual void DisableNewerFeatures() {}
    // The page's controls in Tab order.
    virtual QList<QWidget*> TabChain() const = 0;

  protected:
    // A control that shows one general setting as it is: a check box (0 or 1) or a slider.
    struct BoundControl {
        QCheckBox* check = nullptr;
        QSlider* slider = nullptr;
        const char* setting = nullptr;
    };
    // The one list of the page's controls that are filled from a setting and collected into it.
    virtual QVector<BoundControl> BoundControls() const { return {}; }

    QString EffectiveValue(const char* name) const;
    void MarkShown(const char* name) const;
    void SetValue(ControlValueSet& values, const char* name, const QString& value) const;

    static QSlider* MakeSlider(QWidget* parent, const QString& name, int min, int max, int value);
    static QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text);
    static QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text);

    AppState& m_state;
    OptionsSession& m_session;

  private:
    bool SetCheckFromSetting(QCheckBox* box, const char* name) const;
    bool SetSliderFromSetting(QSlider* slider, const char* name) const;
};

} // namespace qvx
