/*
 * Builds a page with a multi-threading check box and a frequency slider, and ties both to named
 * settings so that the base class can fill and collect them. The constructor creates the widgets
 * first, because the later steps use their pointers. The frequency label follows the slider's
 * signal, so it is also right when a stored value moves the slider.
 */
#include "options/MachinePage.h"

#include "text/core/MessageCatalog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace qvx {

MachinePage::MachinePage(AppState& state, OptionsSession& session, QWidget* parent)
    : OptionsPage(state, session, parent)
{
    setObjectName(QStringLiteral("MachinePage"));
    CreateLayout();
    DescribeControls();
    ConnectSignals();
}

void MachinePage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    chkMulti = MakeCheck(this, "chkMulti", "Multi-threading (available in Quorvantix v0.3a and better)");
    layout->addWidget(chkMulti);
    m_multiThreadingHelp = MakeLabel(this, QStringLiteral("Label6"), QString());
    m_multiThreadingHelp->setWordWrap(true);
    m_multiThreadingHelp->setIndent(20);
    layout->addWidget(m_multiThreadingHelp);
    layout->addSpacing(16);

    m_frequencyCaption = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("PowerPC Frequency:"));
    layout->addWidget(m_frequencyCaption);
    auto* row = new QHBoxLayout;
    m_frequencyEnds[0] = MakeLabel(this, QStringLiteral("Label30"), QStringLiteral("1"));
    m_frequencyEnds[1] = MakeLabel(this, QStringLiteral("Label31"), QStringLiteral("1000"));
    // These limits also decide which stored values are accepted: a setting of 1200 leaves the
    // slider at 50 and unmarked.
    hslPPC = MakeSlider(this, QStringLiteral("hslPPC"), 1, 1000, 50);
    row->addWidget(m_frequencyEnds[0]);
    row->addWidget(hslPPC, 1);
    row->addWidget(m_frequencyEnds[1]);
    layout->addLayout(row);
    lblPPC = MakeLabel(this, QStringLiteral("lblPPC"), QStringLiteral("50 MHz"));
    QFont bold = font();
    bold.setBold(true);
    lblPPC->setFont(bold);
    lblPPC->setAlignment(Qt::AlignHCenter);
    layout->addWidget(lblPPC);
    layout->addStretch(1);
}

void MachinePage::DescribeControls()
{
    m_frequencyCaption->setBuddy(hslPPC);
}

void MachinePage::ConnectSignals()
{
    connect(hslPPC, &QSlider::valueChanged, this, &MachinePage::hslPPC_Change);
    // The slider got its value before the connection existed, so the label is brought in line once
    // by hand.
    hslPPC_Change();
}

QVector<OptionsPage::BoundControl> MachinePage::BoundControls() const
{
    // One pointer of each entry is null; the base class takes the check box if there is one, else
    // the slider.
    return {{chkMulti, nullptr, "MultiThreaded"}, {nullptr, hslPPC, "PowerPCFrequency"}};
}

void MachinePage::Collect(ControlValueSet& values) const
{
    // The base class must run first: it writes "1" or "0" even for a disabled box, which is then
    // replaced.
    OptionsPage::Collect(values);
    if (!chkMulti->isEnabled())
        SetValue(values, "MultiThreaded", QString());
}

void MachinePage::ApplyCaptions()
{
    const quint8 lang = m_state.Language;
    m_frequencyCaption->setText(LocalText(lang, msg::PowerPcFrequency));
    chkMulti->setText(LocalText(lang, msg::MultiThreading));
    m_multiThreadingHelp->setText(LocalText(lang, msg::MultiThreadingHelp));
}

void MachinePage::DisableNewerFeatures()
{
    // Collect tests this same enabled state; the slider stays usable.
    chkMulti->setEnabled(false);
    m_multiThreadingHelp->setEnabled(false);
}

QList<QWidget*> MachinePage::TabChain() const
{
    return {chkMulti, hslPPC};
}

void MachinePage::hslPPC_Change()
{
    lblPPC->setText(QString::number(hslPPC->value()) + QStringLiteral(" MHz"));
}

} // namespace qvx
