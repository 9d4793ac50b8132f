/*
 * Builds the options dialog in code and moves settings between the program state and the controls.
 * On construction the widgets are made, described and connected, and only then filled, so that
 * filling also runs the rules that enable controls and update value labels. The fill records in
 * m_shown which settings a control could display, and a snapshot of the control values is taken
 * once everything is in place. Save compares the controls with those two records, puts the results
 * into the session's pending values, stores them in the target's section and writes the files. The
 * target is either the global settings or one game, and a game gets a reduced layout with a link
 * that removes its own section.
 */
#include "options/Form2.h"

#include "input/InputPage.h"
#include "options/core/OptionsLogic.h"
#include "platform/IndexedName.h"
#include "platform/LinkLabel.h"
#include "platform/MessageBox.h"
#include "platform/WindowLook.h"
#include "platform/WindowPlacement.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/Preferences.h"
#include "settings/core/SettingsOps.h"
#include "text/core/MessageCatalog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// Resources of a static library are registered by name, outside any namespace.
static void InitOptionsResources()
{
    // Has to run before the first ":/options/..." path is used, or the page buttons would get
    // empty icons.
    Q_INIT_RESOURCE(options);
}

namespace qvx {

namespace {

// The five pages, in the order of their buttons.
const char* const kPageNames[5] = {"Audio", "Video", "Input", "Machine", "Folders"};

// The range is set before the value because QSlider clamps setValue to its current range, which is
// 0 to 99 at first; in the other order a start value above 99 would be cut. The range also serves
// later as the test for whether a stored value can be shown.
QSlider* MakeSlider(QWidget* parent, const QString& name, int min, int max, int value)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(min, max);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setValue(value);
    return slider;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// The order of the calls matters. BuildFrame creates the widgets that the next two calls
// dereference, and the signals must be connected before Form_Load so that its setters trigger the
// change rules.
Form2::Form2(AppState& state, quint8 target, QWidget* mainWindow)
    : QDialog(mainWindow), m_state(state), m_session{target, {}, {}}, m_mainWindow(mainWindow)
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
    // The main window may be null, in which case the dialog is left where the window system places
    // it.
    if (m_mainWindow)
        CenterOverMainWindow(*this, *m_mainWindow);
}

Form2::~Form2() = default;

// ---------------------------------------------------------------- building

void Form2::BuildFrame()
{
    // Resource names for the icons, parallel to kPageNames: both are read with the same index.
    static const char* const kPictures[5] = {"audio", "video", "input", "machine", "folders"};

    auto* outer = new QVBoxLayout(this);
    auto* strip = new QHBoxLayout;
    strip->setSpacing(4);
    auto* group = new QButtonGroup(this);
    // With an exclusive group, checking one page button unchecks the others, and a click on the
    // checked one leaves it checked.
    group->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        optOPT[i] = new QToolButton(this);
        optOPT[i]->setObjectName(IndexedName("optOPT", i));
        optOPT[i]->setText(QString::fromLatin1(kPageNames[i]));
        optOPT[i]->setIcon(QIcon(QStringLiteral(":/options/%1.png").arg(QLatin1String(kPictures[i]))));
        optOPT[i]->setIconSize(QSize(32, 32));
        optOPT[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        optOPT[i]->setCheckable(true);
        optOPT[i]->setAutoRaise(true);
        group->addButton(optOPT[i], i);
        strip->addWidget(optOPT[i]);
    }
    // Matches the page selected at the end of this method; no click happens at opening to bring
    // the two together.
    optOPT[0]->setChecked(true);
    // Square-ish buttons of one size, as wide as the widest caption needs.
    QSize buttonSize(64, 58);
    // The first pass finds the largest hint, the second applies it. With hints of 70x56 and 82x60
    // the start of 64x58 grows to 82x60 for all five. The size stays right later because a
    // language change touches the tooltips of these buttons, not their text.
    for (QToolButton* button : optOPT)
        buttonSize = buttonSize.expandedTo(button->sizeHint());
    for (QToolButton* button : optOPT)
        button->setFixedSize(buttonSize);
    strip->addStretch(1);

    lblGameDef = new LinkLabel(QString(), this);
    lblGameDef->setObjectName(QStringLiteral("lblGameDef"));
    lblGameDef->setText(QStringLiteral("Revert to defaults"));
    // Shown again by ApplyGameMode, for a game's options.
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
    // The pages are built without a parent and handed to their frames in the loop below. Slot 2
    // stays null because the input page is a class of its own that is created directly inside its
    // frame.
    QWidget* contents[5] = {BuildAudioPage(), BuildVideoPage(), nullptr, BuildMachinePage(),
                            BuildFoldersPage()};
    for (int i = 0; i < 5; ++i) {
        auto* frame = new QFrame(m_pages);
        frame->setObjectName(IndexedName("frmOPT", i));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(frame);
        if (i == 2) {
            // The frame adds no margins around the input page, unlike around the other four.
            layout->setContentsMargins(0, 0, 0, 0);
            inputPage = new InputPage(m_state, m_session, m_mainWindow, frame);
            layout->addWidget(inputPage);
        } else {
            // From here the frame owns the page, so it is deleted together with the dialog.
            contents[i]->setParent(frame);
            layout->addWidget(contents[i]);
        }
        frmOPT[i] = frame;
        // Pages are added in button order, so a button's index is also the stack index;
        // optOPT_Click relies on that.
        m_pages->addWidget(frame);
    }
    m_pages->setCurrentIndex(0);
    outer->addWidget(m_pages, 1);
}

void Form2::DescribeControls()
{
    // Labels name the control beside them, for screen readers and for access keys in their captions.
    Label4->setBuddy(hslVolume[0]);
    Label5->setBuddy(hslVolume[1]);
    Label9->setBuddy(hslBalance);
    Label7->setBuddy(cmbRes);
    Label2->setBuddy(hslPPC);
    for (int i = 0; i < 5; ++i)
        Label1[i]->setBuddy(lstFolders[i]);
    // Indices 0 to 2 are folder lists, 3 and 4 are the shader files. The same split at 3 decides
    // the wording here and what ApplyGameMode hides.
    static const char* const kKinds[5] = {"ROM", "snapshot", "icon", "fragment shader", "vertex shader"};
    for (int i = 0; i < 5; ++i) {
        const QString kind = QLatin1String(kKinds[i]);
        cmdAddPath[i]->setAccessibleName(i < 3 ? QStringLiteral("Add %1 folder").arg(kind)
                                               : QStringLiteral("Choose %1 file").arg(kind));
        cmdRemovePath[i]->setAccessibleName(i < 3 ? QStringLiteral("Remove %1 folder").arg(kind)
                                                  : QStringLiteral("Remove %1 file").arg(kind));
    }
    // The two number boxes have no label as a buddy, so a screen reader would otherwise have no
    // name to tell width from height.
    tbxCustRes[0]->setAccessibleName(QStringLiteral("Custom width"));
    tbxCustRes[1]->setAccessibleName(QStringLiteral("Custom height"));
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    Dir1->setAccessibleName(QStringLiteral("Folders"));
    File1->setAccessibleName(QStringLiteral("Files"));
    for (int i = 0; i < 5; ++i)
        optOPT[i]->setAccessibleName(QStringLiteral("%1 page").arg(QLatin1String(kPageNames[i])));

    // Top row left to right, then the shown page from top to bottom. The input page keeps its own
    // order between the video and the machine page, so the chain is set in two runs around it.
    const auto chain = [](std::initializer_list<QWidget*> widgets) {
        // Links each widget to the one before it: for a, b, c it sets a to b and then b to c. The
        // first widget has no predecessor, so nothing is set for it. The widgets must already be
        // in this window for setTabOrder to work, which is why this runs after BuildFrame.
        QWidget* previous = nullptr;
        for (QWidget* w : widgets) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    };
    chain({optOPT[0],     optOPT[1],     optOPT[2],   optOPT[3],    optOPT[4],     lblGameDef,
           cmdSave,       btnCancel,     chkAudio[0], hslVolume[0], chkAudio[1],   hslVolume[1],
           chkFlipStereo, hslBalance,    cmbRes,      chkCustRes,   tbxCustRes[0], tbxCustRes[1],
           chkFullscreen, chkWidescreen, chkThrottle, chkFPS,       chkVsync});
    // The second run is not tied to chkVsync, the end of the first, which leaves room for the
    // input page's own order between them.
    chain({chkMulti,
           hslPPC,
           Drive1,
           Dir1,
           File1,
           lstFolders[0],
           cmdAddPath[0],
           cmdRemovePath[0],
           lstFolders[1],
           cmdAddPath[1],
           cmdRemovePath[1],
           lstFolders[2],
           cmdAddPath[2],
           cmdRemovePath[2],
           lstFolders[3],
           cmdAddPath[3],
           cmdRemovePath[3],
           lstFolders[4],
           cmdAddPath[4],
           cmdRemovePath[4]});
}

QWidget* Form2::BuildAudioPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QFont bold = font();
    bold.setBold(true);

