#pragma once

#include "options/OptionsPage.h"

#include <array>

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace qvx {

// The Folders page of the options dialog: folder browser, the ROM, snapshot and icon folder lists
// and the two shader files.
class FoldersPage : public OptionsPage {
    Q_OBJECT
  public:
    FoldersPage(AppState& state, OptionsSession& session, QWidget* parent);

    // The folder lists from the folder slots, the shader files from the values in force.
    bool Fill() override;
    // The shader files.
    void Collect(ControlValueSet& values) const override;
    void ApplyCaptions() override;
    QList<QWidget*> TabChain() const override;

    // The folder lists back into the folder slots (Save).
    void StoreFolderLists();
    // For a game's options: the folder lists are left out, the shader files stay.
    void ShowGameLayout();

    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    std::array<QListWidget*, 5> lstFolders{};
    std::array<QPushButton*, 5> cmdAddPath{};
    std::array<QPushButton*, 5> cmdRemovePath{};

  signals:
    // A shader file is being picked from File1 (true) or the pick has ended (false): the dialog's
    // own buttons are unavailable meanwhile.
    void filePicking(bool picking);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateLayout();
    void DescribeControls();
    void ConnectSignals();

    void FillFolderLists();
    void FillShaderList(int index, const char* name);
    void FillDriveList();
    QString CurrentDirPath() const;
    void ShowFolderInTree(const QString& path);
    void Drive1_Change();
    void cmdAddPath_Click(int index);
    void AddShaderFile(int index);
    void cmdRemovePath_Click(int index);
    void File1_DblClick();
    void lstFolders_Click(int index);
    void EnableDialogControls(bool enable);

    std::array<QLabel*, 5> m_listCaptions{};
    QFileSystemModel* m_dirModel = nullptr;
    quint8 ShaderTarget = 3;
    std::array<bool, 5> SavedAddEnabled{};
    std::array<bool, 5> SavedRemoveEnabled{};
    QString m_file1Folder;
};

} // namespace qvx
