#pragma once

#include "options/OptionsPage.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace qvx {

// The Video page of the options dialog: resolution (listed or custom), full and wide screen,
// throttle, frame rate, vertical sync.
class VideoPage : public OptionsPage {
    Q_OBJECT
  public:
    VideoPage(AppState& state, OptionsSession& session, QWidget* parent);

    // Fills the resolution list, then the bound controls.
    bool Fill() override;
    // The bound controls, the resolution, and no frame rate in full screen.
    void Collect(ControlValueSet& values) const override;
    void ApplyCaptions() override;
    void DisableNewerFeatures() override;
    QList<QWidget*> TabChain() const override;

    // Selects the listed resolution in force; one that is not listed goes to the custom boxes.
    void SelectResolution();
    // Shows the resolution in force in the custom boxes.
    void ShowCustomResolution();

    QComboBox* cmbRes = nullptr;
    QCheckBox* chkCustRes = nullptr;
    std::array<QLineEdit*, 2> tbxCustRes{};
    QLabel* lblCustRes = nullptr;
    QCheckBox* chkFullscreen = nullptr;
    QCheckBox* chkWidescreen = nullptr;
    QCheckBox* chkThrottle = nullptr;
    QCheckBox* chkFPS = nullptr;
    QCheckBox* chkVsync = nullptr;

  protected:
    QVector<BoundControl> BoundControls() const override;

  private:
    void CreateLayout();
    void DescribeControls();
    void ConnectSignals();

    void chkCustRes_Click();
    void chkFullscreen_Click();

    QLabel* m_resolutionCaption = nullptr;
};

} // namespace qvx