    // Gathered in an array so that the loop can build both rows alike; the two labels are then
    // assigned to their separate members.
    QLabel* volumeLabels[2];
    for (int i = 0; i < 2; ++i) {
        chkAudio[i] = new QCheckBox(i == 0 ? QStringLiteral("Sound") : QStringLiteral("Music"), page);
        chkAudio[i]->setObjectName(IndexedName("chkAudio", i));
        volumeLabels[i] = MakeLabel(page, i == 0 ? QStringLiteral("Label4") : QStringLiteral("Label5"),
                                    QStringLiteral("Volume:"));
        hslVolume[i] = MakeSlider(page, IndexedName("hslVolume", i), 0, 100, 0);
        lblVolume[i] = MakeLabel(page, IndexedName("lblVolume", i), QString());
        lblVolume[i]->setFont(bold);
        // Room for the widest text is reserved so the slider does not change its length while the
        // number changes. The bold font is set first because the measurement depends on it.
        lblVolume[i]->setMinimumWidth(lblVolume[i]->fontMetrics().horizontalAdvance(QStringLiteral("1000%")));
        lblVolume[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each channel takes two grid rows: sound uses 0 and 1, music 2 and 3. The fixed row
        // numbers further down continue from 4, so another channel would mean moving them too.
        const int row = i * 2;
        grid->addWidget(chkAudio[i], row, 0, 1, 3);
        grid->addWidget(volumeLabels[i], row + 1, 0);
        grid->addWidget(hslVolume[i], row + 1, 1);
        grid->addWidget(lblVolume[i], row + 1, 2);
    }
    Label4 = volumeLabels[0];
    Label5 = volumeLabels[1];
    for (QLabel* label : volumeLabels)
        label->setIndent(20);

    chkFlipStereo = MakeCheck(page, "chkFlipStereo", "Flip stereo (swaps the left and right audio channels)");
    grid->addWidget(chkFlipStereo, 4, 0, 1, 3);
    grid->setRowMinimumHeight(5, 8);

    Label9 = MakeLabel(page, QStringLiteral("Label9"), QStringLiteral("Rear/Front Balance:"));
    lblBalance = MakeLabel(page, QStringLiteral("lblBalance"), QStringLiteral("Centered"));
    lblBalance->setFont(bold);
    lblBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Caption left, value right, in one row of their own so the two never overlap.
    auto* balanceRow = new QHBoxLayout;
    balanceRow->addWidget(Label9);
    balanceRow->addStretch(1);
    balanceRow->addWidget(lblBalance);
    grid->addLayout(balanceRow, 6, 0, 1, 3);
    // Zero is the middle of the range and the start value. With a tick every 25 units, one tick
    // falls exactly on it.
    hslBalance = MakeSlider(page, QStringLiteral("hslBalance"), -100, 100, 0);
    hslBalance->setTickPosition(QSlider::TicksBelow);
    hslBalance->setTickInterval(25);
    grid->addWidget(hslBalance, 7, 0, 1, 3);
    Label10 = MakeLabel(
        page, QStringLiteral("Label10"),
        QStringLiteral("Rear              (available in Quorvantix v0.3a and better)             Front"));
    Label10->setWordWrap(true);
    Label10->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(Label10, 8, 0, 1, 3);
    // The slider column takes the spare width, and the empty row 9 takes the spare height, which
    // keeps the controls together at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(9, 1);
    return page;
}

QWidget* Form2::BuildVideoPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;

