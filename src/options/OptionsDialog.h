#pragma once

#include "model/OptionsSession.h"
#include "options/OptionsPage.h"

#include <QDialog>
#include <QVector>
#include <array>
#include <bitset>
#include <optional>

class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace qvx {

class AudioPage;
class FoldersPage;
class InputPage;
class LinkLabel;
class MachinePage;
class VideoPage;

// The options dialog, for the global settings (target kGlobalTarget) or one game's (its index in
// GameList). Each opening works on a session of its own.
class OptionsDialog : public QDialog {
    Q_OBJECT
  public:
    OptionsDialog(AppState& state, quint8 target, QWidget* mainWindow);
    ~OptionsDialog() override;

    // The result of this opening: true once Save stored the settings.
    bool settingsChanged() const { return m_settingsChanged; }
    // The other result: the user chose to read the configuration file another program changed
    // instead of replacing it, so the main window reads it again.
    bool configReloadWanted() const { return m_reloadWanted; }
    // What this opening works on: its target, the inherited and the pending values. Its pages and
    // child dialogs change it; so may whoever stands in for them.
    const OptionsSession& session() const { return m_session; }
    OptionsSession& session() { return m_session; }

  private:
    // Building the window, then filling it, then the handlers.
    void BuildFrame();
    void DescribeControls();
    void ConnectSignals();

    void Form_Load();
    bool FillControls();
    // The Audio, Video, Machine and Folders pages, which share one shape (the Input page has its own).
    QList<OptionsPage*> Pages() const;
    void ApplyVersionGate();
    void ApplyGameMode();
    void ApplyOptionCaptions();

    void optOPT_Click(int index);
    void cmdSave_Click();
    void btnCancel_Click();
    void lblGameDef_Click();
    // The value each general setting's controls give now; none where no control gives one.
    ControlValueSet ControlValues() const;
    void CollectPendingValues();
    bool ConfirmReplacingConfigFile();
    bool WriteSettingsFiles();

    AppState& m_state;
    OptionsSession m_session;
    QWidget* m_mainWindow;
    bool m_settingsChanged = false;
    bool m_reloadWanted = false;

    // Frame.
    std::array<QToolButton*, 5> optOPT{};
    std::array<QWidget*, 5> frmOPT{};
    QStackedWidget* m_pages = nullptr;
    LinkLabel* lblGameDef = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* btnCancel = nullptr;
    InputPage* inputPage = nullptr;

    AudioPage* m_audio = nullptr;
    VideoPage* m_video = nullptr;
    MachinePage* m_machine = nullptr;
    FoldersPage* m_folders = nullptr;

    // What the controls gave once filled: Save stores a setting the dialog could not show (not in
    // the session's Shown) only when the user changed its control.
    ControlValueSet m_valuesAtOpen;
};

} // namespace qvx
