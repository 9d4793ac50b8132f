#pragma once

#include "input/core/InputNames.h"
#include "model/AppState.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace qvx {

class LinkLabel;

// The Input page of the options dialog: input method, the input grid, defaults, advanced options.
class InputPage : public QWidget {
    Q_OBJECT
  public:
    InputPage(AppState& state, OptionsSession& session, QWidget* mainWindow, QWidget* parent);

    // Selects item index of cmbInputType; runs cmbInputType_Click.
    void selectInputMethod(int index);
    int inputMethod() const; // selected cmbInputType item, -1 for none
    // optPlayer_Click: selects player index and refills the grid.
    void selectPlayer(int index);
    // Selects game type index of optTypeInputs and refills the grid.
    void selectGroup(int index);
    // Captions of the page in the current language.
    void ApplyCaptions();

    // Rebuilds the grid from the session's WorkingValues for the selected group and player.
    void FillInputList();
    // The dialog's loading has put the global inputs into the session's WorkingValues.
    void BeginOpening();
    // Save: inputs nobody changed go back to the text they were loaded with.
    void SettleInputsForSave();

    QComboBox* cmbInputType = nullptr;
    std::array<QRadioButton*, 4> optTypeInputs{};
    QGroupBox* m_playerFrame = nullptr;
    QLabel* m_playerCaption = nullptr;
    std::array<QRadioButton*, 2> optPlayer{};
    std::array<QLabel*, 4> m_columnCaptions{};
    std::array<QListWidget*, 4> lstInput{};
    LinkLabel* lblLoadDefaults = nullptr;
    LinkLabel* lblAdvOpts = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateLayout();
    void ConnectSignals();

    void cmbInputType_Click();
    void optTypeInputs_Click(int index);
    void optPlayer_Click(int index);
    void lstInput_Click(int index);
    void lstInput_Scroll(int index);
    void lstInput_DblClick(int index);
    void lstInput_KeyDown(int index, int keyCode);
    void lblLoadDefaults_Click();
    void lblAdvOpts_Click();

    int selectedGroup() const;
    int selectedPlayer() const;
    // Writes text into cell column of row and stores the row's value in the session's WorkingValues.
    void SetCell(int column, int row, const QString& text);
    bool IsOptionRow(int row) const;

    AppState& m_state;
    OptionsSession& m_session;
    QWidget* m_mainWindow;
    bool m_syncing = false; // true while one column moves the others
    InputOpening m_opening;
};

} // namespace qvx
