#pragma once

#include "model/OptionsSession.h"

#include <QString>
#include <QStringList>

namespace qvx {

// The version that brought multi-threading, wide screen, balance and vertical sync.
inline constexpr const char* kFeatureVersion = "0.3a";

// True when version sorts before "0.3a" by plain character codes (a prefix sorts first).
bool VersionBeforeFeatureGate(const QString& version);

// The text under the balance slider: "+25% to Rear", "Centered", "+25% to Front".
QString BalanceText(int position, quint8 language);

// "496x384" for one resolution-table entry.
QString ResolutionText(const Resolution& resolution);

// A stored value read as a whole number: optional sign and digits, blanks around allowed.
bool ParseWholeNumber(const QString& text, int& number);

// The shader value as the folder page lists it: every double quote removed.
QString ShaderListText(const QString& value);

// Slots 1..3 emptied, then filled from the list items in order (folderSlots 0 and 4 untouched).
void StoreFolderList(FolderSlots& folderSlots, const QStringList& items);

// Brings PendingValues[i] to the target's effective value and WorkingValues[i] to the inherited
// one, so a later Save changes nothing for entry i unless the dialog sets PendingValues[i] anew.
void SyncPendingWithTarget(const AppState& state, OptionsSession& session, int first, int last);

// Save's storing steps for the collected PendingValues: finds or appends the target section,
// sets its input method (when inputMethod is 0..2), compares entries 0..29 and stores the global
// inputs. Answers the target section index, or -1 when a new game section does not fit.
int StorePendingValues(AppState& state, const OptionsSession& session, int inputMethod);

// Revert: removes the first game section named romName (the last section takes its slot).
// Answers whether a section was removed.
bool RemoveGameSection(SettingsTable& table, const QString& romName);

} // namespace qvx