    Label7 = MakeLabel(page, QStringLiteral("Label7"), QStringLiteral("Resolution:"));
    Label7->setToolTip(QStringLiteral("Resolution of the display in pixels"));
    cmbRes = new QComboBox(page);
    cmbRes->setObjectName(QStringLiteral("cmbRes"));
    cmbRes->setEditable(false);
    grid->addWidget(Label7, 0, 0);
    grid->addWidget(cmbRes, 0, 1, Qt::AlignLeft);

    chkCustRes = MakeCheck(page, "chkCustRes", "Custom:");
    auto* custom = new QHBoxLayout;
    // Accepts up to four digits, and an empty box as well. It restricts typing only: text set from
    // code is not checked, so ShowCustomResolution can display a stored value that does not fit
    // the pattern. Both boxes share this object, which the dialog owns.
    const auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this);
    for (int i = 0; i < 2; ++i) {
        tbxCustRes[i] = new QLineEdit(page);
        tbxCustRes[i]->setObjectName(IndexedName("tbxCustRes", i));
        tbxCustRes[i]->setValidator(digits);
        // Starts disabled to agree with the unchecked Custom box; chkCustRes_Click keeps them in
        // step from then on.
        tbxCustRes[i]->setEnabled(false);
        tbxCustRes[i]->setFixedWidth(tbxCustRes[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                                     16);
    }
    lblCustRes = MakeLabel(page, QStringLiteral("lblCustRes"), QStringLiteral("x"));
    lblCustRes->setEnabled(false);
    custom->addWidget(tbxCustRes[0]);
    custom->addWidget(lblCustRes);
    custom->addWidget(tbxCustRes[1]);
    custom->addStretch(1);
    grid->addWidget(chkCustRes, 1, 0);
    grid->addLayout(custom, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addSpacing(10);

    chkFullscreen = MakeCheck(page, "chkFullscreen", "Fullscreen");
    chkWidescreen = MakeCheck(page, "chkWidescreen", "Widescreen");
    chkThrottle = MakeCheck(page, "chkThrottle", "Throttle");
    chkFPS = MakeCheck(page, "chkFPS", "Show FPS (not visible in Fullscreen mode)");
    chkVsync = MakeCheck(page, "chkVsync", "Vsync");
    for (QCheckBox* box : {chkFullscreen, chkWidescreen, chkThrottle, chkFPS, chkVsync})
        layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget* Form2::BuildMachinePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chkMulti = MakeCheck(page, "chkMulti", "Multi-threading (available in Quorvantix v0.3a and better)");
    layout->addWidget(chkMulti);
    // Created empty; its text comes from ApplyOptionCaptions in the language in use.
    Label6 = MakeLabel(page, QStringLiteral("Label6"), QString());
    Label6->setWordWrap(true);
    Label6->setIndent(20);
    layout->addWidget(Label6);
    layout->addSpacing(16);

    Label2 = MakeLabel(page, QStringLiteral("Label2"), QStringLiteral("PowerPC Frequency:"));
    layout->addWidget(Label2);
    auto* row = new QHBoxLayout;
    Label3[0] = MakeLabel(page, QStringLiteral("Label30"), QStringLiteral("1"));
    Label3[1] = MakeLabel(page, QStringLiteral("Label31"), QStringLiteral("1000"));
    // The limits are repeated as text in the two Label3 captions, and the start value in lblPPC,
    // so a change of range has to be made in those places too.
    hslPPC = MakeSlider(page, QStringLiteral("hslPPC"), 1, 1000, 50);
    row->addWidget(Label3[0]);
    row->addWidget(hslPPC, 1);
    row->addWidget(Label3[1]);
    layout->addLayout(row);
    lblPPC = MakeLabel(page, QStringLiteral("lblPPC"), QStringLiteral("50 MHz"));
    QFont bold = font();
    bold.setBold(true);
    lblPPC->setFont(bold);
    lblPPC->setAlignment(Qt::AlignHCenter);
    layout->addWidget(lblPPC);
    layout->addStretch(1);
    return page;
}

// Uses toggled and valueChanged rather than signals for user action alone, so values set from code
// run the same rules as a click or a drag. These signals fire only on a real change, which is why
// the rules are also called once by hand at the end.
void Form2::ConnectSignals()
{
    for (int i = 0; i < 5; ++i)
        connect(optOPT[i], &QToolButton::clicked, this, [this, i] { optOPT_Click(i); });
    connect(cmdSave, &QPushButton::clicked, this, &Form2::cmdSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &Form2::btnCancel_Click);
    connect(lblGameDef, &LinkLabel::clicked, this, &Form2::lblGameDef_Click);

    connect(chkCustRes, &QCheckBox::toggled, this, &Form2::chkCustRes_Click);
    connect(chkFullscreen, &QCheckBox::toggled, this, &Form2::chkFullscreen_Click);
    for (int i = 0; i < 2; ++i)
        connect(hslVolume[i], &QSlider::valueChanged, this, [this, i] { hslVolume_Change(i); });
    connect(hslPPC, &QSlider::valueChanged, this, &Form2::hslPPC_Change);
    connect(hslBalance, &QSlider::valueChanged, this, &Form2::hslBalance_Change);

    connect(Drive1, &QComboBox::currentIndexChanged, this, &Form2::Drive1_Change);
    connect(File1, &QListWidget::itemDoubleClicked, this, &Form2::File1_DblClick);
    for (int i = 0; i < 5; ++i) {
        // The lambdas capture the index by value, so one handler can serve all five rows.
        connect(cmdAddPath[i], &QPushButton::clicked, this, [this, i] { cmdAddPath_Click(i); });
        connect(cmdRemovePath[i], &QPushButton::clicked, this, [this, i] { cmdRemovePath_Click(i); });
        connect(lstFolders[i], &QListWidget::currentRowChanged, this, [this, i] { lstFolders_Click(i); });
    }

    // The value labels show the sliders' starting positions before the first fill.
    hslVolume_Change(0);
    // The balance needs no call here: its label was built with the text for zero, and
    // ApplyOptionCaptions translates it when the slider is still at zero.
    hslVolume_Change(1);
    hslPPC_Change();
    // Bring the enabled state of the dependent controls in line with the boxes before any toggle
    // has happened.
    chkCustRes_Click();
    chkFullscreen_Click();
}

// ---------------------------------------------------------------- opening

void Form2::Form_Load()
{
    // Entries the dialog does not show itself (force feedback, input tuning) start as the
    // target's own values, so Save never stores what an earlier opening or another game left.
    SyncPendingWithTarget(m_state, m_session, 0, kCrosshairs - 1);
    // Vsync is synchronised by a call of its own because its index lies outside the range given
    // above.
    SyncPendingWithTarget(m_state, m_session, kVsync, kVsync);
    // Marks must be cleared before the fill, which sets them again for each setting it manages to
    // show.
    m_shown.reset();

    // After a failed fill the resolution has not been selected yet, so it is put into the custom
    // boxes here.
    if (!FillControls())
        ShowCustomResolution();
    ApplyOptionCaptions();
    // Has to come last: CollectPendingValues takes any difference from this snapshot as a change
    // by the user, so a control altered by the dialog after this point would count as edited.
    m_valuesAtOpen = ControlValues();
}

// Each entry has either a check box or a slider, the other pointer being null; the users of the
// list test check to choose. Adding an entry here is enough to have a setting both filled and
// saved.
QVector<Form2::BoundControl> Form2::BoundControls() const
{
    // The one list of controls that show a setting as it is: filled from it, collected into it.
    return {{chkAudio[0], nullptr, "EmulateSound"}, {chkAudio[1], nullptr, "EmulateDSB"},
            {chkFlipStereo, nullptr, "FlipStereo"}, {chkFPS, nullptr, "ShowFrameRate"},
            {chkFullscreen, nullptr, "FullScreen"}, {chkWidescreen, nullptr, "WideScreen"},
            {chkVsync, nullptr, "Vsync"},           {chkMulti, nullptr, "MultiThreaded"},
            {chkThrottle, nullptr, "Throttle"},     {nullptr, hslPPC, "PowerPCFrequency"},
            {nullptr, hslVolume[0], "SoundVolume"}, {nullptr, hslVolume[1], "MusicVolume"},
            {nullptr, hslBalance, "Balance"}};
}

// Gives the value that applies to the target of this session. An unknown name gives a null string
// instead of reaching the settings with a negative index.
QString Form2::EffectiveValue(const char* name)
{
    const qint16 index = FindSettingIndex(m_state, QString::fromLatin1(name));
    if (index < 0)
        return {};
    return GetEffectiveValue(m_state, m_session, static_cast<quint8>(index));
}

// Records that a control displays this setting, which lets Save take the control's value even when
// it was not changed. Indices from kGeneralCount up are ignored, as Save does not look at them.
void Form2::MarkShown(const char* name)
{
    const qint16 index = FindSettingIndex(m_state, QString::fromLatin1(name));
    if (index >= 0 && index < kGeneralCount)
        m_shown.set(static_cast<size_t>(index));
}

// Accepts exactly 0 and 1. A stored "2" returns false and leaves the box unmarked, so saving
// without touching the box does not turn the 2 into a 1 or a 0.
bool Form2::SetCheckFromSetting(QCheckBox* box, const char* name)
{
    int value = 0;
    if (!ParseWholeNumber(EffectiveValue(name), value) || value < 0 || value > 1)
        return false;
    box->setChecked(value == 1);
    MarkShown(name);
    return true;
}

// Tests the range itself because setValue would clamp silently. A stored volume of 150 on the 0 to
// 100 slider would show as 100 and then be saved as 100; here it is refused and the slider keeps
// its position.
bool Form2::SetSliderFromSetting(QSlider* slider, const char* name)
{
    int value = 0;
    if (!ParseWholeNumber(EffectiveValue(name), value) || value < slider->minimum() ||
        value > slider->maximum())
        return false;
    slider->setValue(value);
    MarkShown(name);
    return true;
}

// Returns false when at least one bound control could not show its value. The caller must then
// show the resolution itself, since SelectResolution is skipped in that case.
bool Form2::FillControls()
{
    // The resolution list.
    {
        const QSignalBlocker blocker(cmbRes);
        cmbRes->clear();
        // The last table entry is not offered. The items keep the table's order, so ControlValues
        // can use the combo box index directly as a table index.
        for (int i = 0; i < kResolutionCount - 1; ++i)
            cmbRes->addItem(ResolutionText(m_state.ResolutionTable[i]));
        cmbRes->setCurrentIndex(0);
    }
    // The input page's working copy: the global inputs and the Crosshairs value in force.
    for (int i = kFirstInput; i < kEntryCount; ++i)
        m_session.WorkingValues[i] = m_state.Settings[1].Entries[i].Value;
    // Read through EffectiveValue instead of straight from section 1, so that a game's own value
    // can apply.
    const QString crosshairs = EffectiveValue("Crosshairs");
    m_session.WorkingValues[kCrosshairs] = crosshairs;
    inputPage->BeginOpening();

    // Check boxes and sliders, in the order of the bound controls; each setter fires its change
    // rule. A value a control cannot show leaves that control as it is and unmarked, and the filling
    // goes on: every later control, the folder lists, the game's layout and the input grid still
    // show this opening's values.
    bool filled = true;
    for (const BoundControl& bound : BoundControls()) {
        const bool shown = bound.check ? SetCheckFromSetting(bound.check, bound.setting)
                                       : SetSliderFromSetting(bound.slider, bound.setting);
        // One failure keeps the result false: true, false, true ends as false. The setter has
        // already run on the line above, so the short circuit skips no control.
        filled = shown && filled;
    }

    // What the emulator's version offers, then the folder and shader lists.
    ApplyVersionGate();
    FillFolderLists();
    FillShaderList(3, "FragmentShader");
    FillShaderList(4, "VertexShader");

    // The title and the pages of the target; the input page starts on an input method and player 1.
    ApplyGameMode();
    // Must follow ApplyGameMode, which selects the stored method if there is one. A negative
    // result means none is selected, as can happen for a game without a section, and the first
    // method is then used.
    if (inputPage->inputMethod() < 0)
        inputPage->selectInputMethod(0);
    inputPage->selectPlayer(0);

    // After a value that could not be shown, the resolution goes to the custom boxes.
    if (filled)
        SelectResolution();
    return filled;
}

// Only disables controls; their values stay as filled. Of these, the disabled chkMulti changes
// what is saved, because ControlValues checks whether it is enabled, while the others still give
// their values.
void Form2::ApplyVersionGate()
{
    if (!VersionBeforeFeatureGate(m_state.EmulatorVersion))
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{chkMulti, Label6, chkWidescreen, hslBalance, Label9,
                                                      Label10, lblBalance, chkVsync})
        w->setEnabled(false);
}

