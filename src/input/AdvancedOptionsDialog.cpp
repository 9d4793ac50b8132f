/*
 * Edits force-feedback, keyboard and mouse settings with sliders and a check box, on panels that
 * share one place behind tabs. The constructor builds the widgets, fills them from the current
 * values and only then connects the signals, so filling them runs no handler. One slider number
 * ties a row of kSliders to its caption, readout, bar and setting name. Moving a bar changes only
 * its readout. OK copies the shown values into the session's pending values, while Cancel leaves
 * those as they were.
 */
#include "input/AdvancedOptionsDialog.h"

#include "settings/core/SettingsOps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <span>

namespace qvx {

namespace {

// A row's position in kSliders is its slider number. The slider lists below, the panel layout and
// the unit choice in barraD_Change all use that number, so a row cannot be moved or inserted in
// the middle without changing them too. Design is what the bar shows when its setting is not
// found.
struct SliderDesign {
    const char* Caption;
    const char* Setting;
    int Minimum;
    int Maximum;
    int Design;
};

// barraD(0..10): caption, setting, range and starting value.
constexpr std::array<SliderDesign, AdvancedOptionsDialog::kSliderCount> kSliders{{
    {"Constant force:", "DirectInputConstForceMax", 0, 200, 100},
    {"Self centering:", "DirectInputSelfCenterMax", 0, 200, 100},
    {"Friction:", "DirectInputFrictionMax", 0, 200, 100},
    {"Vibrate:", "DirectInputVibrateMax", 0, 200, 100},
    {"Y deadzone:", "InputMouseYDeadZone", 0, 99, 0},
    {"Vibrate:", "XInputVibrateMax", 0, 200, 100},
    {"Constant force:", "XInputConstForceMax", 0, 200, 100},
    {"Constant force threshold:", "XInputConstForceThreshold", 0, 200, 100},
    {"X deadzone:", "InputMouseXDeadZone", 0, 99, 0},
    {"Decay speed:", "InputKeyDecaySpeed", 1, 200, 50},
    {"Sensitivity:", "InputKeySensitivity", 1, 100, 25},
}};

// These lists decide which sliders are loaded and stored, while CreateLayout decides where each
// one stands, so moving a slider to another panel means changing both. Together they name each
// number from 0 to 10 once.
constexpr int kDirectInputSliders[] = {0, 1, 2, 3};
constexpr int kXInputSliders[] = {7, 6, 5};
constexpr int kKeyMouseSliders[] = {10, 9, 8, 4};

// The force-feedback sliders of an input method: DirectInput's, or XInput's for the others.
std::span<const int> ForceSliders(quint8 method)
{
    return method != 0 ? std::span<const int>(kXInputSliders) : std::span<const int>(kDirectInputSliders);
}

// One setting behind both check boxes: chkFF[0] and chkFF[1] edit the same value, and only the one
// for the current input method is read or stored.
const char* const kForceFeedback = "ForceFeedback";
const char* const kDescription =
    "Percentages represent the maximum strength for each effect. A setting of 0 disables "
    "them entirely.        Values above 100% may clip or distort the effect.";

// The tab pictures, drawn here so the dialog needs no picture files.
QIcon WheelIcon()
{
    // The same 32 by 32 as the icon size set on the tab buttons, so the drawing is not scaled down
    // to fit.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 3));
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.setPen(QPen(QColor(60, 60, 70), 2.5));
    p.drawLine(QPointF(6, 16), QPointF(26, 16));
    p.drawLine(QPointF(16, 16), QPointF(16, 27));
    // The hub comes after the spokes so that it covers the point (16, 16) where they meet.
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(12, 12, 8, 8));
    // Waves of the feedback at the rim.
    p.setPen(QPen(QColor(200, 40, 40), 1.5));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock: these run
    // from 30 to 60 and from 120 to 150 degrees, mirror images about the vertical.
    p.drawArc(QRectF(0, 0, 32, 32), 30 * 16, 30 * 16);
    p.drawArc(QRectF(0, 0, 32, 32), 120 * 16, 30 * 16);
    return QIcon(pixmap);
}

QIcon KeyMouseIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.setBrush(QColor(235, 235, 240));
    p.drawRoundedRect(QRectF(2, 8, 16, 16), 3, 3);
    QFont font = p.font();
    // A size in pixels keeps the letter inside the 16-pixel key whatever the screen's resolution;
    // a size in points would grow with it.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(2, 8, 16, 15), Qt::AlignCenter, QStringLiteral("A"));
    p.setBrush(QColor(210, 215, 225));
    p.drawRoundedRect(QRectF(19, 10, 11, 18), 5.5, 5.5);
    p.drawLine(QPointF(24.5, 10), QPointF(24.5, 17));
    p.drawLine(QPointF(19, 17), QPointF(30, 17));
    QPainterPath cable;
    cable.moveTo(24.5, 10);
    cable.cubicTo(24.5, 5, 28, 6, 28, 2);
    // With a brush set, drawPath would also fill the area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    return QIcon(pixmap);
}

