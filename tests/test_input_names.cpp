/*
 * Turns stored input values into grid rows and cells, joins edited cells back into a value,
 * renames inputs between generic names such as KEY_A and device names such as KEY1_A, and checks
 * the results. Tests that need realistic values build a Loaded, which restores the default inputs
 * and copies them into a session; the functions under test then read or rewrite that working copy.
 * Table-driven tests get their cases from the function of the same name with _data added. The name
 * lists near the top are the reference for the order the real lists must keep.
 */
#include "input/core/InputNames.h"
#include "settings/core/SettingsOps.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QSet>
#include <QTest>

using namespace qvx;

namespace {

// The global section holds the built-in inputs and the working copy mirrors it, as the options dialog loads
// it.
// The global inputs loaded into an opening of the options dialog, as its loading does.
struct Loaded {
    // Each Loaded has its own state and session, so a test may overwrite values without affecting
    // the next one.
    AppState state = test::MakeState(QStringLiteral("/nowhere"));
    OptionsSession session;
    Loaded()
    {
        // Has to run before the loop below, which copies what this call has put into the global
        // section.
        RestoreDefaultInputs(state);
        for (int i = kFirstInput; i < kEntryCount; ++i)
            session.WorkingValues[i] = state.Settings[1].Entries[i].Value;
        // Takes the effective value instead of the raw global text, so the crosshairs row has a
        // usable 0 or 1. rawInputNamesDevices relies on it being 0 here.
        session.WorkingValues[kCrosshairs] = GetEffectiveValue(state, session, kCrosshairs);
    }
};

// Builds the stored form of a list of names, which includes the double quotes: KEY_A,NONE becomes
// "KEY_A,NONE". Option values such as 0 are stored bare and must not pass through here.
QString Quoted(const QString& names)
{
    return QLatin1Char('"') + names + QLatin1Char('"');
}

// The chooser's lists as the emulator names its inputs, in the order the chooser offers them.
const char* const kKeyboardNames =
    "KEY_UP,KEY_DOWN,KEY_LEFT,KEY_RIGHT,KEY_0,KEY_1,KEY_2,KEY_3,KEY_4,KEY_5,KEY_6,KEY_7,KEY_8,"
    "KEY_9,KEY_COLON,KEY_SEMICOLON,KEY_LESS,KEY_EQUALS,KEY_GREATER,KEY_QUESTION,KEY_AT,"
    "KEY_LEFTBRACKET,KEY_BACKSLASH,KEY_RIGHTBRACKET,KEY_CARET,KEY_UNDERSCORE,KEY_BACKQUOTE,KEY_A,"
    "KEY_B,KEY_C,KEY_D,KEY_E,KEY_F,KEY_G,KEY_H,KEY_I,KEY_J,KEY_K,KEY_L,KEY_M,KEY_N,KEY_O,KEY_P,"
    "KEY_Q,KEY_R,KEY_S,KEY_T,KEY_U,KEY_V,KEY_W,KEY_X,KEY_Y,KEY_Z,KEY_DEL,KEY_KEYPAD0,KEY_KEYPAD1,"
    "KEY_KEYPAD2,KEY_KEYPAD3,KEY_KEYPAD4,KEY_KEYPAD5,KEY_KEYPAD6,KEY_KEYPAD7,KEY_KEYPAD8,"
    "KEY_KEYPAD9,KEY_KEYPADPERIOD,KEY_KEYPADDIVIDE,KEY_KEYPADMULTIPLY,KEY_KEYPADMINUS,"
    "KEY_KEYPADPLUS,KEY_KEYPADENTER,KEY_KEYPADEQUALS,KEY_INSERT,KEY_HOME,KEY_END,KEY_PGUP,"
    "KEY_PGDN,KEY_BACKSPACE,KEY_TAB,KEY_CLEAR,KEY_RETURN,KEY_PAUSE,KEY_ESCAPE,KEY_SPACE,"
    "KEY_EXCLAIM,KEY_DBLQUOTE,KEY_HASH,KEY_DOLLAR,KEY_AMPERSAND,KEY_QUOTE,KEY_LEFTPAREN,"
    "KEY_RIGHTPAREN,KEY_ASTERISK,KEY_PLUS,KEY_COMMA,KEY_MINUS,KEY_PERIOD,KEY_SLASH,KEY_NUMLOCK,"
    "KEY_CAPSLOCK,KEY_SCROLLLOCK,KEY_SHIFT,KEY_RIGHTSHIFT,KEY_LEFTSHIFT,KEY_CTRL,KEY_RIGHTCTRL,"
    "KEY_LEFTCTRL,KEY_ALT,KEY_RIGHTALT,KEY_LEFTALT,KEY_RIGHTMETA,KEY_LEFTMETA,KEY_RIGHTWINDOWS,"
    "KEY_LEFTWINDOWS,KEY_ALTGR,KEY_COMPOSE,KEY_F1,KEY_F2,KEY_F3,KEY_F4,KEY_F5,KEY_F6,KEY_F7,"
    "KEY_F8,KEY_F9,KEY_F10,KEY_F11,KEY_F12,KEY_F13,KEY_F14,KEY_F15";
// The compiler joins these pieces into one string, so the comma that ends a piece matters: without
// it two names would fuse and the split would give 39 entries instead of 40.
const char* const kMouseNames =
    "MOUSE_XAXIS,MOUSE_YAXIS,MOUSE_LEFT_BUTTON,MOUSE_MIDDLE_BUTTON,MOUSE_RIGHT_BUTTON,"
    "MOUSE_BUTTON1,MOUSE_BUTTON2,MOUSE_BUTTON3,MOUSE_XAXIS_INV,MOUSE_XAXIS_POS,MOUSE_XAXIS_NEG,"
    "MOUSE_RIGHT,MOUSE_LEFT,MOUSE_AXIS1,MOUSE_AXIS1_INV,MOUSE_AXIS1_POS,MOUSE_AXIS1_NEG,"
    "MOUSE_YAXIS_INV,MOUSE_YAXIS_POS,MOUSE_YAXIS_NEG,MOUSE_DOWN,MOUSE_UP,MOUSE_AXIS2,"
    "MOUSE_AXIS2_INV,MOUSE_AXIS2_POS,MOUSE_AXIS2_NEG,MOUSE_ZAXIS,MOUSE_ZAXIS_INV,MOUSE_ZAXIS_POS,"
    "MOUSE_ZAXIS_NEG,MOUSE_WHEEL_UP,MOUSE_WHEEL_DOWN,MOUSE_AXIS3,MOUSE_AXIS3_INV,MOUSE_AXIS3_POS,"
    "MOUSE_AXIS3_NEG,MOUSE_BUTTONX1,MOUSE_BUTTON4,MOUSE_BUTTONX2,MOUSE_BUTTON5";
// The names carry no device number; InputChoiceFor puts it in after JOY. Four directions take
// positions 0 to 3 and the 32 buttons 4 to 35, which puts JOY_XAXIS at 36, as nameLists expects.
const char* const kJoystickNames =
    "JOY_UP,JOY_DOWN,JOY_LEFT,JOY_RIGHT,JOY_BUTTON1,JOY_BUTTON2,JOY_BUTTON3,JOY_BUTTON4,"
    "JOY_BUTTON5,JOY_BUTTON6,JOY_BUTTON7,JOY_BUTTON8,JOY_BUTTON9,JOY_BUTTON10,JOY_BUTTON11,"
    "JOY_BUTTON12,JOY_BUTTON13,JOY_BUTTON14,JOY_BUTTON15,JOY_BUTTON16,JOY_BUTTON17,JOY_BUTTON18,"
    "JOY_BUTTON19,JOY_BUTTON20,JOY_BUTTON21,JOY_BUTTON22,JOY_BUTTON23,JOY_BUTTON24,JOY_BUTTON25,"
    "JOY_BUTTON26,JOY_BUTTON27,JOY_BUTTON28,JOY_BUTTON29,JOY_BUTTON30,JOY_BUTTON31,JOY_BUTTON32,"
    "JOY_XAXIS,JOY_XAXIS_INV,JOY_AXIS1,JOY_AXIS1_INV,JOY_AXIS1_POS,JOY_AXIS1_NEG,JOY_YAXIS,"
    "JOY_YAXIS_INV,JOY_AXIS2,JOY_AXIS2_INV,JOY_AXIS2_POS,JOY_AXIS2_NEG,JOY_ZAXIS,JOY_ZAXIS_INV,"
    "JOY_ZAXIS_POS,JOY_ZAXIS_NEG,JOY_AXIS3,JOY_AXIS3_INV,JOY_AXIS3_POS,JOY_AXIS3_NEG,JOY_RXAXIS,"
    "JOY_RXAXIS_INV,JOY_RXAXIS_POS,JOY_RXAXIS_NEG,JOY_AXIS4,JOY_AXIS4_INV,JOY_AXIS4_POS,"
    "JOY_AXIS4_NEG,JOY_RYAXIS,JOY_RYAXIS_INV,JOY_RYAXIS_POS,JOY_RYAXIS_NEG,JOY_AXIS5,"
    "JOY_AXIS5_INV,JOY_AXIS5_POS,JOY_AXIS5_NEG,JOY_RZAXIS,JOY_RZAXIS_INV,JOY_RZAXIS_POS,"
    "JOY_RZAXIS_NEG,JOY_AXIS6,JOY_AXIS6_INV,JOY_AXIS6_POS,JOY_AXIS6_NEG,JOY_SLIDER1,"
    "JOY_SLIDER1_INV,JOY_SLIDER1_POS,JOY_SLIDER1_NEG,JOY_AXIS7,JOY_AXIS7_INV,JOY_AXIS7_POS,"
    "JOY_AXIS7_NEG,JOY_SLIDER2,JOY_SLIDER2_INV,JOY_SLIDER2_POS,JOY_SLIDER2_NEG,JOY_AXIS8,"
    "JOY_AXIS8_INV,JOY_AXIS8_POS,JOY_AXIS8_NEG,JOY_POV1_UP,JOY_POV1_DOWN,JOY_POV1_LEFT,"
    "JOY_POV1_RIGHT,JOY_POV2_UP,JOY_POV2_DOWN,JOY_POV2_LEFT,JOY_POV2_RIGHT,JOY_POV3_UP,"
    "JOY_POV3_DOWN,JOY_POV3_LEFT,JOY_POV3_RIGHT,JOY_POV4_UP,JOY_POV4_DOWN,JOY_POV4_LEFT,"
    "JOY_POV4_RIGHT";

} // namespace