void Form2::ApplyGameMode()
{
    // Section 1 holds the global settings, so the input method comes from there and the full
    // layout stays.
    if (m_session.Target == kGlobalTarget) {
        setWindowTitle(LocalText(m_state.Language, 125));
        inputPage->selectInputMethod(m_state.Settings[1].InputMethod);
        return;
    }
    // For any other target, Target is an index into the game list.
    const GameEntry& game = m_state.GameList[m_session.Target];
    setWindowTitle(LocalText(m_state.Language, 170) + game.Title);
    // Hidden from the row layout, the buttons after it close the gap.
    optOPT[2]->hide();
    // Only the three folder lists go; rows 3 and 4, the shader files, remain available for a game.
    for (int i = 0; i < 3; ++i) {
        Label1[i]->hide();
        lstFolders[i]->hide();
        cmdAddPath[i]->hide();
        cmdRemovePath[i]->hide();
    }
    lblGameDef->show();
    // A negative index means the game has no section of its own, and FillControls then falls back
    // to the first input method if none is selected.
    const int section = m_state.Settings.FindLastGameSection(game.RomName);
    if (section >= 0)
        inputPage->selectInputMethod(m_state.Settings[section].InputMethod);
}

// Looks for the resolution as a list entry, for example "640" and "480" as "640x480", so the text
// built here must match the form of ResolutionText exactly. Any pair not in the list goes to the
// custom boxes.
void Form2::SelectResolution()
{
    const QString x = EffectiveValue("XResolution");
    const QString y = EffectiveValue("YResolution");
    const int item = cmbRes->findText(x + QLatin1Char('x') + y, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item < 0) {
        ShowCustomResolution();
        return;
    }
    cmbRes->setCurrentIndex(item);
    MarkShown("XResolution");
    MarkShown("YResolution");
}