QIcon JoystickIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(5, 22, 22, 7), 3, 3);
    p.setPen(QPen(QColor(60, 60, 70), 3));
    // The stick ends at y = 11, inside the ball that spans 3 to 13 and is drawn over it
    // afterwards, so no gap shows between them.
    p.drawLine(QPointF(16, 23), QPointF(16, 11));
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRectF(11, 3, 10, 10));
    return QIcon(pixmap);
}

// Reads a setting's text as a whole number, ignoring blanks around it: " 40 " gives 40 and "49.5"
// gives 50, as halves round away from zero. Empty text, words, infinities and numbers of a
// thousand million or more give the fallback.
int ValueAsInteger(const QString& text, int fallback)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const int whole = trimmed.toInt(&ok);
    if (ok)
        return whole;
    // Reached for fractions, exponents and whole numbers too large for an int. The limit of 1e9
    // keeps the rounded result within int, so the cast below cannot overflow.
    const double number = trimmed.toDouble(&ok);
    if (ok && std::isfinite(number) && std::abs(number) < 1e9)
        return int(std::lround(number));
    return fallback;
}

} // namespace

// Keeps references to state and session, so both must outlive the dialog. The three steps at the
// end depend on their order: loading needs the widgets, and connecting last keeps the loaded
// values from running handlers.
AdvancedOptionsDialog::AdvancedOptionsDialog(AppState& state, OptionsSession& session, quint8 inputMethod,
                                             QWidget* owner)
    : QDialog(owner), m_state(state), m_session(session)
{
    setObjectName(QStringLiteral("frmFF"));
    setModal(true);
    // The method is used as an index into frame, so a number above 2 falls back to 0.
    m_method = inputMethod <= 2 ? inputMethod : 0;
    CreateLayout();
    Form_Load();
    ConnectSignals();
}

// Builds the caption, readout, bar and range line for one slider and keeps them in the member
// arrays under its number; Qt's parent ownership frees them. It must have run for every number
// before ConnectSignals, which connects all the bars, including those of an input method that is
// not in use.
QWidget* AdvancedOptionsDialog::CreateSliderBlock(int index, QWidget* parent)
{
    const SliderDesign& slider = kSliders[index];
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6); // the block's tight spacing would glue the readout to its caption
    lblCaption[index] = new QLabel(QString::fromLatin1(slider.Caption), block);
    lblCaption[index]->setObjectName(QStringLiteral("lblCaption%1").arg(index));
    lblValue[index] = new QLabel(block);
    lblValue[index]->setObjectName(QStringLiteral("lblValue%1").arg(index));
    QFont bold = lblValue[index]->font();
    bold.setBold(true);
    lblValue[index]->setFont(bold);
    heading->addWidget(lblCaption[index]);
    heading->addWidget(lblValue[index]);
    heading->addStretch(1);
    layout->addLayout(heading);

    barraD[index] = new QSlider(Qt::Horizontal, block);
    barraD[index]->setObjectName(QStringLiteral("barraD%1").arg(index));
    // The range must come before the value: a new QSlider goes from 0 to 99, so a starting value
    // of 100 would be cut to 99.
    barraD[index]->setRange(slider.Minimum, slider.Maximum);
    barraD[index]->setSingleStep(1);
    barraD[index]->setPageStep(10);
    barraD[index]->setValue(slider.Design);
    barraD[index]->setMinimumWidth(170);
    lblCaption[index]->setBuddy(barraD[index]);
    layout->addWidget(barraD[index]);

    lblReferencia[index] = new QLabel(block);
    lblReferencia[index]->setObjectName(QStringLiteral("lblReferencia%1").arg(index));
    // A plain label has one alignment; the table puts the minimum at the left end and the maximum
    // at the right, under the ends of the bar.
    lblReferencia[index]->setTextFormat(Qt::RichText);
    lblReferencia[index]->setText(
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                       "<td>%1</td><td align=\"right\">%2</td></tr></table>")
            .arg(slider.Minimum)
            .arg(slider.Maximum));
    QFont small = lblReferencia[index]->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblReferencia[index]->setFont(small);
    lblReferencia[index]->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(lblReferencia[index]);
    // No signal is connected yet, so the readout gets its first text by a direct call.
    barraD_Change(index);
    return block;
}

