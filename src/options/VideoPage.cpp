/*
 * Builds the video controls and moves their values between widgets and settings. The five boxes
 * that mirror one setting go through the list from BoundControls; the resolution spans two
 * settings and is handled apart. Fill must run before SelectResolution, which searches the list
 * Fill builds and falls back to the custom boxes when nothing matches. The click handlers only
 * enable or disable controls, so Collect itself decides from the Custom and Fullscreen boxes which
 * values count.
 */
#include "options/VideoPage.h"

#include "options/core/OptionsLogic.h"
#include "platform/IndexedName.h"
#include "text/core/MessageCatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qvx {

VideoPage::VideoPage(AppState& state, OptionsSession& session, QWidget* parent)
    : OptionsPage(state, session, parent)
{
    setObjectName(QStringLiteral("VideoPage"));
    CreateLayout();
    DescribeControls();
    ConnectSignals();
}

void VideoPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;

    m_resolutionCaption = MakeLabel(this, QStringLiteral("Label7"), QStringLiteral("Resolution:"));
    m_resolutionCaption->setToolTip(QStringLiteral("Resolution of the display in pixels"));
    cmbRes = new QComboBox(this);
    cmbRes->setObjectName(QStringLiteral("cmbRes"));
    cmbRes->setEditable(false);
    grid->addWidget(m_resolutionCaption, 0, 0);
    grid->addWidget(cmbRes, 0, 1, Qt::AlignLeft);

    chkCustRes = MakeCheck(this, "chkCustRes", "Custom:");
    auto* custom = new QHBoxLayout;
    const auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this);
    // Box 0 takes the width and box 1 the height, the order in which Collect and
    // ShowCustomResolution use them. Both start disabled because Custom starts unchecked.
    for (int i = 0; i < 2; ++i) {
        tbxCustRes[i] = new QLineEdit(this);
        tbxCustRes[i]->setObjectName(IndexedName("tbxCustRes", i));
        tbxCustRes[i]->setValidator(digits);
        tbxCustRes[i]->setEnabled(false);
        tbxCustRes[i]->setFixedWidth(tbxCustRes[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                                     16);
    }
    lblCustRes = MakeLabel(this, QStringLiteral("lblCustRes"), QStringLiteral("x"));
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

    chkFullscreen = MakeCheck(this, "chkFullscreen", "Fullscreen");
    chkWidescreen = MakeCheck(this, "chkWidescreen", "Widescreen");
    chkThrottle = MakeCheck(this, "chkThrottle", "Throttle");
    chkFPS = MakeCheck(this, "chkFPS", "Show FPS (not visible in Fullscreen mode)");
    chkVsync = MakeCheck(this, "chkVsync", "Vsync");
    for (QCheckBox* box : {chkFullscreen, chkWidescreen, chkThrottle, chkFPS, chkVsync})
        layout->addWidget(box);
    layout->addStretch(1);
}

void VideoPage::DescribeControls()
{
    m_resolutionCaption->setBuddy(cmbRes);
}

void VideoPage::ConnectSignals()
{
    connect(chkCustRes, &QCheckBox::toggled, this, &VideoPage::chkCustRes_Click);
    connect(chkFullscreen, &QCheckBox::toggled, this, &VideoPage::chkFullscreen_Click);
    // toggled fires only on a change, so both handlers run once by hand to match the enabled
    // states to the initial check marks.
    chkCustRes_Click();
    chkFullscreen_Click();
}

// Custom is not in the list because it has no setting of its own; it only tells Collect where to
// read the resolution.
QVector<OptionsPage::BoundControl> VideoPage::BoundControls() const
{
    return {{chkFPS, nullptr, "ShowFrameRate"},
            {chkFullscreen, nullptr, "FullScreen"},
            {chkWidescreen, nullptr, "WideScreen"},
            {chkVsync, nullptr, "Vsync"},
            {chkThrottle, nullptr, "Throttle"}};
}