// Checking the box fires chkCustRes_Click, which enables the two boxes and disables the list. It
// is also used after a failed fill, so even a resolution from the list can appear here. Both
// settings are marked as shown, so Save takes the text of the boxes.
void Form2::ShowCustomResolution()
{
    tbxCustRes[0]->setText(EffectiveValue("XResolution"));
    tbxCustRes[1]->setText(EffectiveValue("YResolution"));
    chkCustRes->setChecked(true);
    MarkShown("XResolution");
    MarkShown("YResolution");
}

void Form2::ApplyOptionCaptions()
{
    const quint8 lang = m_state.Language;
    const auto text = [lang](int id) { return LocalText(lang, id); };
    // A slider that was filled with zero never left its start value and so fired no change; its
    // label would keep the built-in text without this line.
    if (hslBalance->value() == 0)
        lblBalance->setText(text(12));
    // Texts 119 to 123 belong to the five buttons in order.
    for (int i = 0; i < 5; ++i)
        optOPT[i]->setToolTip(text(119 + i));
    cmdSave->setText(text(124));
    btnCancel->setText(text(108));
    chkAudio[0]->setText(text(126));
    Label4->setText(text(127));
    Label5->setText(text(127));
    chkAudio[1]->setText(text(128));
    Label9->setText(text(129));
    Label10->setText(text(130));
    chkFlipStereo->setText(text(131));
    Label7->setText(text(132));
    chkCustRes->setText(text(133));
    chkFullscreen->setText(text(134));
    chkWidescreen->setText(text(135));
    chkThrottle->setText(text(136));
    chkFPS->setText(text(137));
    inputPage->ApplyCaptions();
    Label2->setText(text(147));
    chkMulti->setText(text(148));
    Label6->setText(text(149));
    Label1[1]->setText(text(162));
    Label1[2]->setText(text(163));
    lblGameDef->setText(text(171));
    chkVsync->setText(text(173));
}

