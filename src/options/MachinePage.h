#pragma once

#include "options/OptionsPage.h"

#include <array>

namespace qvx {

// The Machine page of the options dialog: multi-threading and the PowerPC's frequency.
class MachinePage : public OptionsPage {
    Q_OBJECT
  public:
    MachinePage(AppState& state, OptionsSession& session, QWidget* parent);

    // The bound controls; no thread choice where the emulator's version lacks it.
    void Collect(ControlValueSet& values) const override;
    void ApplyCaptions() override;
    void DisableNewerFeatures() override;
    QList<QWidget*> TabChain() const override;

    QCheckBox* chkMulti = nullptr;
    QSlider* hslPPC = nullptr;
    QLabel* lblPPC = nullptr;

  protected:
    QVector<BoundControl> BoundControls() const override;

  private:
    void CreateLayout();
    void DescribeControls();
    void ConnectSignals();

    void hslPPC_Change();

    QLabel* m_multiThreadingHelp = nullptr;
    QLabel* m_frequencyCaption = nullptr;
    std::array<QLabel*, 2> m_frequencyEnds{}; // the slider's lowest and highest frequency
};

} // namespace qvx
