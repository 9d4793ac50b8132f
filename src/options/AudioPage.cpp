/*
 * Builds the sound page of the options dialog and keeps its texts in step with its sliders.
 * Construction creates the widgets, then links captions to them, then connects the signals, and
 * the later steps need the widgets of the first. After that a slider move rewrites the label
 * beside it, and the base class gets the table that ties controls to setting names. Captions start
 * as English placeholders until ApplyCaptions sets them in the chosen language.
 */
#include "options/AudioPage.h"

#include "options/core/OptionsLogic.h"
#include "platform/IndexedName.h"
#include "text/core/MessageCatalog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace qvx {

AudioPage::AudioPage(AppState& state, OptionsSession& session, QWidget* parent)
    : OptionsPage(state, session, parent)
{
    setObjectName(QStringLiteral("AudioPage"));
    CreateLayout();
    DescribeControls();
    ConnectSignals();
}

// Grid rows: 0 and 1 sound, 2 and 3 music, 4 stereo, 5 a gap, 6 to 8 balance with its caption,
// slider and scale. The widgets are children of the page, which deletes them.
void AudioPage::CreateLayout()
{
    auto* grid = new QGridLayout(this);
    QFont bold = font();
    bold.setBold(true);

    for (int i = 0; i < 2; ++i) {
        chkAudio[i] = new QCheckBox(i == 0 ? QStringLiteral("Sound") : QStringLiteral("Music"), this);
        chkAudio[i]->setObjectName(IndexedName("chkAudio", i));
        m_volumeCaptions[i] = MakeLabel(this, i == 0 ? QStringLiteral("Label4") : QStringLiteral("Label5"),
                                        QStringLiteral("Volume:"));
        hslVolume[i] = MakeSlider(this, IndexedName("hslVolume", i), 0, 100, 0);
        lblVolume[i] = MakeLabel(this, IndexedName("lblVolume", i), QString());
        lblVolume[i]->setFont(bold);
        // Room for a text wider than the longest one, "100%", so the slider beside it keeps its
        // width while the number changes. It is measured after the bold font is set, as bold
        // digits are wider.
        lblVolume[i]->setMinimumWidth(lblVolume[i]->fontMetrics().horizontalAdvance(QStringLiteral("1000%")));
        lblVolume[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int row = i * 2;
        grid->addWidget(chkAudio[i], row, 0, 1, 3);
        grid->addWidget(m_volumeCaptions[i], row + 1, 0);
        grid->addWidget(hslVolume[i], row + 1, 1);
        grid->addWidget(lblVolume[i], row + 1, 2);
    }
    for (QLabel* label : m_volumeCaptions)
        label->setIndent(20);

    chkFlipStereo = MakeCheck(this, "chkFlipStereo", "Flip stereo (swaps the left and right audio channels)");
    grid->addWidget(chkFlipStereo, 4, 0, 1, 3);
    grid->setRowMinimumHeight(5, 8);

    m_balanceCaption = MakeLabel(this, QStringLiteral("Label9"), QStringLiteral("Rear/Front Balance:"));
    lblBalance = MakeLabel(this, QStringLiteral("lblBalance"), QStringLiteral("Centered"));
    lblBalance->setFont(bold);
    lblBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Caption left, value right, in one row of their own so the two never overlap.
    auto* balanceRow = new QHBoxLayout;
    balanceRow->addWidget(m_balanceCaption);
    balanceRow->addStretch(1);
    balanceRow->addWidget(lblBalance);
    grid->addLayout(balanceRow, 6, 0, 1, 3);
    hslBalance = MakeSlider(this, QStringLiteral("hslBalance"), -100, 100, 0);
    hslBalance->setTickPosition(QSlider::TicksBelow);
    hslBalance->setTickInterval(25);
    grid->addWidget(hslBalance, 7, 0, 1, 3);
    m_balanceScale = MakeLabel(
        this, QStringLiteral("Label10"),
        QStringLiteral("Rear              (available in Quorvantix v0.3a and better)             Front"));
    m_balanceScale->setWordWrap(true);
    m_balanceScale->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(m_balanceScale, 8, 0, 1, 3);
    // Column 1 gives the sliders the spare width, and the empty row 9 takes the spare height, so
    // the controls stay together at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(9, 1);
}

void AudioPage::DescribeControls()
{
    // Labels name the control beside them, for screen readers and for access keys in their captions.
    m_volumeCaptions[0]->setBuddy(hslVolume[0]);
    m_volumeCaptions[1]->setBuddy(hslVolume[1]);
    m_balanceCaption->setBuddy(hslBalance);
}

void AudioPage::ConnectSignals()
{
    // The lambda copies i, so the slot still knows its slider after the loop has ended.
    for (int i = 0; i < 2; ++i)
        connect(hslVolume[i], &QSlider::valueChanged, this, [this, i] { hslVolume_Change(i); });
    connect(hslBalance, &QSlider::valueChanged, this, &AudioPage::hslBalance_Change);
    // The value labels show the sliders' starting positions before the first fill.
    hslVolume_Change(0);
    // A slider reports changes alone, so filling it with the 0 it already holds would otherwise
    // leave its label blank. The balance label needs no such call because it is created with its
    // text for 0.
    hslVolume_Change(1);
}

// A row sets either the check box or the slider and leaves the other pointer null. The names must
// match entries of the settings table; the music check box is tied to EmulateDSB.
QVector<OptionsPage::BoundControl> AudioPage::BoundControls() const
{
    return {{chkAudio[0], nullptr, "EmulateSound"}, {chkAudio[1], nullptr, "EmulateDSB"},
            {chkFlipStereo, nullptr, "FlipStereo"}, {nullptr, hslVolume[0], "SoundVolume"},
            {nullptr, hslVolume[1], "MusicVolume"}, {nullptr, hslBalance, "Balance"}};
}

void AudioPage::ApplyCaptions()
{
    const quint8 lang = m_state.Language;
    // Just the centred text is set here; for other positions hslBalance_Change writes the label.
    if (hslBalance->value() == 0)
        lblBalance->setText(LocalText(lang, msg::BalanceCentered));
    chkAudio[0]->setText(LocalText(lang, msg::SoundCaption));
    m_volumeCaptions[0]->setText(LocalText(lang, msg::VolumeCaption));
    m_volumeCaptions[1]->setText(LocalText(lang, msg::VolumeCaption));
    chkAudio[1]->setText(LocalText(lang, msg::MusicCaption));
    m_balanceCaption->setText(LocalText(lang, msg::BalanceCaption));
    m_balanceScale->setText(LocalText(lang, msg::BalanceScale));
    chkFlipStereo->setText(LocalText(lang, msg::FlipStereo));
    // Names for screen readers where the caption does not say which slider it is.
    hslVolume[0]->setAccessibleName(LocalText(lang, msg::SoundVolumeName));
    hslVolume[1]->setAccessibleName(LocalText(lang, msg::MusicVolumeName));
}

// The balance controls stay visible but greyed out; the slider keeps its value.
void AudioPage::DisableNewerFeatures()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{hslBalance, m_balanceCaption, m_balanceScale, lblBalance})
        w->setEnabled(false);
}

// Follows the page from top to bottom, with a volume slider right after its check box.
QList<QWidget*> AudioPage::TabChain() const
{
    return {chkAudio[0], hslVolume[0], chkAudio[1], hslVolume[1], chkFlipStereo, hslBalance};
}

void AudioPage::hslVolume_Change(int index)
{
    lblVolume[index]->setText(QString::number(hslVolume[index]->value()) + QLatin1Char('%'));
}

// Reads the language at the moment of the move, so the text follows the current choice.
void AudioPage::hslBalance_Change()
{
    lblBalance->setText(BalanceText(hslBalance->value(), m_state.Language));
}

} // namespace qvx
