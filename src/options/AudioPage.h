#pragma once

#include "options/OptionsPage.h"

#include <array>

namespace qvx {

// The Audio page of the options dialog: sound and music with their volumes, stereo, balance.
class AudioPage : public OptionsPage {
    Q_OBJECT
  public:
    AudioPage(AppState& state, OptionsSession& session, QWidget* parent);

    void ApplyCaptions() override;
    void DisableNewerFeatures() override;
    QList<QWidget*> TabChain() const override;

    std::array<QCheckBox*, 2> chkAudio{};
    std::array<QSlider*, 2> hslVolume{};
    std::array<QLabel*, 2> lblVolume{};
    QCheckBox* chkFlipStereo = nullptr;
    QSlider* hslBalance = nullptr;
    QLabel* lblBalance = nullptr;

  protected:
    QVector<BoundControl> BoundControls() const override;

  private:
    void CreateLayout();
    void DescribeControls();
    void ConnectSignals();

    void hslVolume_Change(int index);
    void hslBalance_Change();

    std::array<QLabel*, 2> m_volumeCaptions{}; // "Volume:" before each slider
    QLabel* m_balanceCaption = nullptr;
    QLabel* m_balanceScale = nullptr; // rear and front ends under the balance slider
};

} // namespace qvx