void AdvancedOptionsDialog::CreateLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(8);

    // The tabs.
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(4);
    auto* tabGroup = new QButtonGroup(this);
    // A single ampersand in a button's text marks a shortcut letter; the doubled one shows as a
    // plain "&".
    const char* tabTexts[3] = {"Force Feedback", "Key && Mouse", "Joystick"};
    const QIcon icons[3] = {WheelIcon(), KeyMouseIcon(), JoystickIcon()};
    for (int i = 0; i < 3; ++i) {
        optADV[i] = new QToolButton(this);
        optADV[i]->setObjectName(QStringLiteral("optADV%1").arg(i));
        optADV[i]->setText(QString::fromLatin1(tabTexts[i]));
        optADV[i]->setIcon(icons[i]);
        optADV[i]->setIconSize(QSize(32, 32));
        optADV[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        optADV[i]->setCheckable(true);
        optADV[i]->setAutoRaise(true);
        optADV[i]->setMinimumWidth(96);
        tabGroup->addButton(optADV[i], i);
        tabs->addWidget(optADV[i]);
    }
    // The joystick panel has no settings to edit.
    optADV[2]->setEnabled(false);
    // Checking the first tab here runs no handler, as the signals are connected later; Form_Load
    // shows the matching panel itself.
    optADV[0]->setChecked(true);
    tabs->addStretch(1);
    outer->addLayout(tabs);

    // The four panels share one place; one is visible at a time.
    auto* panels = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        frame[i] = new QFrame(this);
        frame[i]->setObjectName(QStringLiteral("frame%1").arg(i));
        frame[i]->setFrameShape(QFrame::StyledPanel);
        frame[i]->setVisible(false);
        // The window keeps one size whichever panel shows.
        QSizePolicy policy = frame[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame[i]->setSizePolicy(policy);
        panels->addWidget(frame[i], 0, 0);
    }
    outer->addLayout(panels, 1);

    // Panel 0 holds the DirectInput sliders and panel 1 the XInput ones. Both are always built,
    // though only one set is loaded and stored.
    for (int p = 0; p < 2; ++p) {
        auto* grid = new QGridLayout(frame[p]);
        grid->setContentsMargins(12, 10, 12, 10);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(10);
        chkFF[p] = new QCheckBox(QStringLiteral("Enable Force Feedback"), frame[p]);
        chkFF[p]->setObjectName(QStringLiteral("chkFF%1").arg(p));
        grid->addWidget(chkFF[p], 0, 0, 1, 2);
        if (p == 0) {
            grid->addWidget(CreateSliderBlock(0, frame[p]), 1, 0);
            grid->addWidget(CreateSliderBlock(1, frame[p]), 1, 1);
            grid->addWidget(CreateSliderBlock(2, frame[p]), 2, 0);
            grid->addWidget(CreateSliderBlock(3, frame[p]), 2, 1);
        } else {
            grid->addWidget(CreateSliderBlock(7, frame[p]), 1, 0, 1, 2);
            grid->addWidget(CreateSliderBlock(6, frame[p]), 2, 0);
            grid->addWidget(CreateSliderBlock(5, frame[p]), 2, 1);
        }
        lblDesc[p] = new QLabel(QString::fromLatin1(kDescription), frame[p]);
        lblDesc[p]->setObjectName(QStringLiteral("lblDesc%1").arg(p));
        lblDesc[p]->setWordWrap(true);
        grid->addWidget(lblDesc[p], 3, 0, 1, 2);
        // The empty last row takes any spare height, which keeps the rows above it together at the
        // top.
        grid->setRowStretch(4, 1);
    }

    auto* keyMouse = new QGridLayout(frame[2]);
    keyMouse->setContentsMargins(12, 10, 12, 10);
    keyMouse->setHorizontalSpacing(24);
    keyMouse->setVerticalSpacing(10);
    auto* keyHeading = new QLabel(QStringLiteral("Key:"), frame[2]);
    keyHeading->setObjectName(QStringLiteral("lblKey"));
    auto* mouseHeading = new QLabel(QStringLiteral("Mouse:"), frame[2]);
    mouseHeading->setObjectName(QStringLiteral("lblMouse"));
    for (QLabel* heading : {keyHeading, mouseHeading}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    keyMouse->addWidget(keyHeading, 0, 0, 1, 2);
    keyMouse->addWidget(CreateSliderBlock(10, frame[2]), 1, 0);
    keyMouse->addWidget(CreateSliderBlock(9, frame[2]), 1, 1);
    keyMouse->addWidget(mouseHeading, 2, 0, 1, 2);
    keyMouse->addWidget(CreateSliderBlock(8, frame[2]), 3, 0);
    keyMouse->addWidget(CreateSliderBlock(4, frame[2]), 3, 1);
    keyMouse->setRowStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = new QPushButton(QStringLiteral("OK"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // A push button in a dialog otherwise becomes the default while it has the focus. With this
    // off, Enter presses OK even when Cancel has the focus.
    btnCancel->setAutoDefault(false);
    buttons->addWidget(cmdSave);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    setWindowTitle(QStringLiteral("   Advanced options"));
    // The window follows the layout's size hint and cannot be resized by the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Shows the starting panel and fills in the stored values. A setting that is not found leaves its
// widget as CreateLayout made it: the box unticked, a bar at its design value.
void AdvancedOptionsDialog::Form_Load()
{
    frame[m_method]->setVisible(true);
    const int ff = m_method != 0 ? 1 : 0;
    const qint16 ffIndex = FindSettingIndex(m_state, QString::fromLatin1(kForceFeedback));
    if (ffIndex >= 0)
        chkFF[ff]->setChecked(ValueAsInteger(GetEffectiveValue(m_state, m_session, quint8(ffIndex)), 0) == 1);
    // The other method's sliders keep their design values. That is harmless only because
    // cmdSave_Click goes through the same lists and never stores them.
    for (int i : ForceSliders(m_method))
        LoadSlider(i);
    for (int i : kKeyMouseSliders)
        LoadSlider(i);
}

void AdvancedOptionsDialog::LoadSlider(int index)
{
    const SliderDesign& slider = kSliders[index];
    const qint16 setting = FindSettingIndex(m_state, QString::fromLatin1(slider.Setting));
    if (setting < 0)
        return;
    // A hand-edited value outside the range or not a number is shown at the nearest end; nothing is stored.
    const int value = ValueAsInteger(GetEffectiveValue(m_state, m_session, quint8(setting)), slider.Minimum);
    // For a range of 0 to 99, a stored 150 shows as 99 and a stored -5 as 0.
    barraD[index]->setValue(qBound(slider.Minimum, value, slider.Maximum));
    // Called directly because Form_Load runs before the signals are connected, and because
    // setValue emits nothing when the value stays the same.
    barraD_Change(index);
}

void AdvancedOptionsDialog::ConnectSignals()
{
    for (int i = 0; i < 3; ++i) {
        // Changing tabs toggles two buttons, the old one off and the new one on; only the one
        // going on may choose the panel.
        connect(optADV[i], &QToolButton::toggled, this, [this, i](bool on) {
            if (on)
                optADV_Click(i);
        });
    }
    for (int i = 0; i < kSliderCount; ++i)
        connect(barraD[i], &QSlider::valueChanged, this, [this, i](int) { barraD_Change(i); });
    connect(cmdSave, &QPushButton::clicked, this, &AdvancedOptionsDialog::cmdSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &AdvancedOptionsDialog::btnCancel_Click);
}

void AdvancedOptionsDialog::optADV_Click(int index)
{
    for (QFrame* panel : frame)
        panel->setVisible(false);
    // The first tab stands for the force-feedback panel of the input method, and the others skip
    // past the two such panels: with method 1, tab 0 shows frame[1] and tab 1 shows frame[2].
    frame[index == 0 ? m_method : index + 1]->setVisible(true);
}

void AdvancedOptionsDialog::barraD_Change(int index)
{
    const QString number = QString::number(barraD[index]->value());
    // Sensitivity and decay speed are plain numbers, the others percentages.
    lblValue[index]->setText(index <= 8 ? number + QStringLiteral(" %") : number);
}

// Writes only to the session's pending values, not to the state or the configuration file. A name
// that is not found, or whose index lies outside the general settings, is dropped without a
// message.
void AdvancedOptionsDialog::StorePending(const char* name, const QString& value)
{
    const qint16 index = FindSettingIndex(m_state, QString::fromLatin1(name));
    if (index >= 0 && index < kGeneralCount)
        m_session.PendingValues[index] = value;
}

void AdvancedOptionsDialog::StoreSlider(int index)
{
    StorePending(kSliders[index].Setting, QString::number(barraD[index]->value()));
}

// Stores every loaded slider whether or not it was moved, so a value that LoadSlider brought into
// range or rounded is stored as shown: 150 in a range of 0 to 99 becomes "99". All values are
// pending before accept closes the dialog, so whoever opened it can use them at once.
void AdvancedOptionsDialog::cmdSave_Click()
{
    const int ff = m_method != 0 ? 1 : 0;
    StorePending(kForceFeedback, chkFF[ff]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i : ForceSliders(m_method))
        StoreSlider(i);
    for (int i : kKeyMouseSliders)
        StoreSlider(i);
    accept();
}

// Needs no undoing, since nothing is written to the session before OK.
void AdvancedOptionsDialog::btnCancel_Click()
{
    reject();
}

} // namespace qvx
