/*
 * Holds the input names offered to the user and the rules for turning stored input settings into
 * grid rows and back. A stored setting is a quoted, comma-separated list of names, or "NONE".
 * Names have a generic form, KEY_A, and a device form with a number, KEY1_A, which Raw Input uses.
 * Because going back to the generic form loses the number, InputOpening remembers the text behind
 * each converted value. Its calls have an order: BeginInputOpening, then ApplyInputMethod for each
 * change of method, then SettleInputsForSave.
 */
#include "input/core/InputNames.h"

namespace qvx {

// Adjacent literals are joined by the compiler, so a name may be cut across two lines.
// SplitNameList does not trim, so a space next to a comma would become part of a name.
const char* const kKeyboardNameList =
    "KEY_UP,KEY_DOWN,KEY_LEFT,KEY_RIGHT,KEY_0,KEY_1,KEY_2,KEY_3,KEY_4,KEY_5,KEY_6,KEY_7,KEY_8,KEY_9,KEY_"
    "COLON,KEY_SEMICOLON,KEY_LESS,KEY_EQUALS,KEY_GREATER,KEY_QUESTION,KEY_AT,KEY_LEFTBRACKET,KEY_BACKSLASH,"
    "KEY_RIGHTBRACKET,KEY_CARET,KEY_UNDERSCORE,KEY_BACKQUOTE,KEY_A,KEY_B,KEY_C,KEY_D,KEY_E,KEY_F,KEY_G,KEY_H,"
    "KEY_I,KEY_J,KEY_K,KEY_L,KEY_M,KEY_N,KEY_O,KEY_P,KEY_Q,KEY_R,KEY_S,KEY_T,KEY_U,KEY_V,KEY_W,KEY_X,KEY_Y,"
    "KEY_Z,KEY_DEL,KEY_KEYPAD0,KEY_KEYPAD1,KEY_KEYPAD2,KEY_KEYPAD3,KEY_KEYPAD4,KEY_KEYPAD5,KEY_KEYPAD6,KEY_"
    "KEYPAD7,KEY_KEYPAD8,KEY_KEYPAD9,KEY_KEYPADPERIOD,KEY_KEYPADDIVIDE,KEY_KEYPADMULTIPLY,KEY_KEYPADMINUS,"
    "KEY_KEYPADPLUS,KEY_KEYPADENTER,KEY_KEYPADEQUALS,KEY_INSERT,KEY_HOME,KEY_END,KEY_PGUP,KEY_PGDN,KEY_"
    "BACKSPACE,KEY_TAB,KEY_CLEAR,KEY_RETURN,KEY_PAUSE,KEY_ESCAPE,KEY_SPACE,KEY_EXCLAIM,KEY_DBLQUOTE,KEY_HASH,"
    "KEY_DOLLAR,KEY_AMPERSAND,KEY_QUOTE,KEY_LEFTPAREN,KEY_RIGHTPAREN,KEY_ASTERISK,KEY_PLUS,KEY_COMMA,KEY_"
    "MINUS,KEY_PERIOD,KEY_SLASH,KEY_NUMLOCK,KEY_CAPSLOCK,KEY_SCROLLLOCK,KEY_SHIFT,KEY_RIGHTSHIFT,KEY_"
    "LEFTSHIFT,KEY_CTRL,KEY_RIGHTCTRL,KEY_LEFTCTRL,KEY_ALT,KEY_RIGHTALT,KEY_LEFTALT,KEY_RIGHTMETA,KEY_"
    "LEFTMETA,KEY_RIGHTWINDOWS,KEY_LEFTWINDOWS,KEY_ALTGR,KEY_COMPOSE,KEY_F1,KEY_F2,KEY_F3,KEY_F4,KEY_F5,KEY_"
    "F6,KEY_F7,KEY_F8,KEY_F9,KEY_F10,KEY_F11,KEY_F12,KEY_F13,KEY_F14,KEY_F15";
const char* const kMouseNameList =
    "MOUSE_XAXIS,MOUSE_YAXIS,MOUSE_LEFT_BUTTON,MOUSE_MIDDLE_BUTTON,MOUSE_RIGHT_BUTTON,MOUSE_BUTTON1,MOUSE_"
    "BUTTON2,MOUSE_BUTTON3,MOUSE_XAXIS_INV,MOUSE_XAXIS_POS,MOUSE_XAXIS_NEG,MOUSE_RIGHT,MOUSE_LEFT,MOUSE_"
    "AXIS1,MOUSE_AXIS1_INV,MOUSE_AXIS1_POS,MOUSE_AXIS1_NEG,MOUSE_YAXIS_INV,MOUSE_YAXIS_POS,MOUSE_YAXIS_NEG,"
    "MOUSE_DOWN,MOUSE_UP,MOUSE_AXIS2,MOUSE_AXIS2_INV,MOUSE_AXIS2_POS,MOUSE_AXIS2_NEG,MOUSE_ZAXIS,MOUSE_ZAXIS_"
    "INV,MOUSE_ZAXIS_POS,MOUSE_ZAXIS_NEG,MOUSE_WHEEL_UP,MOUSE_WHEEL_DOWN,MOUSE_AXIS3,MOUSE_AXIS3_INV,MOUSE_"
    "AXIS3_POS,MOUSE_AXIS3_NEG,MOUSE_BUTTONX1,MOUSE_BUTTON4,MOUSE_BUTTONX2,MOUSE_BUTTON5";
// Names carry no device number here; InputChoiceFor inserts it after JOY whatever the input
// method.
const char* const kJoystickNameList =
    "JOY_UP,JOY_DOWN,JOY_LEFT,JOY_RIGHT,JOY_BUTTON1,JOY_BUTTON2,JOY_BUTTON3,JOY_BUTTON4,JOY_BUTTON5,JOY_"
    "BUTTON6,JOY_BUTTON7,JOY_BUTTON8,JOY_BUTTON9,JOY_BUTTON10,JOY_BUTTON11,JOY_BUTTON12,JOY_BUTTON13,JOY_"
    "BUTTON14,JOY_BUTTON15,JOY_BUTTON16,JOY_BUTTON17,JOY_BUTTON18,JOY_BUTTON19,JOY_BUTTON20,JOY_BUTTON21,JOY_"
    "BUTTON22,JOY_BUTTON23,JOY_BUTTON24,JOY_BUTTON25,JOY_BUTTON26,JOY_BUTTON27,JOY_BUTTON28,JOY_BUTTON29,JOY_"
    "BUTTON30,JOY_BUTTON31,JOY_BUTTON32,JOY_XAXIS,JOY_XAXIS_INV,JOY_AXIS1,JOY_AXIS1_INV,JOY_AXIS1_POS,JOY_"
    "AXIS1_NEG,JOY_YAXIS,JOY_YAXIS_INV,JOY_AXIS2,JOY_AXIS2_INV,JOY_AXIS2_POS,JOY_AXIS2_NEG,JOY_ZAXIS,JOY_"
    "ZAXIS_INV,JOY_ZAXIS_POS,JOY_ZAXIS_NEG,JOY_AXIS3,JOY_AXIS3_INV,JOY_AXIS3_POS,JOY_AXIS3_NEG,JOY_RXAXIS,"
    "JOY_RXAXIS_INV,JOY_RXAXIS_POS,JOY_RXAXIS_NEG,JOY_AXIS4,JOY_AXIS4_INV,JOY_AXIS4_POS,JOY_AXIS4_NEG,JOY_"
    "RYAXIS,JOY_RYAXIS_INV,JOY_RYAXIS_POS,JOY_RYAXIS_NEG,JOY_AXIS5,JOY_AXIS5_INV,JOY_AXIS5_POS,JOY_AXIS5_NEG,"
    "JOY_RZAXIS,JOY_RZAXIS_INV,JOY_RZAXIS_POS,JOY_RZAXIS_NEG,JOY_AXIS6,JOY_AXIS6_INV,JOY_AXIS6_POS,JOY_AXIS6_"
    "NEG,JOY_SLIDER1,JOY_SLIDER1_INV,JOY_SLIDER1_POS,JOY_SLIDER1_NEG,JOY_AXIS7,JOY_AXIS7_INV,JOY_AXIS7_POS,"
    "JOY_AXIS7_NEG,JOY_SLIDER2,JOY_SLIDER2_INV,JOY_SLIDER2_POS,JOY_SLIDER2_NEG,JOY_AXIS8,JOY_AXIS8_INV,JOY_"
    "AXIS8_POS,JOY_AXIS8_NEG,JOY_POV1_UP,JOY_POV1_DOWN,JOY_POV1_LEFT,JOY_POV1_RIGHT,JOY_POV2_UP,JOY_POV2_"
    "DOWN,JOY_POV2_LEFT,JOY_POV2_RIGHT,JOY_POV3_UP,JOY_POV3_DOWN,JOY_POV3_LEFT,JOY_POV3_RIGHT,JOY_POV4_UP,"
    "JOY_POV4_DOWN,JOY_POV4_LEFT,JOY_POV4_RIGHT";

namespace {

const QString kShowCrosshairs = QStringLiteral("Show Crosshairs");

QStringList SplitNameList(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','));
}

