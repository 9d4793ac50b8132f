#pragma once

#include "app/core/GameCatalogue.h"
#include "app/core/GameListFilter.h"
#include "app/core/GamePictures.h"
#include "app/core/StartupLoad.h"
#include "model/AppState.h"
#include "platform/ElidedLabel.h"
#include "platform/core/FileLookup.h"
#include "platform/core/QtTranslation.h"
#include "settings/core/ConfigFile.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <functional>
#include <future>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace qvx {

class FolderWatch;
class OptionsDialog;
struct StartupChoices;

// The main window: game list, details panel, menus; lives for the whole run.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Begins the folder reads itself (BeginReadingFolders); the load handler begins the rest of the
    // start-up load, so that a caller may first change CatalogueTimeLimitMs or the folder.
    explicit MainWindow(AppState& state);
    // The program's start. early: the folder reads begun for state's program folder (an invalid
    // future: none). The rest of the start-up load (BeginLoading) begins while the controls are made.
    MainWindow(AppState& state, std::future<EarlyListings> early);

    // Ends the program at once; tests replace it. Runs after any fatal message was closed.
    std::function<void()> EndProgram;
    bool hasEnded() const { return m_ended; }
    // How long the catalogue run may take before the emulator counts as broken.
    int CatalogueTimeLimitMs = kCatalogueTimeLimitMs;
    // Tells the caller, before the message box, why the start fails; prints on standard error unless
    // tests replace it. The line names the program folder.
    std::function<void(const QString& line)> ReportStartFailure;
    // After a start that ended on a fatal condition: that line; else empty.
    const QString& startFailure() const { return m_startFailure; }

    // Takes the start-up load over (begun now unless it was begun before), then shows the window.
    void Form_Load();
    void ShowStartupChoices(const StartupChoices& choices);
    void ReloadConfigurationIfWanted(const OptionsDialog& dialog);
    void FillGameList();
    // The window's and the menus' texts in the language in force, then the list filled again in
    // that language's title order and words.
    void ApplyCaptions();
    // Only the texts.
    void ApplyCaptionTexts();

    void optGames_Click(int index);
    void lstGames_Click();
    void lstGames_DblClick();
    void cmdPlay_Click();
    void cmdConfGame_Click();
    void mConfig_Click();
    void mLang_Click(int index);
    void mExit_Click();
    void mClearNVRAM_Click();
    void mHomepage_Click();
    void mAbout_Click();

    void ShowSnapshot(int game);
    void ShowGameIcon(int game);
    void ShowPlayStats();

    // Forgets what is known of folder's snapshots and icons, for a caller that learns of a change
    // there (the details panel also notices changes by the folders' modification times).
    void refreshFolder(const QString& folder);
    // Search, favourites and sort, on top of the All / Only available choice.
    void tbxSearch_Change();
    void cmbSort_Click(int index);
    void optFavourites_Click();
    void ToggleFavourite();
    void FocusSearch();
    // Fills the list again and selects the same game when it is still listed.
    void RefillKeepingSelection();
    // Watches the ROM, snapshot and icon folders in use, so the list and the details follow them.
    void WatchFolders();
    // The same without waiting until the watches are in place (WatchFolders waits). With the
    // stamps the folders' listings were read with, a change made before the watches took effect
    // is applied once they have.
    void BeginWatchingFolders(std::vector<std::vector<FolderStamp>> romStamps = {},
                              std::vector<std::vector<FolderStamp>> pictureStamps = {});

    // The default snapshot (imgDefault's picture), decoded at its first use.
    QPixmap defaultSnapshot();

    // The window's controls; each object name is the member's name.
    QRadioButton* optGames[2] = {};
    QListWidget* lstGames = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* m_countStrip = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdConfGame = nullptr;
    ElidedLabel* lblGameTitle = nullptr;
    QLabel* imgGames = nullptr;
    QLabel* imgDefault = nullptr;
    QLabel* imgIcon = nullptr;
    QLabel* lblTP = nullptr;
    QLineEdit* tbxSearch = nullptr;
    QComboBox* cmbSort = nullptr;
    QRadioButton* optFavourites = nullptr;
    QLabel* lblLastPlayed = nullptr;
    QAction* mFavourite = nullptr; // list context menu, Ctrl+D
    QAction* mFind = nullptr;      // Ctrl+F

    QMenu* mFile = nullptr;
    QMenu* mLanguage = nullptr;
    QAction* mLang[3] = {};
    QMenu* mUIcolor = nullptr;
    QAction* mBlack = nullptr;
    QAction* mWhite = nullptr;
    QAction* mWindows = nullptr;
    QAction* mExit = nullptr;
    QMenu* mTools = nullptr;
    QAction* mConfig = nullptr;
    QAction* mLinea = nullptr;
    QAction* mClearNVRAM = nullptr;
    QMenu* mHelp = nullptr;
    QAction* mHomepage = nullptr;
    QAction* mAbout = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    MainWindow(AppState& state, std::future<EarlyListings> early, bool loadWhileBuilding);
    void CreateLayout();
    void CreateMenus();
    void DescribeControls();
    void ConnectSignals();
    bool Form_KeyPress(QObject* watched, int key);
    void endProgram();
    int selectedGame() const;
    void checkLanguageEntry(int entry);
    QPixmap windowIconPixmap() const;
    void CreateLibraryControls(QWidget* central, QVBoxLayout* left);
    void ShowLibraryChoices();
    ListChoice currentChoice() const;
    void describeFavouriteCommand();
    void FolderChanged(const QString& folder);
    void ApplyFolderChanges();
    void CatchUpFolderChanges();

    AppState& m_state;
    void FitSnapshot();

    bool m_ended = false;
    QWidget* m_snapshotRoom = nullptr;
    QtTranslation m_qtTranslation;
    QString m_startFailure;

    // The last snapshot decoded, so that filling the list twice decodes the first game's once.
    SnapshotKey m_snapshotKey;
    QPixmap m_snapshot;
    // The decode of m_snapshotKey's picture until FinishSnapshot shows it: on a worker while
    // m_decodeAside is set (start-up), else run by FinishSnapshot itself.
    std::future<QImage> m_snapshotDecode;
    bool m_decodeAside = false;
    void FinishSnapshot();
    // The load's result on screen: the window's choices, its title and the list, or the message of
    // a start that fails.
    void ShowLoad(StartupLoad loaded);
    // Icons as decoded and scaled for the details panel, by path, each with the stamp of the file it
    // came from: a selection change reads an icon file only when it is new or has changed.
    struct DecodedIcon {
        FileState file;
        QPixmap picture; // null: the file is no picture
    };
    QHash<QString, DecodedIcon> m_icons;

    // The snapshot and icon folders as the last read found them: a selection change reads no folder.
    FolderListingCache m_snapListings;
    FolderListingCache m_iconListings;
    FolderWatch* m_folderWatch = nullptr;
    QTimer m_folderSettle;
    QSet<QString> m_changedFolders;
    QStringList m_romFolders;
    QStringList m_pictureFolders;
    // Stamps of the listings read before the watches began, compared once they are in place.
    std::vector<std::vector<FolderStamp>> m_romStampsUnwatched;
    std::vector<std::vector<FolderStamp>> m_pictureStampsUnwatched;
    bool m_romsStale = false; // a ROM folder changed in a way no folder name tells
    // Kept from the first change on, so that a change reads only the folder that changed.
    FolderListingCache m_romListings{QString(kRomSuffix)};

    std::future<EarlyListings> m_earlyListings;
    std::future<StartupLoad> m_loading;
    // The favourites' star and the blank beside the other titles, drawn when a favourite is first
    // listed: their drawing brings code and maths that nothing else before the first frame needs.
    void MakeStarIcons();
    QIcon m_starIcon;
    QIcon m_blankIcon;
};

} // namespace qvx
