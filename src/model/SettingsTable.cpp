/*
 * Keeps the launcher's settings as sections over one fixed list of 128 entries. The built-in
 * records supply the entry names and kinds once, at construction, while a section stores values by
 * entry index alone. A name is therefore turned into an index first, and that index then works in
 * whichever section is chosen. Sections 0 and 1 exist from construction on, and game sections are
 * appended behind them. The default values are not copied into sections here, so a new section
 * reads as empty.
 */
#include "model/SettingsTable.h"

namespace qvx {

// The one empty entry that const reads return while a section's part is not made. It is shared by
// the sections and must stay const. Reading through a non-const section makes the part instead,
// after which General() is no longer nullptr although its values are still empty.
const SettingEntry SectionEntries::kUnset;

// Names and kinds are copied from the records once and stay the same for the table's life; Reset
// touches the sections alone.
SettingsTable::SettingsTable()
{
    const auto& records = BuiltInDefaults();
    for (int i = 0; i < kEntryCount; ++i) {
        m_names[i] = QString::fromLatin1(records[i].Name);
        m_kinds[i] = records[i].Kind;
    }
    // The first entry of a name wins, as a walk from index 0 would find it.
    for (int i = kEntryCount - 1; i >= 0; --i)
        m_nameIndex.insert(m_names[i].toLower(), i);
    // Going through m_nameIndex, which must be filled by now, makes both hashes agree: if two
    // names differed in letter case alone, either spelling would lead to the lower index.
    for (const QString& name : m_names)
        m_exactIndex.insert(name, m_nameIndex.value(name.toLower()));
    Reset();
}

// Drops the game sections and the values of sections 0 and 1, whose names become empty and whose
// InputMethod returns to 0. References into the old sections are dead afterwards.
void SettingsTable::Reset()
{
    m_sections.clear();
    m_sections.resize(2);
}

// The first append after construction gives index 2, and the last one that fits gives 255.
// Duplicate names are accepted, which is why there is a search from either end. The first reserve
// may move sections 0 and 1, so take references to them after it.
int SettingsTable::AppendSection(const QString& name)
{
    if (m_sections.size() >= kMaxSections)
        return -1;
    // Built in place in room kept for the largest table: no section is copied or moved.
    if (m_sections.capacity() < kMaxSections)
        m_sections.reserve(kMaxSections);
    m_sections.emplaceBack().Name = name;
    return m_sections.size() - 1;
}

// Walks down from the end, so of two sections with the same name at 3 and 7 it answers 7. Letter
// case counts, unlike in IndexOfName. With sections 0 and 1 alone the loop does not run.
int SettingsTable::FindLastGameSection(const QString& name) const
{
    for (int i = m_sections.size() - 1; i >= 2; --i)
        if (m_sections[i].Name == name)
            return i;
    return -1;
}

// Walks up from 2, so with the same name at 3 and 7 it answers 3.
int SettingsTable::FindFirstGameSection(const QString& name) const
{
    for (int i = 2; i < m_sections.size(); ++i)
        if (m_sections[i].Name == name)
            return i;
    return -1;
}

// "Vsync" is found at once as 29; "vsync" misses the exact hash and reaches 29 through its
// lower-case form. An unknown name gives -1, which must be checked before it is used as an index.
int SettingsTable::IndexOfName(const QString& name) const
{
    // Files spell names as the table does; only other spellings need the lower-case form.
    const auto exact = m_exactIndex.constFind(name);
    if (exact != m_exactIndex.cend())
        return exact.value();
    return m_nameIndex.value(name.toLower(), -1);
}

// A row's position is its entry index, so rows can't be reordered freely: the first 30 are the
// general settings and InputStart1 must stay at 30, where SectionEntries splits its two parts. A
// missing row would still compile and leave a null Name at the end. The quotes around most input
// values belong to the value.
const std::array<DefaultRecord, kEntryCount>& BuiltInDefaults()
{
    static const std::array<DefaultRecord, kEntryCount> kDefaults = {{
        {"XResolution", 3, "496"},
        {"YResolution", 3, "384"},
        {"Throttle", 3, "1"},
        {"ShowFrameRate", 3, "0"},
        {"FullScreen", 3, "0"},
        {"WideScreen", 3, "0"},
        {"FragmentShader", 3, ""},
        {"VertexShader", 3, ""},
        {"SoundVolume", 3, "100"},
        {"EmulateSound", 3, "1"},
        {"MusicVolume", 3, "100"},
        {"EmulateDSB", 3, "1"},
        {"FlipStereo", 3, "0"},
        {"Balance", 3, "0"},
        {"MultiThreaded", 3, "1"},
        {"PowerPCFrequency", 3, "50"},
        {"ForceFeedback", 3, "0"},
        {"DirectInputConstForceMax", 3, "0"},
        {"DirectInputFrictionMax", 3, "0"},
        {"DirectInputSelfCenterMax", 3, "0"},
        {"DirectInputVibrateMax", 3, "0"},
        {"XInputConstForceMax", 3, "0"},
        {"XInputVibrateMax", 3, "0"},
        {"XInputConstForceThreshold", 3, "0"},
        {"InputKeySensitivity", 3, "25"},
        {"InputKeyDecaySpeed", 3, "50"},
        {"InputMouseXDeadZone", 3, "0"},
        {"InputMouseYDeadZone", 3, "0"},
        {"Crosshairs", 3, "0"},
        {"Vsync", 3, "1"},
        {"InputStart1", 0, "\"KEY_1,JOY1_BUTTON9\""},
        {"InputStart2", 1, "\"KEY_2,JOY2_BUTTON9\""},
        {"InputCoin1", 0, "\"KEY_3,JOY1_BUTTON10\""},
        {"InputCoin2", 1, "\"KEY_4,JOY2_BUTTON10\""},
        {"InputServiceA", 0, "\"KEY_5\""},
        {"InputServiceB", 1, "\"KEY_7\""},
        {"InputTestA", 0, "\"KEY_6\""},
        {"InputTestB", 1, "\"KEY_8\""},
        {"InputJoyDown", 0, "\"KEY_DOWN,JOY1_DOWN\""},
        {"InputJoyDown2", 1, "\"JOY2_DOWN\""},
        {"InputJoyLeft", 0, "\"KEY_LEFT,JOY1_LEFT\""},
        {"InputJoyLeft2", 1, "\"JOY2_LEFT\""},
        {"InputJoyRight", 0, "\"KEY_RIGHT,JOY1_RIGHT\""},
        {"InputJoyRight2", 1, "\"JOY2_RIGHT\""},
        {"InputJoyUp", 0, "\"KEY_UP,JOY1_UP\""},
        {"InputJoyUp2", 1, "\"JOY2_UP\""},
        {"InputEscape", 0, "\"KEY_F,JOY1_BUTTON4\""},
        {"InputEscape2", 1, "\"JOY2_BUTTON4\""},
        {"InputGuard", 0, "\"KEY_D,JOY1_BUTTON3\""},
        {"InputGuard2", 1, "\"JOY2_BUTTON3\""},
        {"InputKick", 0, "\"KEY_S,JOY1_BUTTON2\""},
        {"InputKick2", 1, "\"JOY2_BUTTON2\""},
        {"InputPunch", 0, "\"KEY_A,JOY1_BUTTON1\""},
        {"InputPunch2", 1, "\"JOY2_BUTTON1\""},
        {"InputBeat", 0, "\"KEY_S,JOY1_BUTTON2\""},
        {"InputCharge", 0, "\"KEY_D,JOY1_BUTTON3\""},
        {"InputJump", 0, "\"KEY_F,JOY1_BUTTON4\""},
        {"InputShift", 0, "\"KEY_A,JOY1_BUTTON1\""},
        {"InputLongPass", 0, "\"KEY_S,JOY1_BUTTON2\""},
        {"InputLongPass2", 1, "\"JOY2_BUTTON2\""},
        {"InputShortPass", 0, "\"KEY_A,JOY1_BUTTON1\""},
        {"InputShortPass2", 1, "\"JOY2_BUTTON1\""},
        {"InputShoot", 0, "\"KEY_D,JOY1_BUTTON3\""},
        {"InputShoot2", 1, "\"JOY2_BUTTON3\""},
        {"InputSteering", 0, "\"JOY1_XAXIS\""},
        {"InputSteeringLeft", 0, "\"KEY_LEFT\""},
        {"InputSteeringRight", 0, "\"KEY_RIGHT\""},
        {"InputBrake", 0, "\"KEY_DOWN,JOY1_DOWN\""},
        {"InputAccelerator", 0, "\"KEY_UP,JOY1_UP\""},
        {"InputGearShift1", 0, "\"KEY_Q,JOY1_BUTTON5\""},
        {"InputGearShift2", 0, "\"KEY_W,JOY1_BUTTON6\""},
        {"InputGearShift3", 0, "\"KEY_E,JOY1_BUTTON7\""},
        {"InputGearShift4", 0, "\"KEY_R,JOY1_BUTTON8\""},
        {"InputGearShiftN", 0, "\"KEY_T\""},
        {"InputGearShiftDown", 0, "\"NONE\""},
        {"InputGearShiftUp", 0, "\"NONE\""},
        {"InputVR1", 0, "\"KEY_A,JOY1_BUTTON1\""},
        {"InputVR2", 0, "\"KEY_S,JOY1_BUTTON2\""},
        {"InputVR3", 0, "\"KEY_D,JOY1_BUTTON3\""},
        {"InputVR4", 0, "\"KEY_F,JOY1_BUTTON4\""},
        {"InputViewChange", 0, "\"KEY_A,JOY1_BUTTON1\""},
        {"InputHandBrake", 0, "\"KEY_S,JOY1_BUTTON2\""},
        {"InputTwinJoyCrouch", 0, "\"KEY_R,JOY1_BUTTON2\""},
        {"InputTwinJoyForward", 0, "\"KEY_UP,JOY1_YAXIS_NEG\""},
        {"InputTwinJoyJump", 0, "\"KEY_E,JOY1_BUTTON1\""},
        {"InputTwinJoyReverse", 0, "\"KEY_DOWN,JOY1_YAXIS_POS\""},
        {"InputTwinJoyStrafeLeft", 0, "\"KEY_LEFT,JOY1_XAXIS_NEG\""},
        {"InputTwinJoyStrafeRight", 0, "\"KEY_RIGHT,JOY1_XAXIS_POS\""},
        {"InputTwinJoyTurnLeft", 0, "\"KEY_Q,JOY1_RXAXIS_NEG\""},
        {"InputTwinJoyTurnRight", 0, "\"KEY_W,JOY1_RXAXIS_POS\""},
        {"InputTwinJoyDown1", 0, "\"NONE\""},
        {"InputTwinJoyDown2", 1, "\"NONE\""},
        {"InputTwinJoyLeft1", 0, "\"NONE\""},
        {"InputTwinJoyLeft2", 1, "\"NONE\""},
        {"InputTwinJoyRight1", 0, "\"NONE\""},
        {"InputTwinJoyRight2", 1, "\"NONE\""},
        {"InputTwinJoyUp1", 0, "\"NONE\""},
        {"InputTwinJoyUp2", 1, "\"NONE\""},
        {"InputTwinJoyShot1", 0, "\"KEY_A,JOY1_BUTTON5\""},
        {"InputTwinJoyShot2", 1, "\"KEY_S,JOY1_BUTTON6\""},
        {"InputTwinJoyTurbo1", 0, "\"KEY_Z,JOY1_BUTTON7\""},
        {"InputTwinJoyTurbo2", 1, "\"KEY_X,JOY1_BUTTON8\""},
        {"InputAnalogJoyDown", 0, "\"KEY_DOWN\""},
        {"InputAnalogJoyLeft", 0, "\"KEY_LEFT\""},
        {"InputAnalogJoyRight", 0, "\"KEY_RIGHT\""},
        {"InputAnalogJoyUp", 0, "\"KEY_UP\""},
        {"InputAnalogJoyX", 0, "\"JOY_XAXIS,MOUSE_XAXIS\""},
        {"InputAnalogJoyY", 0, "\"JOY_YAXIS,MOUSE_YAXIS\""},
        {"InputAnalogJoyTrigger", 0, "\"KEY_A,JOY_BUTTON1,MOUSE_LEFT_BUTTON\""},
        {"InputAnalogJoyEvent", 0, "\"KEY_S,JOY_BUTTON2,MOUSE_RIGHT_BUTTON\""},
        {"InputGunDown", 0, "\"KEY_DOWN\""},
        {"InputGunDown2", 1, "\"NONE\""},
        {"InputGunLeft", 0, "\"KEY_LEFT\""},
        {"InputGunLeft2", 1, "\"NONE\""},
        {"InputGunRight", 0, "\"KEY_RIGHT\""},
        {"InputGunRight2", 1, "\"NONE\""},
        {"InputGunUp", 0, "\"KEY_UP\""},
        {"InputGunUp2", 1, "\"NONE\""},
        {"InputGunX", 0, "\"MOUSE_XAXIS,JOY1_XAXIS\""},
        {"InputGunX2", 1, "\"JOY2_XAXIS\""},
        {"InputGunY", 0, "\"MOUSE_YAXIS,JOY1_YAXIS\""},
        {"InputGunY2", 1, "\"JOY2_YAXIS\""},
        {"InputOffscreen", 0, "\"KEY_S,JOY1_BUTTON2,MOUSE_RIGHT_BUTTON\""},
        {"InputOffscreen2", 1, "\"JOY2_BUTTON2\""},
        {"InputTrigger", 0, "\"KEY_A,JOY1_BUTTON1,MOUSE_LEFT_BUTTON\""},
        {"InputTrigger2", 1, "\"JOY2_BUTTON1\""},
        {"InputAutoTrigger", 0, "0"},
        {"InputAutoTrigger2", 1, "0"},
    }};
    return kDefaults;
}

} // namespace qvx