// For an input setting this is its player, 0 or 1; InputRows filters on it and ToDeviceNames
// derives the mouse number from it.
quint8 KindOf(const AppState& state, int index)
{
    return state.Settings.Kind(index);
}

} // namespace

QStringList KeyboardInputNames()
{
    return SplitNameList(kKeyboardNameList);
}

QStringList MouseInputNames()
{
    return SplitNameList(kMouseNameList);
}

QStringList JoystickInputNames()
{
    return SplitNameList(kJoystickNameList);
}

// For kind 1, KEY_A,MOUSE_XAXIS becomes KEY1_A,MOUSE2_XAXIS. Names that already have a number do
// not contain KEY_ or MOUSE_ and pass unchanged, so converting twice does no harm. Joystick names
// are left alone.
QString ToDeviceNames(const QString& value, quint8 kind)
{
    QString result = value;
    // Keyboard inputs always name keyboard 1, also for player 2.
    result.replace(QStringLiteral("KEY_"), QStringLiteral("KEY1_"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("MOUSE_"), QStringLiteral("MOUSE%1_").arg(int(kind) + 1),
                   Qt::CaseInsensitive);
    return result;
}

// Drops keyboard and mouse numbers 1 and 2. This cannot be undone from the result: KEY2_A becomes
// KEY_A, which ToDeviceNames would turn into KEY1_A.
QString ToGenericNames(const QString& value)
{
    QString result = value;
    result.replace(QStringLiteral("KEY1_"), QStringLiteral("KEY_"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("KEY2_"), QStringLiteral("KEY_"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("MOUSE1_"), QStringLiteral("MOUSE_"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("MOUSE2_"), QStringLiteral("MOUSE_"), Qt::CaseInsensitive);
    return result;
}

void ToDeviceInputNames(const AppState& state, OptionsSession& session)
{
    for (int i = kFirstInput; i < kEntryCount; ++i)
        session.WorkingValues[i] = ToDeviceNames(session.WorkingValues[i], KindOf(state, i));
}

void ToGenericInputNames(OptionsSession& session)
{
    for (int i = kFirstInput; i < kEntryCount; ++i)
        session.WorkingValues[i] = ToGenericNames(session.WorkingValues[i]);
}

namespace {

QString InMethodForm(const QString& value, int method, quint8 kind)
{
    // -2 stands for the text as loaded, before a method was applied. Any other value except Raw
    // Input, including -1 for no selection, gives the generic form.
    if (method == -2)
        return value;
    return method == RawInputMethod ? ToDeviceNames(value, kind) : ToGenericNames(value);
}

} // namespace

// Loaded keeps the text for Save, while Given follows the user's edits. OpenMethod stays -1 until
// the first real method is applied.
void BeginInputOpening(InputOpening& opening, const OptionsSession& session)
{
    for (int i = kFirstInput; i < kEntryCount; ++i) {
        opening.Loaded[i] = session.WorkingValues[i];
        opening.Given[i] = session.WorkingValues[i];
    }
    opening.Form = -2;
    opening.OpenMethod = -1;
}

void ApplyInputMethod(const AppState& state, OptionsSession& session, InputOpening& opening, int method)
{
    for (int i = kFirstInput; i < kEntryCount; ++i) {
        const quint8 kind = KindOf(state, i);
        QString& value = session.WorkingValues[i];
        // A value that differs from what the last conversion produced was edited, so it becomes
        // the new source. Otherwise Given is kept: KEY2_A shows as KEY_A under XInput and returns
        // as KEY2_A under Raw Input. If the user sets KEY_B in between, Raw Input shows KEY1_B.
        if (value != InMethodForm(opening.Given[i], opening.Form, kind))
            opening.Given[i] = value; // changed by the user since the last change of method
        value = InMethodForm(opening.Given[i], method, kind);
    }
    opening.Form = method;
    // Set once, by the first method that is not -1; later changes leave it for Save to compare
    // with.
    if (opening.OpenMethod < 0 && method >= 0)
        opening.OpenMethod = method;
}

// Loaded is left alone, so after a restore of defaults Save still compares with the text the
// dialog started from.
void RebaseInputOpening(InputOpening& opening, const OptionsSession& session)
{
    for (int i = kFirstInput; i < kEntryCount; ++i)
        opening.Given[i] = session.WorkingValues[i];
}

void SettleInputsForSave(const AppState& state, OptionsSession& session, const InputOpening& opening,
                         int method)
{
    if (method != opening.OpenMethod)
        return; // a new method stores every input in its form
    for (int i = kFirstInput; i < kEntryCount; ++i) {
        const QString& given = opening.Given[i];
        // The first test finds edits picked up by an earlier change of method, the second those
        // made since. For example, KEY1_A opened under DirectInput shows as KEY_A and, if
        // untouched, is saved as KEY1_A again.
        if (given == opening.Loaded[i] &&
            session.WorkingValues[i] == InMethodForm(given, opening.Form, KindOf(state, i)))
            session.WorkingValues[i] = given;
    }
}

// Both ends are inclusive. Together the four ranges cover 30 to 127 without gap or overlap, and an
// unknown group gets the range of the last one.
IndexRange GroupRange(int group)
{
    switch (group) {
    case GroupBasics:
        return {30, 63};
    case GroupGun:
        return {110, 127};
    case GroupRace:
        return {64, 81};
    default:
        return {82, 109};
    }
}

QString ActionText(const QString& name)
{
    QString text = name;
    return text.remove(QStringLiteral("Input"), Qt::CaseInsensitive);
}

// Quotes and the word NONE are removed before splitting, so "NONE" gives three empty cells. Names
// after the third are not returned.
InputCells SplitInputCells(const QString& value)
{
    QString rest = value;
    rest.remove(QLatin1Char('"'));
    rest.remove(QStringLiteral("NONE"), Qt::CaseInsensitive);
    const QStringList parts = rest.split(QLatin1Char(','));
    InputCells cells;
    for (int c = 0; c < 3 && c < parts.size(); ++c)
        cells[c] = parts[c];
    return cells;
}

// Empty cells are skipped, so names move up when the value is split again. Three empty cells give
// "NONE" rather than an empty pair of quotes.
QString JoinInputCells(const InputCells& cells)
{
    QStringList names;
    for (const QString& cell : cells) {
        if (!cell.isEmpty())
            names << cell;
    }
    const QString joined = names.isEmpty() ? QStringLiteral("NONE") : names.join(QLatin1Char(','));
    return QLatin1Char('"') + joined + QLatin1Char('"');
}

// Empty text fails to parse and is no option, while 0 and 1 are.
bool IsOptionText(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

QVector<InputRow> InputRows(const AppState& state, const OptionsSession& session, int group, int player)
{
    QVector<InputRow> rows;
    const IndexRange range = GroupRange(group);
    for (int i = range.First; i <= range.Last; ++i) {
        if (state.Settings.Kind(i) != player)
            continue;
        rows.append(
            InputRow{i, ActionText(state.Settings.Name(i)), SplitInputCells(session.WorkingValues[i])});
    }
    // The crosshairs row is added for either player and takes its value unsplit, since it is a
    // bare number rather than a list of names.
    if (group == GroupGun)
        rows.append(InputRow{
            kCrosshairs, kShowCrosshairs, {session.WorkingValues[kCrosshairs], QString(), QString()}});
    return rows;
}

// The number goes between prefix and underscore: KEY_A with device 2 gives KEY2_A under Raw Input
// and stays KEY_A otherwise. Joystick names get it under each method.
QString InputChoiceFor(int row, const QString& name, const QString& device, bool rawInput)
{
    QString choice = name;
    switch (row) {
    case ChooserKeyboard:
        if (rawInput)
            choice.replace(QStringLiteral("KEY_"), QStringLiteral("KEY") + device + QLatin1Char('_'),
                           Qt::CaseInsensitive);
        break;
    case ChooserMouse:
        if (rawInput)
            choice.replace(QStringLiteral("MOUSE_"), QStringLiteral("MOUSE") + device + QLatin1Char('_'),
                           Qt::CaseInsensitive);
        break;
    default:
        choice.replace(QStringLiteral("JOY_"), QStringLiteral("JOY") + device + QLatin1Char('_'),
                       Qt::CaseInsensitive);
        break;
    }
    return choice;
}

} // namespace qvx
