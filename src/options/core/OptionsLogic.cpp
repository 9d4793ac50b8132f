/*
 * Holds the options dialog's rules that need no widgets: turning values into text and back, and
 * writing a Save or Revert into the settings table. Saving compares the session's pending values
 * with its working values and stores the differences in the target's section, while inputs go to
 * the global section whatever the target is.
 */
#include "options/core/OptionsLogic.h"

#include "settings/core/SettingsOps.h"
#include "text/core/MessageCatalog.h"

namespace qvx {

bool VersionBeforeFeatureGate(const QString& version)
{
    // QString compares UTF-16 code units one by one; a prefix sorts before the longer text.
    return QString::compare(version, QLatin1String(kFeatureVersion), Qt::CaseSensitive) < 0;
}

QString BalanceText(int position, quint8 language)
{
    if (position < 0)
        return QLatin1Char('+') + QString::number(-position) + LocalText(language, msg::PercentToRear);
    if (position > 0)
        return QLatin1Char('+') + QString::number(position) + LocalText(language, msg::PercentToFront);
    return LocalText(language, msg::BalanceCentered);
}

QString ResolutionText(const Resolution& resolution)
{
    return QString::number(resolution.Width) + QLatin1Char('x') + QString::number(resolution.Height);
}

// Leaves number untouched when the text is refused by the character check, as for "" or a lone
// "-". " +12 " gives 12; digits too large for an int pass the loop, but toInt then reports
// failure.
bool ParseWholeNumber(const QString& text, int& number)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (int i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && trimmed.size() > 1;
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    bool ok = false;
    number = trimmed.toInt(&ok);
    return ok;
}

QString ShaderListText(const QString& value)
{
    QString text = value;
    text.remove(QLatin1Char('"'));
    return text;
}

void StoreFolderList(FolderSlots& folderSlots, const QStringList& items)
{
    // Emptying first keeps old folders from surviving a shorter list: two items fill slots 1 and 2
    // and leave 3 empty. Items beyond the last listed slot are dropped.
    for (int i = kFirstUserSlot; i <= kLastListedSlot; ++i)
        folderSlots[i].clear();
    for (int j = 0; j < items.size() && kFirstUserSlot + j <= kLastListedSlot; ++j)
        folderSlots[kFirstUserSlot + j] = items.at(j);
}

void SyncPendingWithTarget(const AppState& state, OptionsSession& session, int first, int last)
{
    for (int i = first; i <= last; ++i)
        session.PendingValues[i] = GetEffectiveValue(state, session, static_cast<quint8>(i));
}

int StorePendingValues(AppState& state, const OptionsSession& session, int inputMethod)
{
    SettingsTable& table = state.Settings;
    const bool global = session.Target == kGlobalTarget;
    int target = 1;
    if (!global) {
        const QString& rom = state.GameList[session.Target].RomName;
        target = table.FindLastGameSection(rom);
        if (target < 0)
            target = table.AppendSection(rom);
        // Returns before anything is written, so a failed append leaves the existing entries as
        // they were.
        if (target < 0)
            return -1;
    }
    SettingsSection& section = table[target];
    if (inputMethod >= 0 && inputMethod <= 2)
        section.InputMethod = static_cast<quint8>(inputMethod);

    // A pending value that differs from the working one is stored. An equal one is cleared in a
    // game section, but leaves the global entry as it stands. Crosshairs are skipped here because
    // they are kept only in the global section, from WorkingValues.
    for (int i = 0; i < kGeneralCount; ++i) {
        if (i == kCrosshairs)
            continue;
        if (session.PendingValues[i] != session.WorkingValues[i])
            section.Entries[i].Value = session.PendingValues[i];
        else if (!global)
            section.Entries[i].Value.clear();
    }
    if (global)
        section.Entries[kCrosshairs].Value = session.WorkingValues[kCrosshairs];
    else
        section.Entries[kCrosshairs].Value.clear();

    for (int i = kFirstInput; i < kEntryCount; ++i)
        table[1].Entries[i].Value = session.WorkingValues[i];
    return target;
}

bool RemoveGameSection(SettingsTable& table, const QString& romName)
{
    if (table.lastIndex() < 2)
        return false;
    const int found = table.FindFirstGameSection(romName);
    if (found < 0)
        return false;
    // The order of sections is not kept: with last index 5 and a match at 3, section 5 is copied
    // over 3 and then dropped from the end. Indexes held from before the call may now point
    // elsewhere.
    if (found != table.lastIndex())
        table[found] = table.last();
    table.RemoveLast();
    return true;
}

} // namespace qvx