// ---------------------------------------------------------------- change rules

void Form2::optOPT_Click(int index)
{
    // A click has checked the button already; setting it here keeps button and page together when
    // the method is called from code.
    optOPT[index]->setChecked(true);
    m_pages->setCurrentIndex(index);
}

// The list and the custom boxes exclude each other. The disabled side keeps its content, so
// switching back restores the earlier choice.
void Form2::chkCustRes_Click()
{
    const bool custom = chkCustRes->isChecked();
    cmbRes->setEnabled(!custom);
    tbxCustRes[0]->setEnabled(custom);
    tbxCustRes[1]->setEnabled(custom);
    lblCustRes->setEnabled(custom);
}

// The frame rate box keeps its check mark while disabled and has it again when full screen is
// turned off; ControlValues makes sure it counts as 0 meanwhile.
void Form2::chkFullscreen_Click()
{
    chkFPS->setEnabled(!chkFullscreen->isChecked());
}

void Form2::hslVolume_Change(int index)
{
    lblVolume[index]->setText(QString::number(hslVolume[index]->value()) + QLatin1Char('%'));
}

void Form2::hslPPC_Change()
{
    lblPPC->setText(QString::number(hslPPC->value()) + QStringLiteral(" MHz"));
}

void Form2::hslBalance_Change()
{
    lblBalance->setText(BalanceText(hslBalance->value(), m_state.Language));
}

