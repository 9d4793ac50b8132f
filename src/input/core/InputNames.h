#pragma once

#include "model/OptionsSession.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace qvx {

// The input systems of cmbInputType, as stored in a section's InputMethod byte.
enum InputMethodKind : quint8 { DirectInputMethod = 0, XInputMethod = 1, RawInputMethod = 2 };

// The game types of optTypeInputs.
enum InputGroup : int { GroupBasics = 0, GroupGun = 1, GroupRace = 2, GroupOthers = 3 };

// The fixed name lists of the input chooser, names separated by ",".
extern const char* const kKeyboardNameList; // 130 names
extern const char* const kMouseNameList;    // 40 names
extern const char* const kJoystickNameList; // 112 names
QStringList KeyboardInputNames();
QStringList MouseInputNames();
QStringList JoystickInputNames();

// One value in Raw Input form: KEY_ -> KEY1_, MOUSE_ -> MOUSE<kind + 1>_ (letter case ignored).
QString ToDeviceNames(const QString& value, quint8 kind);
// One value back in generic form: KEY1_, KEY2_, MOUSE1_, MOUSE2_ -> KEY_, MOUSE_.
QString ToGenericNames(const QString& value);
// The same over WorkingValues 30..127, the player taken from the Default section's Kind.
void ToDeviceInputNames(const AppState& state, OptionsSession& session);
void ToGenericInputNames(OptionsSession& session);

// The input names of one opening of the options dialog: as loaded and as last given, so that a
// change of input method and back brings the names back as they were (device numbers included),
// and Save keeps an input nobody changed as it was.
struct InputOpening {
    std::array<QString, kEntryCount> Loaded; // entries 30..127 as the opening found them
    std::array<QString, kEntryCount> Given;  // the same, or what the user last gave
    int Form = -2;                           // the method whose form WorkingValues hold; -2 as loaded
    int OpenMethod = -1;                     // the first method selected in this opening
};
// Starts an opening from WorkingValues 30..127, which hold the loaded values.
void BeginInputOpening(InputOpening& opening, const OptionsSession& session);
// The input method change of the input page: WorkingValues 30..127 take the form of method; a
// value the user has not changed since is rebuilt from the names it had, not from its last form.
void ApplyInputMethod(const AppState& state, OptionsSession& session, InputOpening& opening, int method);
// After an edit that replaces many values at once (restore defaults): they count as given.
void RebaseInputOpening(InputOpening& opening, const OptionsSession& session);
// Before Save with method selected: an input the user did not change, under the method the opening
// started with, goes back to its loaded text.
void SettleInputsForSave(const AppState& state, OptionsSession& session, const InputOpening& opening,
                         int method);

// First and last setting index of a group; any other group number counts as OTHERS.
struct IndexRange {
    int First;
    int Last;
};
IndexRange GroupRange(int group);

using InputCells = std::array<QString, 3>;

// One row of the input grid.
struct InputRow {
    int Index = 0;  // setting index (30..127), or 28 for the Show Crosshairs row
    QString Action; // column 0
    InputCells Cells;
};

// The action text of a setting name: every "Input" removed, letter case ignored.
QString ActionText(const QString& name);
// Columns 1..3 of a value: quotes and every NONE removed, split at ",", the first three parts.
InputCells SplitInputCells(const QString& value);
// A row's value from its three cells: the non-empty ones joined with "," in quotes, or "NONE" in quotes.
QString JoinInputCells(const InputCells& cells);
// A cell holding a number marks an option row (Show Crosshairs, AutoTrigger).
bool IsOptionText(const QString& text);

// The rows of the grid for a group and a player, from WorkingValues.
QVector<InputRow> InputRows(const AppState& state, const OptionsSession& session, int group, int player);

// The chooser's rows.
enum ChooserRow : int { ChooserKeyboard = 0, ChooserMouse = 1, ChooserJoystick = 2 };
// The name the chooser answers for a picked name of a row and a device number.
QString InputChoiceFor(int row, const QString& name, const QString& device, bool rawInput);

} // namespace qvx
