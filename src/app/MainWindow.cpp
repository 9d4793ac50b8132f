#include "app/MainWindow.h"
#include "app/core/CommandLine.h"

#include "app/AboutDialog.h"
#include "app/core/GameCatalogue.h"
#include "app/core/GamePictures.h"
#include "app/core/MainWindowOps.h"
#include "launch/GamingWindow.h"
#include "launch/core/LaunchCommand.h"
#include "launch/core/RunJournal.h"
#include "options/OptionsDialog.h"
#include "platform/ElidedLabel.h"
#include "platform/MessageBox.h"
#include "platform/PlainToolTips.h"
#include "platform/WindowLook.h"
#include "platform/WindowPlacement.h"
#include "platform/core/FolderWatch.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/LibraryStore.h"
#include "settings/core/Preferences.h"
#include "settings/core/SettingsOps.h"
#include "text/core/MessageCatalog.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <future>

// Resources of a static library are registered by hand.
static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace qvx {

namespace {

constexpr int kSnapshotWidth = 384;
constexpr int kSnapshotHeight = 288;
// The snapshot's size until the window is first laid out.
constexpr QSize kFirstSnapshotSize(kSnapshotWidth, kSnapshotHeight);

// PNG is built into Qt: without format detection no image plugin is loaded to ask about it.
QImage ReadBuiltInPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

template <typename T> T* Named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

MainWindow::MainWindow(AppState& state) : MainWindow(state, BeginReadingFolders(state.ProgramFolder), false)
{
}

MainWindow::MainWindow(AppState& state, std::future<EarlyListings> early)
    : MainWindow(state, std::move(early), true)
{
}

MainWindow::MainWindow(AppState& state, std::future<EarlyListings> early, bool loadWhileBuilding)
    : QMainWindow(nullptr), m_state(state), m_snapListings(kSnapshotSuffix), m_iconListings(kIconSuffix),
      m_earlyListings(std::move(early))
{
    InitAppResources();
    EndProgram = [] { QCoreApplication::exit(0); };
    ReportStartFailure = [](const QString& line) {
        std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    };
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvantix UI\u00AE"));
    // The font database's first read (fontconfig's start) and the window icon's decode need no
    // widget: workers do both at once.
    std::future<bool> verdana = std::async(std::launch::async | std::launch::deferred, &VerdanaInstalled);
    std::future<QImage> icon = std::async(std::launch::async | std::launch::deferred, &ReadBuiltInPng,
                                          QStringLiteral(":/app/quorvantix.png"));
    // Qt's accessibility bridge asks the session bus whether a screen reader is running the first
    // time a control changes; asked here, that wait passes while the font database starts.
    QAccessible::isActive();
    setWindowIcon(QIcon(QPixmap::fromImage(icon.get())));
    setFont(InterfaceFont(verdana.get()));
    // Not before the font database is in, whose making the window waits for: the load would slow it.
    if (loadWhileBuilding)
        m_loading =
            BeginLoading(m_state, CatalogueTimeLimitMs, std::move(m_earlyListings), kFirstSnapshotSize);
    CreateLayout();
    CreateMenus();
    DescribeControls();
    ConnectSignals();
    // The window sees key presses before its controls.
    InstallKeyPreview(*this, *this);
    resize(780, 540);
    // Where the user left the window last time, when the store knows it.
    restoreGeometry(LoadWindowGeometry());
}

void MainWindow::CreateLayout()
{
    auto* central = Named(new QWidget(this), "centralWidget");
    setCentralWidget(central);
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(12, 10, 12, 12);
    outer->setSpacing(14);

    // Left: filter, list, count line.
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    auto* filters = new QHBoxLayout;
    optGames[0] = Named(new QRadioButton(QStringLiteral("All games"), central), "optGames0");
    optGames[1] = Named(new QRadioButton(QStringLiteral("Only available"), central), "optGames1");
    optGames[0]->setChecked(true);
    filters->addWidget(optGames[0]);
    filters->addWidget(optGames[1]);
    optFavourites = Named(new QRadioButton(QStringLiteral("Favourites"), central), "optFavourites");
    filters->addWidget(optFavourites);
    filters->addStretch();
    left->addLayout(filters);
    CreateLibraryControls(central, left);
    lstGames = Named(new QListWidget(central), "lstGames");
    lstGames->setSelectionMode(QAbstractItemView::SingleSelection);
    lstGames->setMinimumWidth(300);
    lstGames->setUniformItemSizes(true);
    left->addWidget(lstGames, 1);
    m_countStrip = Named(new QLabel(QStringLiteral(" "), central), "Label1");
    m_countStrip->setFrameShape(QFrame::StyledPanel);
    m_countStrip->setFrameShadow(QFrame::Sunken);
    m_countStrip->setMinimumHeight(24);
    auto* strip = new QHBoxLayout(m_countStrip);
    strip->setContentsMargins(4, 2, 4, 2);
    lblInfo = Named(new QLabel(QStringLiteral(" 40 games listed"), m_countStrip), "lblInfo");
    lblInfo->setTextFormat(Qt::PlainText);
    strip->addWidget(lblInfo);
    left->addWidget(m_countStrip);
    outer->addLayout(left, 1);

    // Right: details panel and the two commands.
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    // At most two lines, so a long title never pushes the snapshot down.
    lblGameTitle = Named(new ElidedLabel(QStringLiteral("QUORVANTIX UI\u00AE"), 2, central), "lblGameTitle");
    ShowToolTipsAsPlainText(lblGameTitle); // a long title is its own tool tip
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblGameTitle->setFont(titleFont);
    lblGameTitle->setAlignment(Qt::AlignCenter);
    lblGameTitle->setMinimumWidth(kSnapshotWidth);
    right->addWidget(lblGameTitle);

    // The snapshot grows with the window, in the largest 4:3 box its room holds (FitSnapshot).
    m_snapshotRoom = Named(new QWidget(central), "snapshotRoom");
    m_snapshotRoom->setMinimumSize(kSnapshotWidth, kSnapshotHeight);
    m_snapshotRoom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    imgGames = Named(new QLabel(m_snapshotRoom), "imgGames");
    imgGames->setGeometry(0, 0, kSnapshotWidth, kSnapshotHeight);
    imgGames->setAlignment(Qt::AlignCenter);
    // A palette, not a style sheet: a style sheet brings a style and a parser of its own to start.
    QPalette black = imgGames->palette();
    black.setColor(QPalette::Window, Qt::black);
    imgGames->setPalette(black);
    imgGames->setAutoFillBackground(true);
    right->addWidget(m_snapshotRoom, 1);

    // Holds the default snapshot from its first use on (defaultSnapshot).
    imgDefault = Named(new QLabel(central), "imgDefault");
    imgDefault->hide();

    auto* stats = new QHBoxLayout;
    stats->setSpacing(10);
    imgIcon = Named(new QLabel(central), "imgIcon");
    imgIcon->setFixedSize(kIconBox, kIconBox);
    imgIcon->setAlignment(Qt::AlignCenter);
    stats->addWidget(imgIcon);
    lblTP = Named(new QLabel(central), "lblTP");
    lblTP->setTextFormat(Qt::PlainText);
    lblTP->setMinimumHeight(kIconBox);
    stats->addWidget(lblTP, 1);
    right->addLayout(stats);
    lblLastPlayed = Named(new QLabel(central), "lblLastPlayed");
    lblLastPlayed->setTextFormat(Qt::PlainText);
    right->addWidget(lblLastPlayed);

    auto* buttons = new QHBoxLayout;
    cmdConfGame =
        Named(new QPushButton(QStringLiteral("Configure selected title..."), central), "cmdConfGame");
    cmdPlay = Named(new QPushButton(QStringLiteral("PLAY!"), central), "cmdPlay");
    QFont playFont = font();
    playFont.setBold(true);
    playFont.setPointSizeF(playFont.pointSizeF() * 1.25);
    cmdPlay->setFont(playFont);
    cmdPlay->setMinimumSize(130, 40);
    cmdConfGame->setMinimumHeight(40);
    cmdPlay->setDefault(true);
    buttons->addWidget(cmdConfGame, 1);
    buttons->addWidget(cmdPlay);
    right->addLayout(buttons);
    // Room beyond the smallest size goes to the list and the details alike.
    outer->addLayout(right, 1);

    imgIcon->setPixmap(windowIconPixmap());
}

QPixmap MainWindow::defaultSnapshot()
{
    // Decoded at its first use: most games have snapshots of their own, and a picture not shown
    // need not take memory from the start.
    if (imgDefault->pixmap().isNull()) {
        QImageReader reader(QStringLiteral(":/app/default-snapshot.jpg"));
        reader.setScaledSize(QSize(kSnapshotWidth, kSnapshotHeight));
        imgDefault->setPixmap(QPixmap::fromImage(reader.read()));
    }
    return imgDefault->pixmap();
}

void MainWindow::DescribeControls()
{
    // Reading order: filter, list, then the two commands under the details.
    setTabOrder(optGames[0], optGames[1]);
    setTabOrder(optGames[1], optFavourites);
    setTabOrder(optFavourites, tbxSearch);
    setTabOrder(tbxSearch, cmbSort);
    setTabOrder(cmbSort, lstGames);
    setTabOrder(lstGames, cmdConfGame);
    setTabOrder(cmdConfGame, cmdPlay);
}

void MainWindow::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    mFile = Named(bar->addMenu(QStringLiteral("&File")), "mFile");
    mLanguage = Named(mFile->addMenu(QStringLiteral("&Language")), "mLanguage");
    static const char* const kLangCaptions[3] = {"&English", "Portuguese", "&Spanish"};
    // One language at a time: the entries are radio items.
    auto* languages = new QActionGroup(mLanguage);
    languages->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        mLang[i] = mLanguage->addAction(QLatin1String(kLangCaptions[i]));
        mLang[i]->setObjectName(QStringLiteral("mLang%1").arg(i));
        mLang[i]->setCheckable(true);
        languages->addAction(mLang[i]);
    }
    mLang[0]->setChecked(true);
    mUIcolor = Named(mFile->addMenu(QStringLiteral("&UI Color")), "mUIcolor");
    mBlack = Named(mUIcolor->addAction(QStringLiteral("&Black")), "mBlack");
    mWhite = Named(mUIcolor->addAction(QStringLiteral("W&hite")), "mWhite");
    mWindows = Named(mUIcolor->addAction(QStringLiteral("&Windows")), "mWindows");
    for (QAction* entry : {mBlack, mWhite, mWindows})
        entry->setCheckable(true);
    mWindows->setChecked(true);
    // The colour choice has no command: shown, but unavailable.
    mUIcolor->menuAction()->setEnabled(false);
    mExit = Named(mFile->addAction(QStringLiteral("&Exit")), "mExit");

    mTools = Named(bar->addMenu(QStringLiteral("&Tools")), "mTools");
    mConfig = Named(mTools->addAction(QStringLiteral("&Options...")), "mConfig");
    mLinea = Named(mTools->addSeparator(), "mLinea");
    mClearNVRAM = Named(mTools->addAction(QStringLiteral("&Clear NVRAMs")), "mClearNVRAM");

    mHelp = Named(bar->addMenu(QStringLiteral("&Help")), "mHelp");
    mHomepage = Named(mHelp->addAction(QStringLiteral("&Quorvantix UI Homepage")), "mHomepage");
    mAbout = Named(mHelp->addAction(QStringLiteral("&About...")), "mAbout");
    mAbout->setShortcut(QKeySequence(Qt::Key_F1));

    // Ctrl+Q quits as the close box does, storing the preferences; Exit keeps its own meaning.
    auto* quit = new QAction(this);
    quit->setObjectName(QStringLiteral("actQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
}

void MainWindow::ConnectSignals()
{
    for (int i = 0; i < 2; ++i)
        connect(optGames[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            if (m_state.History.FavouritesOnly) {
                m_state.History.FavouritesOnly = false;
                StoreLibraryChoices(m_state.History);
            }
            optGames_Click(i);
        });
    connect(optFavourites, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optFavourites_Click();
    });
    connect(tbxSearch, &QLineEdit::textChanged, this, &MainWindow::tbxSearch_Change);
    connect(cmbSort, &QComboBox::activated, this, &MainWindow::cmbSort_Click);
    // The list's context menu holds the favourite command; its key works anywhere in the window.
    lstGames->setContextMenuPolicy(Qt::ActionsContextMenu);
    lstGames->addAction(mFavourite);
    connect(mFavourite, &QAction::triggered, this, &MainWindow::ToggleFavourite);
    connect(mFind, &QAction::triggered, this, &MainWindow::FocusSearch);
    connect(lstGames, &QListWidget::currentRowChanged, this, &MainWindow::lstGames_Click);
    connect(lstGames, &QListWidget::itemDoubleClicked, this, &MainWindow::lstGames_DblClick);
    connect(cmdPlay, &QPushButton::clicked, this, &MainWindow::cmdPlay_Click);
    connect(cmdConfGame, &QPushButton::clicked, this, &MainWindow::cmdConfGame_Click);
    for (int i = 0; i < 3; ++i)
        connect(mLang[i], &QAction::triggered, this, [this, i] { mLang_Click(i); });
    connect(mExit, &QAction::triggered, this, &MainWindow::mExit_Click);
    connect(mConfig, &QAction::triggered, this, &MainWindow::mConfig_Click);
    connect(mClearNVRAM, &QAction::triggered, this, &MainWindow::mClearNVRAM_Click);
    connect(mHomepage, &QAction::triggered, this, &MainWindow::mHomepage_Click);
    connect(mAbout, &QAction::triggered, this, &MainWindow::mAbout_Click);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_snapshotRoom && event->type() == QEvent::Resize)
        FitSnapshot();
    if (event->type() == QEvent::KeyPress && Form_KeyPress(watched, static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::Form_KeyPress(QObject* watched, int key)
{
    if (key == Qt::Key_Escape) {
        // Esc in a search field that holds text clears the search; otherwise it ends the program.
        if (watched == tbxSearch && !tbxSearch->text().isEmpty()) {
            tbxSearch->clear();
            return true;
        }
        endProgram();
        return true;
    }
    // Up and Down in the search field walk the list, so a search ends in a choice without the mouse.
    if (watched == tbxSearch && (key == Qt::Key_Up || key == Qt::Key_Down) && lstGames->count() > 0) {
        const int row = lstGames->currentRow() + (key == Qt::Key_Up ? -1 : 1);
        lstGames->setCurrentRow(qBound(0, row, lstGames->count() - 1));
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // A focused button takes Enter itself; elsewhere Enter presses PLAY!, the default button.
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button)
        button = cmdPlay;
    if (button->isEnabled())
        button->click();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_ended) {
        SavePreferences(m_state);
        SaveWindowGeometry(saveGeometry());
        endProgram();
    }
    event->accept();
}

void MainWindow::endProgram()
{
    m_ended = true;
    if (EndProgram)
        EndProgram();
}

QPixmap MainWindow::windowIconPixmap() const
{
    return windowIcon().pixmap(48, 48);
}

void MainWindow::Form_Load()
{
    // Begun here unless it was begun while the window was built.
    if (!m_loading.valid())
        m_loading =
            BeginLoading(m_state, CatalogueTimeLimitMs, std::move(m_earlyListings), kFirstSnapshotSize);
    ShowLoad(m_loading.get());
    if (m_ended)
        return;
    // The list was just filled in the language read: only the texts need to follow it.
    ApplyCaptionTexts();
    lstGames->setFocus();
}

void MainWindow::ShowLoad(StartupLoad loaded)
{
    m_state = std::move(loaded.state);
    ShowStartupChoices(loaded.choices);
    ShowLibraryChoices();
    // Runs cut short by a crash or a power loss are recorded now, with what the file said before,
    // and reach the configuration file as any recorded run does.
    if (RecoverUnfinishedRuns(m_state) > 0 && StorePlayLogInConfigFile(m_state) != FileWrite::Written)
        MessageBox::show(this, LocalText(m_state.Language, msg::ErrorTitle),
                         LocalText(m_state.Language, msg::PlayTimeNotWritten).arg(ConfigFilePath(m_state)),
                         QMessageBox::Critical, QMessageBox::Ok);
    const CatalogueResult& result = loaded.catalogue;
    if (result.outcome != CatalogueOutcome::Read) {
        const int message = result.outcome == CatalogueOutcome::EmulatorMissing ? msg::EmulatorMissing
                                                                                : msg::EmulatorNotWorking;
        m_startFailure = StartFailureText(result.outcome, m_state.ProgramFolder);
        if (ReportStartFailure)
            ReportStartFailure(m_startFailure);
        MessageBox::show(this, LocalText(m_state.Language, msg::ErrorTitle),
                         LocalText(m_state.Language, message), QMessageBox::Critical, QMessageBox::Ok);
        endProgram();
        return;
    }
    m_snapListings = std::move(loaded.snaps);
    m_iconListings = std::move(loaded.icons);
    // The first game's pictures, decoded by the load; a selection that finds another file or size
    // decodes its own.
    m_snapshotKey = std::move(loaded.firstSnapshot);
    m_snapshotDecode = std::move(loaded.firstSnapshotImage);
    if (!loaded.firstIconPath.isEmpty())
        m_icons.insert(loaded.firstIconPath,
                       DecodedIcon{loaded.firstIconFile, QPixmap::fromImage(std::move(loaded.firstIcon))});
    // Watching large folders takes the kernel a while: on a thread of its own while the list is
    // filled and the window shown, and not waited for; a change made before the watches take
    // effect shows in the stamps the listings were read with.
    BeginWatchingFolders(std::move(loaded.romStamps), std::move(loaded.pictureStamps));
    if (result.bannerSeen)
        setWindowTitle(MainWindowTitle(m_state));
    // The first game's snapshot is decoded on a worker while the window is shown, and is in place
    // before the window's first frame.
    m_decodeAside = true;
    FillGameList();
    m_decodeAside = false;
    show();
    if (const int game = selectedGame(); game >= 0)
        ShowSnapshot(game);
}

void MainWindow::ShowStartupChoices(const StartupChoices& choices)
{
    if (choices.gameListPref) {
        // Showing the stored filter is not the user's choice: the list is filled once, later.
        const QSignalBlocker blockAll(optGames[0]);
        const QSignalBlocker blockAvailable(optGames[1]);
        optGames[*choices.gameListPref == 1 ? 1 : 0]->setChecked(true);
    }
    if (choices.languageRead)
        checkLanguageEntry(LanguageMenuEntry(m_state.Language));
}

void MainWindow::ReloadConfigurationIfWanted(const OptionsDialog& dialog)
{
    // The options dialog found the file changed by another program and the user chose to read it.
    if (!dialog.configReloadWanted())
        return;
    ShowStartupChoices(ReloadConfigFile(m_state));
    ScanRomFolders(m_state);
    ApplyCaptions();
}

void MainWindow::FillGameList()
{
    // Titles that compare equal keep catalogue order.
    const QVector<int> listed = ListedGames(m_state, currentChoice());
    bool anyFavourite = false;
    for (int i : listed)
        anyFavourite = anyFavourite || m_state.History.Favourites.contains(m_state.GameList[i].RomName);
    if (anyFavourite)
        MakeStarIcons();
    {
        const QSignalBlocker blocker(lstGames);
        lstGames->clear();
        for (int i : listed) {
            auto* item = new QListWidgetItem(m_state.GameList[i].Title);
            item->setData(Qt::UserRole, i);
            // The star is a picture beside the title, so the title and the type-ahead stay as they are.
            if (anyFavourite)
                item->setIcon(m_state.History.Favourites.contains(m_state.GameList[i].RomName) ? m_starIcon
                                                                                               : m_blankIcon);
            lstGames->addItem(item);
        }
    }
    if (listed.isEmpty()) {
        imgIcon->setPixmap(windowIconPixmap());
        imgGames->setPixmap(defaultSnapshot());
        lblGameTitle->setTitle(LocalText(m_state.Language, msg::NoGamesAvailable));
        lblTP->clear();
        lblLastPlayed->clear();
        lblInfo->clear();
        cmdPlay->setEnabled(false);
        cmdConfGame->setEnabled(false);
        describeFavouriteCommand();
        return;
    }
    // Selecting the first entry shows its details; only a snapshot decoded aside shows later, and
    // until then none is shown.
    if (m_decodeAside)
        imgGames->clear();
    lblInfo->setText(GameCountText(m_state.Language, listed.size()));
    lstGames->setCurrentRow(0);
    cmdConfGame->setEnabled(true);
}

void MainWindow::ApplyCaptions()
{
    ApplyCaptionTexts();
    FillGameList();
    lstGames->setFocus();
}

void MainWindow::ApplyCaptionTexts()
{
    const quint8 lang = m_state.Language;
    m_qtTranslation.use(lang);
    setWindowTitle(MainWindowTitle(m_state));
    // Names for screen readers where a control shows no text of its own. The statistics label keeps
    // its text as its name, so the count and time are read; what it is goes to its description.
    lstGames->setAccessibleName(LocalText(lang, msg::GamesListName));
    imgGames->setAccessibleName(LocalText(lang, msg::SnapshotName));
    imgIcon->setAccessibleName(LocalText(lang, msg::IconName));
    lblTP->setAccessibleDescription(LocalText(lang, msg::PlayStatsName));
    mFile->setTitle(LocalText(lang, msg::MenuFile));
    mLanguage->setTitle(LocalText(lang, msg::MenuLanguage));
    mLang[0]->setText(LocalText(lang, msg::MenuEnglish));
    mLang[1]->setText(LocalText(lang, msg::MenuPortuguese));
    mLang[2]->setText(LocalText(lang, msg::MenuSpanish));
    mUIcolor->setTitle(LocalText(lang, msg::MenuUiColor));
    mBlack->setText(LocalText(lang, msg::MenuBlack));
    mWhite->setText(LocalText(lang, msg::MenuWhite));
    mWindows->setText(LocalText(lang, msg::MenuWindows));
    mExit->setText(LocalText(lang, msg::MenuExit));
    mTools->setTitle(LocalText(lang, msg::MenuTools));
    mConfig->setText(LocalText(lang, msg::MenuOptions));
    mClearNVRAM->setText(LocalText(lang, msg::MenuClearNvram));
    mHelp->setTitle(LocalText(lang, msg::MenuHelp));
    mHomepage->setText(LocalText(lang, msg::MenuHomepage));
    mAbout->setText(LocalText(lang, msg::MenuAbout));
    cmdPlay->setText(LocalText(lang, msg::PlayButton));
    optGames[0]->setText(LocalText(lang, msg::AllGames));
    optGames[1]->setText(LocalText(lang, msg::OnlyAvailable));
    cmdConfGame->setText(LocalText(lang, msg::ConfigureSelected));
    optFavourites->setText(LocalText(lang, msg::Favourites));
    tbxSearch->setPlaceholderText(LocalText(lang, msg::SearchTitles));
    tbxSearch->setAccessibleName(LocalText(lang, msg::SearchTitles));
    for (int i = 0; i < cmbSort->count(); ++i)
        cmbSort->setItemText(i, LocalText(lang, msg::SortByTitle + i));
    cmbSort->setAccessibleName(LocalText(lang, msg::SortOrder));
}

int MainWindow::selectedGame() const
{
    const QListWidgetItem* item = lstGames->currentItem();
    if (!item)
        return -1;
    bool ok = false;
    const int game = item->data(Qt::UserRole).toInt(&ok);
    return ok && game >= 0 && game < m_state.GameList.size() ? game : -1;
}

void MainWindow::optGames_Click(int index)
{
    m_state.GameListPref = static_cast<quint8>(index);
    FillGameList();
    lstGames->setFocus();
}

void MainWindow::lstGames_Click()
{
    const int game = selectedGame();
    if (game < 0)
        return;
    lblGameTitle->setTitle(lstGames->currentItem()->text());
    ShowGameIcon(game);
    ShowPlayStats();
    cmdPlay->setEnabled(m_state.GameList[game].Available);
    describeFavouriteCommand();
    // Last, as its decode is most of the work and leaves the processor's caches cold for what follows.
    ShowSnapshot(game);
}

void MainWindow::lstGames_DblClick()
{
    const int game = selectedGame();
    if (game >= 0 && m_state.GameList[game].Available)
        cmdPlay_Click();
}

void MainWindow::FitSnapshot()
{
    const QSize room = m_snapshotRoom->size();
    const QSize box = QSize(kSnapshotWidth, kSnapshotHeight).scaled(room, Qt::KeepAspectRatio);
    if (box == imgGames->size())
        return;
    imgGames->setGeometry(QRect(QPoint((room.width() - box.width()) / 2, 0), box));
    // Decoded again at the new size, so the snapshot is sharp at any size.
    const int game = selectedGame();
    if (game >= 0)
        ShowSnapshot(game);
}

void MainWindow::ShowSnapshot(int game)
{
    m_snapListings.dropChanged();
    const QString path = FindGameFile(m_state.Folders(m_state.SnapPaths), m_state.GameList[game].RomName,
                                      kSnapshotSuffix, m_snapListings);
    if (path.isEmpty()) {
        imgGames->setPixmap(defaultSnapshot());
        return;
    }
    SnapshotKey key{path, imgGames->size(), FileStateOf(path)};
    if (key != m_snapshotKey) {
        // The picture shown goes before the next is decoded, whose memory then takes its place: the
        // label shares it, and it is replaced below before anything is drawn.
        m_snapshot = QPixmap();
        if (!m_decodeAside)
            imgGames->clear();
        m_snapshotDecode = std::async(m_decodeAside ? std::launch::async : std::launch::deferred,
                                      &DecodeSnapshot, path, key.size);
        m_snapshotKey = std::move(key);
    }
    if (m_decodeAside && m_snapshotDecode.valid())
        return; // the load handler shows it once the window is shown
    FinishSnapshot();
}

void MainWindow::FinishSnapshot()
{
    if (m_snapshotDecode.valid())
        m_snapshot = QPixmap::fromImage(m_snapshotDecode.get());
    // A damaged picture shows the default rather than the previous game's snapshot.
    imgGames->setPixmap(m_snapshot.isNull() ? defaultSnapshot() : m_snapshot);
}

void MainWindow::ShowGameIcon(int game)
{
    m_iconListings.dropChanged();
    const QString path = FindGameFile(m_state.Folders(m_state.IconPaths), m_state.GameList[game].RomName,
                                      kIconSuffix, m_iconListings);
    const FileState file = FileStateOf(path);
    if (!file.regular) {
        m_icons.remove(path);
        imgIcon->setPixmap(windowIconPixmap());
        return;
    }
    auto known = m_icons.find(path);
    if (known == m_icons.end() || known->file != file) {
        // Two entries a game at most, whatever the folders the user points to over the run.
        if (known == m_icons.end() && m_icons.size() >= 2 * (kMaxGames + 1))
            m_icons.clear();
        known = m_icons.insert(path, DecodedIcon{file, QPixmap::fromImage(DecodeIcon(path))});
    }
    imgIcon->setPixmap(known->picture.isNull() ? windowIconPixmap() : known->picture);
}

void MainWindow::refreshFolder(const QString& folder)
{
    m_snapListings.refreshFolder(folder);
    m_iconListings.refreshFolder(folder);
}

void MainWindow::ShowPlayStats()
{
    const int game = selectedGame();
    if (game < 0)
        return;
    // The label breaks lines at LF; the statistics text itself keeps CR LF.
    lblTP->setText(PlayStatsText(m_state, m_state.GameList[game].RomName)
                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lblLastPlayed->setText(LastPlayedText(m_state, m_state.GameList[game].RomName));
}

void MainWindow::cmdPlay_Click()
{
    const int game = selectedGame();
    if (game < 0 || !m_state.GameList[game].Available)
        return;
    GamingWindow dialog(m_state, BuildLaunchInfo(m_state, game), lblGameTitle->text(), imgIcon->pixmap(),
                        this);
    CenterOverMainWindow(dialog, *this);
    dialog.exec();
    ShowPlayStats();
}

void MainWindow::cmdConfGame_Click()
{
    const int game = selectedGame();
    if (game < 0)
        return;
    OptionsDialog dialog(m_state, static_cast<quint8>(game), this); // places itself over this window
    dialog.exec();
    ReloadConfigurationIfWanted(dialog);
}

void MainWindow::mConfig_Click()
{
    OptionsDialog dialog(m_state, kGlobalTarget, this); // places itself over this window
    dialog.exec();
    if (dialog.settingsChanged()) {
        ScanRomFolders(m_state);
        FillGameList();
        WatchFolders();
    }
    ReloadConfigurationIfWanted(dialog);
}

void MainWindow::checkLanguageEntry(int entry)
{
    for (int i = 0; i < 3; ++i)
        mLang[i]->setChecked(i == entry);
}

void MainWindow::mLang_Click(int index)
{
    checkLanguageEntry(index);
    m_state.Language = LanguageOfMenuEntry(index);
    ApplyCaptions();
}

void MainWindow::mExit_Click()
{
    endProgram();
}

void MainWindow::mClearNVRAM_Click()
{
    ClearNvramFiles(m_state);
}

void MainWindow::mHomepage_Click()
{
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(QVX_HOMEPAGE)));
}

void MainWindow::mAbout_Click()
{
    AboutDialog dialog(m_state, windowIcon(), this);
    CenterOverMainWindow(dialog, *this);
    dialog.exec();
}

} // namespace qvx