// ---------------------------------------------------------------- closing

void Form2::SetControlValue(ControlValueSet& values, const char* name, const QString& value)
{
    const qint16 index = FindSettingIndex(m_state, QString::fromLatin1(name));
    if (index >= 0 && index < kGeneralCount)
        values[index] = value;
}

// Serves both as the snapshot at opening and as the reading at Save, so the two can be compared
// entry by entry. An entry without a value means that the controls have nothing to say about that
// setting, which differs from an entry holding an empty string.
Form2::ControlValueSet Form2::ControlValues()
{
    ControlValueSet values;
    const auto bit = [](const QCheckBox* box) {
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    const auto number = [](const QSlider* slider) { return QString::number(slider->value()); };

    for (const BoundControl& bound : BoundControls())
        SetControlValue(values, bound.setting, bound.check ? bit(bound.check) : number(bound.slider));
    // Two rules of their own: no frame rate shown in full screen, no thread choice the version lacks.
    if (chkFullscreen->isChecked())
        SetControlValue(values, "ShowFrameRate", QStringLiteral("0"));
    // This is an empty value, not a missing one: it can still replace the pending text at Save.
    if (!chkMulti->isEnabled())
        SetControlValue(values, "MultiThreaded", QString());

    // Takes the first item of the list and puts it in double quotes, so blur.fs becomes "blur.fs".
    // An empty list gives an empty string without quotes.
    const auto shader = [this](int i) {
        if (lstFolders[i]->count() == 0)
            return QString();
        return QLatin1Char('"') + lstFolders[i]->item(0)->text() + QLatin1Char('"');
    };
    SetControlValue(values, "FragmentShader", shader(3));
    SetControlValue(values, "VertexShader", shader(4));

    if (!chkCustRes->isChecked()) {
        const int item = cmbRes->currentIndex();
        // With no item selected the index is -1 and neither setting gets a value, so Save leaves
        // the pending resolution alone.
        if (item >= 0 && item < kResolutionCount - 1) {
            SetControlValue(values, "XResolution", QString::number(m_state.ResolutionTable[item].Width));
            SetControlValue(values, "YResolution", QString::number(m_state.ResolutionTable[item].Height));
        }
    } else {
        // The text is taken as it stands, including an empty box.
        SetControlValue(values, "XResolution", tbxCustRes[0]->text());
        SetControlValue(values, "YResolution", tbxCustRes[1]->text());
    }
    return values;
}

// Suppose the stored volume is 150 and the slider, unable to show it, stands at 0. Left alone it
// gives "0", equal to the snapshot, and 150 survives; moved to 40 it differs and "40" becomes
// pending.
void Form2::CollectPendingValues()
{
    // A control that showed its setting gives its value; one that could not show it gives a value
    // only when the user changed it, so the stored value stays otherwise.
    const ControlValueSet values = ControlValues();
    for (int i = 0; i < kGeneralCount; ++i) {
        if (values[i] && (m_shown.test(static_cast<size_t>(i)) || values[i] != m_valuesAtOpen[i]))
            m_session.PendingValues[i] = *values[i];
    }
    StoreFolderLists();
}

// The preferences are saved even if the configuration file could not be written, and the message
// waits until both have been tried. Callers need not report the failure again.
bool Form2::WriteSettingsFiles()
{
    const bool written = WriteConfigFile(m_state);
    SavePreferences(m_state);
    if (!written)
        MessageBox::show(
            this, QStringLiteral("Error"),
            QStringLiteral("The settings could not be written to %1.").arg(ConfigFilePath(m_state)),
            QMessageBox::Critical, QMessageBox::Ok);
    return written;
}

// The pending values and the input page must both be settled before StorePendingValues, which
// copies the session into the target's section.
void Form2::cmdSave_Click()
{
    CollectPendingValues();
    const int inputMethod = inputPage->inputMethod();
    inputPage->SettleInputsForSave();
    // A negative result means no section could be had for the game. The dialog stays open with its
    // entries intact, and no file is written.
    if (StorePendingValues(m_state, m_session, inputMethod) < 0) {
        MessageBox::show(this, QStringLiteral("Error"),
                         QStringLiteral("There is no room for the settings of another game."),
                         QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    WriteSettingsFiles();
    // Set before accept, so that code reacting to the closing of the dialog already finds it true.
    m_settingsChanged = true;
    accept();
}

// The controls are not collected and nothing is written, so edits made in them are dropped with
// the dialog.
void Form2::btnCancel_Click()
{
    reject();
}

// Reachable only for a game, since the link is hidden otherwise; that is what makes Target usable
// as an index into the game list below.
void Form2::lblGameDef_Click()
{
    const auto answer =
        MessageBox::show(this, LocalText(m_state.Language, 14), LocalText(m_state.Language, 13),
                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Section 1 is the global one, so with no index above it there is no game section to remove
    // and the dialog stays open.
    if (m_state.Settings.lastIndex() < 2)
        return;
    // Drops the section rather than resetting its entries. The dialog then closes without
    // collecting its controls, which still show the removed values and would otherwise bring them
    // back.
    RemoveGameSection(m_state.Settings, m_state.GameList[m_session.Target].RomName);
    WriteSettingsFiles();
    accept();
}

} // namespace qvx
