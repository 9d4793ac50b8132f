#include "options/OptionsDialog.h"

#include "input/InputPage.h"
#include "options/AudioPage.h"
#include "options/FoldersPage.h"
#include "options/MachinePage.h"
#include "options/VideoPage.h"
#include "options/core/OptionsLogic.h"
#include "platform/HiddenNameLabel.h"
#include "platform/IndexedName.h"
#include "platform/LinkLabel.h"
#include "platform/MessageBox.h"
#include "platform/PaletteIcon.h"
#include "platform/WindowLook.h"
#include "platform/WindowPlacement.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/Preferences.h"
#include "settings/core/SettingsOps.h"
#include "text/core/MessageCatalog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Resources of a static library are registered by name, outside any namespace.
static void InitOptionsResources()
{
    Q_INIT_RESOURCE(options);
}

namespace qvx {

namespace {

// The five pages, in the order of their buttons.
const char* const kPageNames[5] = {"Audio", "Video", "Input", "Machine", "Folders"};

} // namespace

OptionsDialog::OptionsDialog(AppState& state, quint8 target, QWidget* mainWindow)
    : QDialog(mainWindow), m_state(state), m_session{target, {}, {}, {}}, m_mainWindow(mainWindow)
{
    InitOptionsResources();
    setObjectName(QStringLiteral("Form2"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(InterfaceFont());
    BuildFrame();
    DescribeControls();
    ConnectSignals();
    Form_Load();
    // A floor for the pages, raised to what the longest captions of this language need (a minimum size of
    // its own would otherwise let the stack shrink below its pages).
    m_pages->setMinimumSize(m_pages->minimumSizeHint().expandedTo(QSize(560, 330)));
    if (m_mainWindow)
        CenterOverMainWindow(*this, *m_mainWindow);
}

OptionsDialog::~OptionsDialog() = default;

// ---------------------------------------------------------------- building

void OptionsDialog::BuildFrame()
{
    static const char* const kPictures[5] = {"audio", "video", "input", "machine", "folders"};

    auto* outer = new QVBoxLayout(this);
    auto* strip = new QHBoxLayout;
    strip->setSpacing(4);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        optOPT[i] = new QToolButton(this);
        optOPT[i]->setObjectName(IndexedName("optOPT", i));
        optOPT[i]->setText(QString::fromLatin1(kPageNames[i]));
        optOPT[i]->setIcon(
            IconForPalette(QStringLiteral(":/options/%1.png").arg(QLatin1String(kPictures[i])), palette()));
        optOPT[i]->setIconSize(QSize(32, 32));
        optOPT[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        optOPT[i]->setCheckable(true);
        optOPT[i]->setAutoRaise(true);
        group->addButton(optOPT[i], i);
        strip->addWidget(optOPT[i]);
    }
    optOPT[0]->setChecked(true);
    // Square-ish buttons of one size, as wide as the widest caption needs.
    QSize buttonSize(64, 58);
    for (QToolButton* button : optOPT)
        buttonSize = buttonSize.expandedTo(button->sizeHint());
    for (QToolButton* button : optOPT)
        button->setFixedSize(buttonSize);
    strip->addStretch(1);

    lblGameDef = new LinkLabel(QString(), this);
    lblGameDef->setObjectName(QStringLiteral("lblGameDef"));
    lblGameDef->setText(QStringLiteral("Revert to defaults"));
    lblGameDef->hide();
    strip->addWidget(lblGameDef, 0, Qt::AlignVCenter);
    strip->addSpacing(12);

    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Exit"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(true); // Enter on a focused Exit exits; elsewhere Enter saves
    strip->addWidget(cmdSave, 0, Qt::AlignVCenter);
    strip->addWidget(btnCancel, 0, Qt::AlignVCenter);
    outer->addLayout(strip);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    for (int i = 0; i < 5; ++i) {
        auto* frame = new QFrame(m_pages);
        frame->setObjectName(IndexedName("frmOPT", i));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(frame);
        QWidget* page = nullptr;
        switch (i) {
        case 0:
            page = m_audio = new AudioPage(m_state, m_session, frame);
            break;
        case 1:
            page = m_video = new VideoPage(m_state, m_session, frame);
            break;
        case 2:
            layout->setContentsMargins(0, 0, 0, 0);
            page = inputPage = new InputPage(m_state, m_session, m_mainWindow, frame);
            break;
        case 3:
            page = m_machine = new MachinePage(m_state, m_session, frame);
            break;
        default:
            page = m_folders = new FoldersPage(m_state, m_session, frame);
        }
        layout->addWidget(page);
        frmOPT[i] = frame;
        m_pages->addWidget(frame);
    }
    m_pages->setCurrentIndex(0);
    outer->addWidget(m_pages, 1);
}

void OptionsDialog::DescribeControls()
{
    // Top row left to right, then the shown page from top to bottom. The input page keeps its own
    // order between the video and the machine page, so the chain is set in two runs around it.
    const auto chain = [](const QList<QWidget*>& widgets) {
        QWidget* previous = nullptr;
        for (QWidget* w : widgets) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    };
    chain(QList<QWidget*>{optOPT[0], optOPT[1], optOPT[2], optOPT[3], optOPT[4], lblGameDef, cmdSave,
                          btnCancel} +
          m_audio->TabChain() + m_video->TabChain());
    chain(m_machine->TabChain() + m_folders->TabChain());
}

void OptionsDialog::ConnectSignals()
{
    for (int i = 0; i < 5; ++i)
        // toggled, not clicked: a screen reader's Toggle action checks the button without a click.
        connect(optOPT[i], &QToolButton::toggled, this, [this, i](bool on) {
            if (on)
                optOPT_Click(i);
        });
    connect(cmdSave, &QPushButton::clicked, this, &OptionsDialog::cmdSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &OptionsDialog::btnCancel_Click);
    connect(lblGameDef, &LinkLabel::clicked, this, &OptionsDialog::lblGameDef_Click);

    connect(m_folders, &FoldersPage::filePicking, this, [this](bool picking) {
        cmdSave->setEnabled(!picking);
        btnCancel->setEnabled(!picking);
        for (QToolButton* button : optOPT)
            button->setEnabled(!picking);
    });
}

// ---------------------------------------------------------------- opening

void OptionsDialog::Form_Load()
{
    // Entries the dialog does not show itself (force feedback, input tuning) start as the
    // target's own values, so Save never stores what an earlier opening or another game left.
    SyncPendingWithTarget(m_state, m_session, 0, kCrosshairs - 1);
    SyncPendingWithTarget(m_state, m_session, kVsync, kVsync);
    m_session.Shown.reset();

    if (!FillControls())
        m_video->ShowCustomResolution();
    ApplyOptionCaptions();
    m_valuesAtOpen = ControlValues();
}

bool OptionsDialog::FillControls()
{
    // The input page's working copy: the global inputs and the Crosshairs value in force.
    for (int i = kFirstInput; i < kEntryCount; ++i)
        m_session.WorkingValues[i] = m_state.Settings[1].Entries[i].Value;
    m_session.WorkingValues[kCrosshairs] = GetEffectiveValue(m_state, m_session, kCrosshairs);
    inputPage->BeginOpening();

    // The pages' controls. A value a control cannot show leaves that control as it is and
    // unmarked, and the filling goes on: every later control, the folder lists, the game's layout
    // and the input grid still show this opening's values.
    bool filled = true;
    for (OptionsPage* page : Pages())
        filled = page->Fill() && filled;

    // What the emulator's version offers.
    ApplyVersionGate();

    // The title and the pages of the target; the input page starts on an input method and player 1.
    ApplyGameMode();
    if (inputPage->inputMethod() < 0)
        inputPage->selectInputMethod(0);
    inputPage->selectPlayer(0);

    // After a value that could not be shown, the resolution goes to the custom boxes.
    if (filled)
        m_video->SelectResolution();
    return filled;
}

void OptionsDialog::ApplyVersionGate()
{
    if (!VersionBeforeFeatureGate(m_state.EmulatorVersion))
        return;
    for (OptionsPage* page : Pages())
        page->DisableNewerFeatures();
}

void OptionsDialog::ApplyGameMode()
{
    if (m_session.Target == kGlobalTarget) {
        setWindowTitle(LocalText(m_state.Language, msg::OptionsGlobalTitle));
        inputPage->selectInputMethod(m_state.Settings[1].InputMethod);
        return;
    }
    const GameEntry& game = m_state.GameList[m_session.Target];
    setWindowTitle(LocalText(m_state.Language, msg::OptionsTitle) + game.Title);
    // Hidden from the row layout, the buttons after it close the gap.
    optOPT[2]->hide();
    m_folders->ShowGameLayout();
    lblGameDef->show();
    const int section = m_state.Settings.FindLastGameSection(game.RomName);
    if (section >= 0)
        inputPage->selectInputMethod(m_state.Settings[section].InputMethod);
}

void OptionsDialog::ApplyOptionCaptions()
{
    const quint8 lang = m_state.Language;
    const auto text = [lang](int id) { return LocalText(lang, id); };
    for (int i = 0; i < 5; ++i)
        optOPT[i]->setToolTip(text(msg::PageAudio + i));
    cmdSave->setText(text(msg::SaveButton));
    btnCancel->setText(text(msg::MenuExit));
    for (OptionsPage* page : Pages())
        page->ApplyCaptions();
    inputPage->ApplyCaptions();
    lblGameDef->setText(text(msg::RestoreOptions));
    // Names for screen readers in the dialog's language, for the page buttons; each page names its own.
    for (int i = 0; i < 5; ++i)
        optOPT[i]->setAccessibleName(text(msg::PageName).arg(text(msg::PageAudio + i)));
}

// ---------------------------------------------------------------- change rules

void OptionsDialog::optOPT_Click(int index)
{
    optOPT[index]->setChecked(true);
    m_pages->setCurrentIndex(index);
}

// ---------------------------------------------------------------- closing

QList<OptionsPage*> OptionsDialog::Pages() const
{
    return {m_audio, m_video, m_machine, m_folders};
}

ControlValueSet OptionsDialog::ControlValues() const
{
    ControlValueSet values;
    for (const OptionsPage* page : Pages())
        page->Collect(values);

    return values;
}

void OptionsDialog::CollectPendingValues()
{
    // A control that showed its setting gives its value; one that could not show it gives a value
    // only when the user changed it, so the stored value stays otherwise.
    const ControlValueSet values = ControlValues();
    for (int i = 0; i < kGeneralCount; ++i) {
        if (values[i] && (m_session.Shown.test(static_cast<size_t>(i)) || values[i] != m_valuesAtOpen[i]))
            m_session.PendingValues[i] = *values[i];
    }
    m_folders->StoreFolderLists();
}

bool OptionsDialog::ConfirmReplacingConfigFile()
{
    const quint8 lang = m_state.Language;
    const QString path = ConfigFilePath(m_state);
    if (ConfigFileChangedOnDisk(m_state)) {
        // Another launcher or program wrote the file: never overwrite its change unasked.
        const auto answer = MessageBox::show(
            this, QStringLiteral("Quorvantix UI"), LocalText(lang, msg::ConfigChangedElsewhere).arg(path),
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::No) {
            m_reloadWanted = true;
            reject();
            return false;
        }
        if (answer != QMessageBox::Yes)
            return false;
    }
    if (!RetryConfigBackup(m_state)) {
        const auto answer = MessageBox::show(this, QStringLiteral("Quorvantix UI"),
                                             LocalText(lang, msg::NoBackupSaveAnyway).arg(path),
                                             QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        m_state.ConfigBackupMissing = false; // the user chose to replace the file without one
    }
    return true;
}

bool OptionsDialog::WriteSettingsFiles()
{
    FileWrite result = FileWrite::Failed;
    const bool written = WriteConfigFile(m_state, &result);
    SavePreferences(m_state);
    if (!written)
        MessageBox::show(this, LocalText(m_state.Language, msg::ErrorTitle),
                         LocalText(m_state.Language, result == FileWrite::Refused ? msg::ConfigNotRegularFile
                                                                                  : msg::ConfigNotWritten)
                             .arg(ConfigFilePath(m_state)),
                         QMessageBox::Critical, QMessageBox::Ok);
    return written;
}

void OptionsDialog::cmdSave_Click()
{
    CollectPendingValues();
    if (!ConfirmReplacingConfigFile())
        return;
    const int inputMethod = inputPage->inputMethod();
    inputPage->SettleInputsForSave();
    if (StorePendingValues(m_state, m_session, inputMethod) < 0) {
        MessageBox::show(this, LocalText(m_state.Language, msg::ErrorTitle),
                         LocalText(m_state.Language, msg::NoRoomForGame), QMessageBox::Critical,
                         QMessageBox::Ok);
        return;
    }
    // A file that could not be written claims no success: the dialog stays open.
    if (!WriteSettingsFiles())
        return;
    m_settingsChanged = true;
    accept();
}

void OptionsDialog::btnCancel_Click()
{
    reject();
}

void OptionsDialog::lblGameDef_Click()
{
    const auto answer = MessageBox::show(this, LocalText(m_state.Language, msg::ConfirmationTitle),
                                         LocalText(m_state.Language, msg::LoadDefaultsQuestion),
                                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    if (m_state.Settings.lastIndex() < 2)
        return;
    if (!ConfirmReplacingConfigFile())
        return;
    RemoveGameSection(m_state.Settings, m_state.GameList[m_session.Target].RomName);
    if (!WriteSettingsFiles())
        return;
    accept();
}

} // namespace qvx
