// Configuration file reader: any file reads without harm, and what the writer makes of it reads
// back to the same values in force, sections, folders, play log and preferences.
#include "FuzzSupport.h"

#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"

using namespace qvx;

namespace {

// Sections 0 and 1 are left out, as a fresh state already has them. Order counts: the same names
// in another order compare as different.
QStringList SectionNames(const AppState& state)
{
    QStringList names;
    for (int s = 2; s < state.Settings.count(); ++s)
        names << state.Settings[s].Name;
    return names;
}

// The folder list as the writer takes it: slots 1 to 3 while they are not empty.
QStringList WrittenFolders(const FolderSlots& folderSlots)
{
    QStringList folders;
    // An empty slot ends the list: with slots 1 and 3 filled and 2 empty, only slot 1 is compared.
    for (int k = 1; k <= 3 && !folderSlots[k].isEmpty(); ++k)
        folders << folderSlots[k];
    return folders;
}

QStringList WrittenPlayLog(const AppState& state)
{
    QStringList records;
    for (const PlayLogEntry& e : state.PlayLog) {
        // The first entry without a game ends the log, so anything stored after it takes no part
        // in the comparison.
        if (e.Game.isEmpty())
            break;
        records << e.Game + QLatin1Char('|') + e.Count + QLatin1Char('|') + e.Seconds;
    }
    return records;
}

// An unset choice means there is nothing to compare; one that is set must agree with what the same
// parse stored in the state.
void CheckStartupChoices(const StartupChoices& choices, const AppState& state)
{
    if (choices.gameListPref)
        FUZZ_CHECK(*choices.gameListPref == state.GameListPref,
                   QStringLiteral("list filter %1").arg(*choices.gameListPref));
}

} // namespace

// Goes from input to first, to written, to second, to rewritten. The input itself is never
// compared with written, only the two states and the two written texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::TextFileLines(data, size);

    AppState first = fuzz::FreshState();
    // The state is passed by reference, so the check sees it as the parse left it, whichever
    // argument is evaluated first.
    CheckStartupChoices(ParseConfigText(first, text).startup, first);
    FUZZ_CHECK(first.Settings.count() <= kMaxSections, QString::number(first.Settings.count()));
    FUZZ_CHECK(first.GameListPref == 0 || first.GameListPref == 1, QString::number(first.GameListPref));

    const QString written = BuildConfigText(first);
    if (written.isEmpty())
        return 0; // the writer refuses this table (more sections than it can count)

    // Starts from defaults again, so whatever second holds beyond them came from the written text
    // alone.
    AppState second = fuzz::FreshState();
    const ConfigParseOutcome again = ParseConfigText(second, written);
    FUZZ_CHECK(again.markerFound, written);
    FUZZ_CHECK(!again.failed, written);
    const QString rewritten = BuildConfigText(second);
    FUZZ_CHECK(rewritten == written, fuzz::FirstDifference(written, rewritten));

    // Equal texts are not enough: a value the writer left out would be missing from both. The
    // states are therefore compared directly as well.
    FUZZ_CHECK(SectionNames(first) == SectionNames(second), SectionNames(first).join(QLatin1Char('|')) +
                                                                QStringLiteral(" / ") +
                                                                SectionNames(second).join(QLatin1Char('|')));
    FUZZ_CHECK(WrittenFolders(first.RomPaths) == WrittenFolders(second.RomPaths), written);
    FUZZ_CHECK(WrittenFolders(first.SnapPaths) == WrittenFolders(second.SnapPaths), written);
    FUZZ_CHECK(WrittenFolders(first.IconPaths) == WrittenFolders(second.IconPaths), written);
    FUZZ_CHECK(WrittenPlayLog(first) == WrittenPlayLog(second), written);
    FUZZ_CHECK(first.GameListPref == second.GameListPref, written);
    FUZZ_CHECK(first.Language == second.Language, written);
    FUZZ_CHECK(first.Settings[1].InputMethod == second.Settings[1].InputMethod, written);

    // Values in force: globally for every entry, per game for 0..27 and 29.
    OptionsSession firstSession, secondSession;
    // Both sessions are still as constructed here; a game is targeted only in the later loop.
    for (int i = 0; i < kEntryCount; ++i) {
        const QString a = GetEffectiveValue(first, firstSession, quint8(i));
        const QString b = GetEffectiveValue(second, secondSession, quint8(i));
        FUZZ_CHECK(a == b, QStringLiteral("global entry %1: '%2' became '%3'").arg(i).arg(a, b));
    }
    // One list serves both states, as their section names were just found equal. A game named
    // after each section lets the lookup reach that section's values.
    const QStringList names = SectionNames(first);
    for (const QString& name : names) {
        // Stopping at kMaxGames keeps the list within the program's limit; sections beyond it get
        // no per-game comparison.
        if (first.GameList.size() >= kMaxGames)
            break;
        first.GameList.append(GameEntry{QStringLiteral("Title"), name});
        second.GameList.append(GameEntry{QStringLiteral("Title"), name});
    }
    for (int g = 0; g < first.GameList.size(); ++g) {
        // Both lists received the same games in the same order, so one index means the same game
        // in each state.
        firstSession.Target = secondSession.Target = quint8(g);
        for (int i = 0; i < kGeneralCount; ++i) {
            // Entry 28 is skipped per game only; the global loop above has already compared it.
            if (i == kCrosshairs)
                continue;
            const QString a = GetEffectiveValue(first, firstSession, quint8(i));
            const QString b = GetEffectiveValue(second, secondSession, quint8(i));
            FUZZ_CHECK(a == b, QStringLiteral("game %1 entry %2: '%3' became '%4'").arg(g).arg(i).arg(a, b));
        }
    }
    return 0;
}