// Qt Test runs the private slots as tests and finds a data function by its name, so renaming a
// test means renaming its _data slot too.
class InputNamesTest : public QObject {
    Q_OBJECT
  private slots:
    // Groups are 0 basics, 1 gun, 2 race and 3 others; the player counts from 0, so "basics 2"
    // passes 1. The expected actions are one comma-joined string in display order.
    void rowsOfEveryGroupAndPlayer_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("player");
        QTest::addColumn<QString>("actions");
        QTest::newRow("basics 1")
            << 0 << 0
            << "Start1,Coin1,ServiceA,TestA,JoyDown,JoyLeft,JoyRight,JoyUp,Escape,Guard,Kick,"
               "Punch,Beat,Charge,Jump,Shift,LongPass,ShortPass,Shoot";
        // Beat, Charge, Jump and Shift have no counterpart for the second player, which leaves 15
        // rows against the first player's 19.
        QTest::newRow("basics 2")
            << 0 << 1
            << "Start2,Coin2,ServiceB,TestB,JoyDown2,JoyLeft2,JoyRight2,JoyUp2,Escape2,Guard2,"
               "Kick2,Punch2,LongPass2,ShortPass2,Shoot2";
        QTest::newRow("gun 1") << 1 << 0
                               << "GunDown,GunLeft,GunRight,GunUp,GunX,GunY,Offscreen,Trigger,AutoTrigger,"
                                  "Show Crosshairs";
        // Both players end with the same Show Crosshairs row, because it stands for one shared
        // setting.
        QTest::newRow("gun 2")
            << 1 << 1
            << "GunDown2,GunLeft2,GunRight2,GunUp2,GunX2,GunY2,Offscreen2,Trigger2,AutoTrigger2,"
               "Show Crosshairs";
        QTest::newRow("race 1")
            << 2 << 0
            << "Steering,SteeringLeft,SteeringRight,Brake,Accelerator,GearShift1,GearShift2,"
               "GearShift3,GearShift4,GearShiftN,GearShiftDown,GearShiftUp,VR1,VR2,VR3,VR4,"
               "ViewChange,HandBrake";
        // Without rows the joined text is empty, so the empty string here means an empty grid.
        QTest::newRow("race 2") << 2 << 1 << "";
        QTest::newRow("others 1")
            << 3 << 0
            << "TwinJoyCrouch,TwinJoyForward,TwinJoyJump,TwinJoyReverse,TwinJoyStrafeLeft,"
               "TwinJoyStrafeRight,TwinJoyTurnLeft,TwinJoyTurnRight,TwinJoyDown1,TwinJoyLeft1,"
               "TwinJoyRight1,TwinJoyUp1,TwinJoyShot1,TwinJoyTurbo1,AnalogJoyDown,AnalogJoyLeft,"
               "AnalogJoyRight,AnalogJoyUp,AnalogJoyX,AnalogJoyY,AnalogJoyTrigger,AnalogJoyEvent";
        QTest::newRow("others 2")
            << 3 << 1 << "TwinJoyDown2,TwinJoyLeft2,TwinJoyRight2,TwinJoyUp2,TwinJoyShot2,TwinJoyTurbo2";
        // A group number outside 0 to 3 must behave like group 3, so 7 gives the same list as
        // "others 2".
        QTest::newRow("any other group is others") << 7 << 1
                                                   << "TwinJoyDown2,TwinJoyLeft2,TwinJoyRight2,TwinJoyUp2,"
                                                      "TwinJoyShot2,TwinJoyTurbo2";
    }
    // Checks two things for a group and player: that a row points at the setting its text names,
    // and that the rows come in the expected order.
    void rowsOfEveryGroupAndPlayer()
    {
        QFETCH(int, group);
        QFETCH(int, player);
        QFETCH(QString, actions);
        const Loaded loaded;
        const AppState& state = loaded.state;
        const OptionsSession& session = loaded.session;
        const QVector<InputRow> rows = InputRows(state, session, group, player);
        QStringList shown;
        for (const InputRow& row : rows) {
            shown << row.Action;
            // The crosshairs text is not a setting name and needs its own index. The other actions
            // have lost their Input prefix, so it is put back for the lookup: Start1 is searched
            // as InputStart1.
            const int expectedIndex = row.Action == QStringLiteral("Show Crosshairs")
                                          ? kCrosshairs
                                          : FindSettingIndex(state, QStringLiteral("Input") + row.Action);
            QCOMPARE(row.Index, expectedIndex);
        }
        // Comparing the joined text catches a missing, extra or swapped row in one step.
        QCOMPARE(shown.join(QLatin1Char(',')), actions);
    }

    // Rows must be built from the session's working copy, not from the global section: the values
    // set here exist in the session alone.
    void rowCellsFollowTheWorkingValues()
    {
        Loaded loaded;
        AppState& state = loaded.state;
        OptionsSession& session = loaded.session;
        session.WorkingValues[setting::InputTrigger] = Quoted(QStringLiteral("KEY_A,NONE"));
        // Four names are given on purpose; the row has three cells, so KEY_Q must not show up.
        session.WorkingValues[setting::InputOffscreen] =
            Quoted(QStringLiteral("KEY_S,JOY1_BUTTON2,MOUSE_RIGHT_BUTTON,KEY_Q"));
        session.WorkingValues[kCrosshairs] = QStringLiteral("1");
        const QVector<InputRow> rows = InputRows(state, session, GroupGun, 0);
        // Counting from GunDown at 0, row 6 is Offscreen, 7 Trigger and 8 AutoTrigger. The literal
        // 124 also pins the setting's position in the table.
        QCOMPARE(rows[7].Index, 124);
        QCOMPARE(rows[7].Cells, (InputCells{QStringLiteral("KEY_A"), QString(), QString()}));
        QCOMPARE(rows[6].Cells, (InputCells{QStringLiteral("KEY_S"), QStringLiteral("JOY1_BUTTON2"),
                                            QStringLiteral("MOUSE_RIGHT_BUTTON")}));
        // AutoTrigger still has its default, a bare 0 without quotes, which goes into the first
        // cell as it is.
        QCOMPARE(rows[8].Cells, (InputCells{QStringLiteral("0"), QString(), QString()}));
        QCOMPARE(rows.last().Cells, (InputCells{QStringLiteral("1"), QString(), QString()}));
    }

    // Covers quoted lists, bare numbers and empty text. Whatever the input, the result has exactly
    // three cells, padded with empty ones.
    void splitCells_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("two names") << "\"KEY_1,JOY1_BUTTON9\"" << QStringList{"KEY_1", "JOY1_BUTTON9", ""};
        QTest::newRow("name and NONE") << "\"KEY_A,NONE\"" << QStringList{"KEY_A", "", ""};
        // NONE is recognised in lower case too.
        QTest::newRow("none in lower case") << "\"none\"" << QStringList{"", "", ""};
        QTest::newRow("four names show three")
            << "\"KEY_A,KEY_B,KEY_C,KEY_D\"" << QStringList{"KEY_A", "KEY_B", "KEY_C"};
        QTest::newRow("bare number") << "0" << QStringList{"0", "", ""};
        QTest::newRow("empty") << "" << QStringList{"", "", ""};
        // NONE empties its own cell without moving the later ones, so JOY1_UP stays in the third
        // cell.
        QTest::newRow("NONE in the middle")
            << "\"KEY_A,NONE,JOY1_UP\"" << QStringList{"KEY_A", "", "JOY1_UP"};
    }
    void splitCells()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, cells);
        const InputCells split = SplitInputCells(value);
        // Unpacks the cells into a list so that both sides have the type of the data column.
        QCOMPARE((QStringList{split[0], split[1], split[2]}), cells);
    }

    // Joining is not an exact inverse of splitting. Empty cells are left out, so a name after a
    // gap moves one cell to the left when the value is split again.
    void joinCells_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("value");
        QTest::newRow("three") << QStringList{"KEY_A", "JOY1_UP", "MOUSE_XAXIS"}
                               << "\"KEY_A,JOY1_UP,MOUSE_XAXIS\"";
        QTest::newRow("gap skipped") << QStringList{"", "KEY_B", ""} << "\"KEY_B\"";
        QTest::newRow("first and last") << QStringList{"KEY_A", "", "JOY2_DOWN"} << "\"KEY_A,JOY2_DOWN\"";
        // With nothing left to join, the value must be the quoted word NONE and not an empty pair
        // of quotes.
        QTest::newRow("all empty") << QStringList{"", "", ""} << "\"NONE\"";
    }
    void joinCells()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, value);
        QCOMPARE(JoinInputCells(InputCells{cells[0], cells[1], cells[2]}), value);
    }

    void actionTextDropsInputAnyCase()
    {
        QCOMPARE(ActionText(QStringLiteral("InputStart1")), QStringLiteral("Start1"));
        QCOMPARE(ActionText(QStringLiteral("INPUTGunX2")), QStringLiteral("GunX2"));
        // Both occurrences of Input go, not just the leading one, so a setting whose name repeats
        // the word would lose it twice.
        QCOMPARE(ActionText(QStringLiteral("InputInputX")), QStringLiteral("X"));
    }

    // An option is exactly the bare text 0 or 1. The quotes decide: "1" in quotes is a list of
    // names and not an option.
    void optionTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("option");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("name") << "KEY_1" << false;
        QTest::newRow("quoted") << "\"1\"" << false;
    }
    void optionTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, option);
        QCOMPARE(IsOptionText(text), option);
    }

    // Going to device names inserts a number after KEY and MOUSE, and the setting's player can
    // decide which number a mouse gets.
    void rawInputNamesDevices()
    {
        Loaded loaded;
        AppState& state = loaded.state;
        OptionsSession& session = loaded.session;
        session.WorkingValues[setting::InputGunX2] =
            Quoted(QStringLiteral("MOUSE_XAXIS,JOY2_XAXIS")); // InputGunX2, player 2
        // The prefix is matched in either case and written in capitals, while the rest of the name
        // keeps its case: key_a becomes KEY1_a.
        session.WorkingValues[setting::InputShortPass] = Quoted(QStringLiteral("key_a,mouse_left_button"));
        ToDeviceInputNames(state, session);
        QCOMPARE(session.WorkingValues[setting::InputOffscreen],
                 Quoted(QStringLiteral("KEY1_S,JOY1_BUTTON2,MOUSE1_RIGHT_BUTTON")));
        // The keyboard gets number 1 even for a second player's input. The 2 in KEY1_2 is the key,
        // not the device.
        QCOMPARE(session.WorkingValues[setting::InputStart2], Quoted(QStringLiteral("KEY1_2,JOY2_BUTTON9")));
        // The mouse follows the player instead: the same MOUSE_XAXIS becomes MOUSE1_XAXIS for
        // InputAnalogJoyX and MOUSE2_XAXIS here.
        QCOMPARE(session.WorkingValues[setting::InputGunX2],
                 Quoted(QStringLiteral("MOUSE2_XAXIS,JOY2_XAXIS")));
        QCOMPARE(session.WorkingValues[setting::InputShortPass],
                 Quoted(QStringLiteral("KEY1_a,MOUSE1_left_button")));
        // A joystick name without a number is left as it stands.
        QCOMPARE(session.WorkingValues[setting::InputAnalogJoyX],
                 Quoted(QStringLiteral("JOY_XAXIS,MOUSE1_XAXIS")));
        // Option values contain no device prefix and must come through the renaming unchanged.
        QCOMPARE(session.WorkingValues[setting::InputAutoTrigger], QStringLiteral("0"));
        QCOMPARE(session.WorkingValues[kCrosshairs], QStringLiteral("0"));
    }

    // Both directions must be repeatable, because the same input method can be applied again to
    // values already renamed. KEY1_S must not gain a second number.
    void renamingTwiceChangesNothing()
    {
        Loaded loaded;
        AppState& state = loaded.state;
        OptionsSession& session = loaded.session;
        ToDeviceInputNames(state, session);
        // A copy of the values, so the second call can be compared with the state after the first.
        const auto once = session.WorkingValues;
        ToDeviceInputNames(state, session);
        QCOMPARE(session.WorkingValues, once);
        ToGenericInputNames(session);
        const auto generic = session.WorkingValues;
        ToGenericInputNames(session);
        QCOMPARE(session.WorkingValues, generic);
    }

    // Default values survive a trip to device names and back.
    void genericNamesComeBack()
    {
        Loaded loaded;
        AppState& state = loaded.state;
        OptionsSession& session = loaded.session;
        const auto defaults = session.WorkingValues;
        ToDeviceInputNames(state, session);
        // Makes sure the first call changed something; otherwise two calls that do nothing would
        // pass the round trip.
        QVERIFY(session.WorkingValues != defaults);
        ToGenericInputNames(session);
        QCOMPARE(session.WorkingValues, defaults);

        // Going back drops the number of a key or mouse whatever it was and puts the prefix in
        // capitals, but joystick names keep theirs. KEY2_A and KEY1_A both end as KEY_A, so the
        // device cannot be recovered from the generic text.
        session.WorkingValues[setting::InputPunch] =
            Quoted(QStringLiteral("KEY2_A,Key1_B,MOUSE2_XAXIS,mouse1_up,JOY2_BUTTON1"));
        ToGenericInputNames(session);
        QCOMPARE(session.WorkingValues[setting::InputPunch],
                 Quoted(QStringLiteral("KEY_A,KEY_B,MOUSE_XAXIS,MOUSE_up,JOY2_BUTTON1")));
    }

    void renamingLeavesGeneralSettings()
    {
        Loaded loaded;
        AppState& state = loaded.state;
        OptionsSession& session = loaded.session;
        // The text starts like an input name on purpose: a renaming that ran over the general
        // settings too would alter it.
        session.WorkingValues[setting::WideScreen] = QStringLiteral("KEY_ is not an input here");
        ToDeviceInputNames(state, session);
        QCOMPARE(session.WorkingValues[setting::WideScreen], QStringLiteral("KEY_ is not an input here"));
    }

    // Row 0 is the keyboard, 1 the mouse and 2 the joystick. The device number is passed as text
    // and is empty where none applies.
    void chooserResult_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QString>("choice");
        QTest::newRow("keyboard") << 0 << "KEY_ESCAPE"
                                  << "" << false << "KEY_ESCAPE";
        QTest::newRow("mouse") << 1 << "MOUSE_WHEEL_UP"
                               << "" << false << "MOUSE_WHEEL_UP";
        QTest::newRow("raw keyboard 2") << 0 << "KEY_A"
                                        << "2" << true << "KEY2_A";
        QTest::newRow("raw mouse 1") << 1 << "MOUSE_LEFT_BUTTON"
                                     << "1" << true << "MOUSE1_LEFT_BUTTON";
        // A joystick name gets its device number even when raw is false, unlike keys and mice:
        // JOY_BUTTON3 with device 2 becomes JOY2_BUTTON3.
        QTest::newRow("joystick 2") << 2 << "JOY_BUTTON3"
                                    << "2" << false << "JOY2_BUTTON3";
        QTest::newRow("raw joystick 1") << 2 << "JOY_POV1_UP"
                                        << "1" << true << "JOY1_POV1_UP";
    }
    void chooserResult()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, device);
        QFETCH(bool, raw);
        QFETCH(QString, choice);
        QCOMPARE(InputChoiceFor(row, name, device, raw), choice);
    }

    // Compares the lists with the reference strings above. The counts are given separately, so a
    // slip in a reference string shows up as well.
    void nameListsInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("keyboard") << KeyboardInputNames() << QString::fromLatin1(kKeyboardNames) << 130;
        QTest::newRow("mouse") << MouseInputNames() << QString::fromLatin1(kMouseNames) << 40;
        QTest::newRow("joystick") << JoystickInputNames() << QString::fromLatin1(kJoystickNames) << 112;
    }
    void nameListsInTheirOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QFETCH(int, count);
        const QStringList wanted = expected.split(QLatin1Char(','));
        // The reference is counted first, to tell a mistake in it from one in the list under test.
        // The next check also keeps the loop's index within the list.
        QCOMPARE(wanted.size(), count);
        QCOMPARE(names.size(), count);
        for (int i = 0; i < count; ++i)
            QVERIFY2(names[i] == wanted[i],
                     qPrintable(QStringLiteral("%1: %2 instead of %3").arg(i).arg(names[i], wanted[i])));
    }

    // Spot checks at fixed positions, followed by rules that hold for the lists as a whole.
    void nameLists()
    {
        const QStringList keys = KeyboardInputNames();
        const QStringList mice = MouseInputNames();
        const QStringList joys = JoystickInputNames();
        QCOMPARE(keys.size(), 130);
        QCOMPARE(mice.size(), 40);
        QCOMPARE(joys.size(), 112);
        QCOMPARE(keys.first(), QStringLiteral("KEY_UP"));
        // Four arrows, ten digits and thirteen signs come before the letters, which puts KEY_A at
        // 27.
        QCOMPARE(keys[27], QStringLiteral("KEY_A"));
        QCOMPARE(keys.last(), QStringLiteral("KEY_F15"));
        QCOMPARE(mice.first(), QStringLiteral("MOUSE_XAXIS"));
        QCOMPARE(mice.last(), QStringLiteral("MOUSE_BUTTON5"));
        QCOMPARE(joys.first(), QStringLiteral("JOY_UP"));
        // Button 1 sits at position 4 and button 32 at 35, directly after the four directions.
        for (int b = 1; b <= 32; ++b)
            QCOMPARE(joys[3 + b], QStringLiteral("JOY_BUTTON%1").arg(b));
        QCOMPARE(joys[36], QStringLiteral("JOY_XAXIS"));
        QCOMPARE(joys.last(), QStringLiteral("JOY_POV4_RIGHT"));
        for (const QStringList& list : {keys, mice, joys}) {
            // A set drops duplicates, so equal sizes mean that no name occurs twice.
            QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), list.size());
            for (const QString& name : list)
                QVERIFY2(!name.isEmpty() && !name.contains(QLatin1Char(' ')), qPrintable(name));
        }
        // The prefix tells the device kind and is where a device number goes in, so a name without
        // it could not be renamed.
        for (const QString& name : keys)
            QVERIFY(name.startsWith(QStringLiteral("KEY_")));
        for (const QString& name : mice)
            QVERIFY(name.startsWith(QStringLiteral("MOUSE_")));
        for (const QString& name : joys)
            QVERIFY(name.startsWith(QStringLiteral("JOY_")));
    }

    // Follows one opening of the dialog through several changes of method. Untouched inputs must
    // get their loaded device numbers back, while edited ones are renamed from their new text.
    void methodChangesWithinOneOpening()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        // Device 2 is chosen because a plain renaming from generic names would give KEY1_HOME,
        // which shows whether the loaded text was really brought back.
        session.WorkingValues[setting::InputStart1] = QStringLiteral("\"KEY2_HOME,MOUSE2_BUTTON1\"");
        session.WorkingValues[setting::InputStart2] = QStringLiteral("\"KEY_2\"");
        InputOpening opening;
        // Begun while the session still holds the loaded text. After the switch to DirectInput the
        // session has KEY_HOME and can no longer tell which keyboard it was.
        BeginInputOpening(opening, session);
        ApplyInputMethod(state, session, opening, RawInputMethod);
        QCOMPARE(session.WorkingValues[setting::InputStart2], QStringLiteral("\"KEY1_2\""));
        ApplyInputMethod(state, session, opening, DirectInputMethod);
        QCOMPARE(session.WorkingValues[setting::InputStart1], QStringLiteral("\"KEY_HOME,MOUSE_BUTTON1\""));
        session.WorkingValues[setting::InputStart2] = QStringLiteral("\"KEY_3\""); // the user's edit
        ApplyInputMethod(state, session, opening, RawInputMethod);
        QCOMPARE(session.WorkingValues[setting::InputStart1], QStringLiteral("\"KEY2_HOME,MOUSE2_BUTTON1\""));
        // The edited KEY_3 is renamed to KEY1_3; the loaded KEY_2 must not return.
        QCOMPARE(session.WorkingValues[setting::InputStart2], QStringLiteral("\"KEY1_3\""));

        // Saved under the opening's method, an untouched input keeps its loaded text; under
        // another method every input takes that method's form.
        const auto saved = session.WorkingValues;
        SettleInputsForSave(state, session, opening, RawInputMethod);
        // Positions 30 and 31 are InputStart1 and InputStart2, the two inputs followed through
        // this test.
        QCOMPARE(session.WorkingValues[setting::InputStart1], saved[30]);
        QCOMPARE(session.WorkingValues[setting::InputStart2], saved[31]);
        // XInput uses generic names as DirectInput does, so the device numbers go again.
        ApplyInputMethod(state, session, opening, XInputMethod);
        SettleInputsForSave(state, session, opening, XInputMethod);
        QCOMPARE(session.WorkingValues[setting::InputStart1], QStringLiteral("\"KEY_HOME,MOUSE_BUTTON1\""));
        // An input the user changed is saved as given.
        InputOpening atDirect;
        // A second opening takes the session as it is now, as if the dialog had been opened anew.
        BeginInputOpening(atDirect, session);
        ApplyInputMethod(state, session, atDirect, DirectInputMethod);
        // Set after the method was applied, so that settling finds a text differing from what the
        // method had produced.
        session.WorkingValues[setting::InputJoyLeft] = QStringLiteral("\"KEY_Z\"");
        SettleInputsForSave(state, session, atDirect, DirectInputMethod);
        QCOMPARE(session.WorkingValues[setting::InputJoyLeft], QStringLiteral("\"KEY_Z\""));
    }
};

// Q_OBJECT in a source file needs its generated code in the same unit, hence the moc include at
// the very end, after the class is complete.
QVX_TEST_MAIN(InputNamesTest)
#include "test_input_names.moc"