bool VideoPage::Fill()
{
    {
        // Clearing and refilling change the current index; while blocked, cmbRes sends no signals
        // for these passing states.
        const QSignalBlocker blocker(cmbRes);
        cmbRes->clear();
        // The table's last entry is not listed. Collect uses the same bound and takes a list index
        // as a table index, so change both together.
        for (int i = 0; i < kResolutionCount - 1; ++i)
            cmbRes->addItem(ResolutionText(m_state.ResolutionTable[i]));
        cmbRes->setCurrentIndex(0);
    }
    return OptionsPage::Fill();
}

void VideoPage::Collect(ControlValueSet& values) const
{
    // The base goes first, so that the forced 0 comes after the state of chkFPS, which keeps its
    // check mark when full screen disables it.
    OptionsPage::Collect(values);
    // No frame rate is shown in full screen.
    if (chkFullscreen->isChecked())
        SetValue(values, "ShowFrameRate", QStringLiteral("0"));
    if (!chkCustRes->isChecked()) {
        const int item = cmbRes->currentIndex();
        // With nothing selected the index is -1, and neither resolution value is set.
        if (item >= 0 && item < kResolutionCount - 1) {
            SetValue(values, "XResolution", QString::number(m_state.ResolutionTable[item].Width));
            SetValue(values, "YResolution", QString::number(m_state.ResolutionTable[item].Height));
        }
    } else {
        SetValue(values, "XResolution", tbxCustRes[0]->text());
        SetValue(values, "YResolution", tbxCustRes[1]->text());
    }
}

void VideoPage::SelectResolution()
{
    const QString x = EffectiveValue("XResolution");
    const QString y = EffectiveValue("YResolution");
    // The text must have the form ResolutionText gives the items: 496 and 384 make "496x384". A
    // width stored as "0496" finds no item and goes to the custom boxes.
    const int item = cmbRes->findText(x + QLatin1Char('x') + y, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item < 0) {
        ShowCustomResolution();
        return;
    }
    cmbRes->setCurrentIndex(item);
    MarkShown("XResolution");
    MarkShown("YResolution");
}

void VideoPage::ShowCustomResolution()
{
    // setText is not held to the validator, so a stored text appears whole even if it could not be
    // typed.
    tbxCustRes[0]->setText(EffectiveValue("XResolution"));
    tbxCustRes[1]->setText(EffectiveValue("YResolution"));
    // If Custom was unchecked, this runs chkCustRes_Click, which enables the two boxes and
    // disables the list.
    chkCustRes->setChecked(true);
    MarkShown("XResolution");
    MarkShown("YResolution");
}

void VideoPage::ApplyCaptions()
{
    const quint8 lang = m_state.Language;
    m_resolutionCaption->setText(LocalText(lang, msg::ResolutionCaption));
    chkCustRes->setText(LocalText(lang, msg::CustomResolution));
    chkFullscreen->setText(LocalText(lang, msg::Fullscreen));
    chkWidescreen->setText(LocalText(lang, msg::Widescreen));
    chkThrottle->setText(LocalText(lang, msg::Throttle));
    chkFPS->setText(LocalText(lang, msg::ShowFps));
    chkVsync->setText(LocalText(lang, msg::Vsync));
    tbxCustRes[0]->setAccessibleName(LocalText(lang, msg::CustomWidthName));
    tbxCustRes[1]->setAccessibleName(LocalText(lang, msg::CustomHeightName));
}

void VideoPage::DisableNewerFeatures()
{
    chkWidescreen->setEnabled(false);
    chkVsync->setEnabled(false);
}

QList<QWidget*> VideoPage::TabChain() const
{
    return {cmbRes,        chkCustRes,  tbxCustRes[0], tbxCustRes[1], chkFullscreen,
            chkWidescreen, chkThrottle, chkFPS,        chkVsync};
}

// The disabled side keeps its contents, so toggling Custom twice brings the earlier choice back.
void VideoPage::chkCustRes_Click()
{
    const bool custom = chkCustRes->isChecked();
    cmbRes->setEnabled(!custom);
    tbxCustRes[0]->setEnabled(custom);
    tbxCustRes[1]->setEnabled(custom);
    lblCustRes->setEnabled(custom);
}

void VideoPage::chkFullscreen_Click()
{
    chkFPS->setEnabled(!chkFullscreen->isChecked());
}

} // namespace qvx
