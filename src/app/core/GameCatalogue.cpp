#include "app/core/GameCatalogue.h"

#include "launch/core/GameClock.h"
#include "platform/core/Emulator.h"
#include "platform/core/TextCodec.h"
#include "text/core/MessageCatalog.h"

#include <QFile>
#include <QTextBoundaryFinder>
#include <system_error>
#include <thread>
#include <vector>

namespace qvx {

namespace {

const QString kBanner = QStringLiteral("Quorvantix: A Retro 3D-Era Arcade Emulator (Version ");
const QString kDivider = QStringLiteral("-------         -----");
constexpr int kRomColumns = 14; // characters 1..14 hold the ROM set name; 14.. the title

bool HasLineEnd(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The title without surrounding blanks, cut to kMaxTitleLength characters at a character boundary.
QString BoundedTitle(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    text = text.mid(start);
    if (text.size() > kMaxTitleLength) {
        // A little context after the cut is enough to tell whether it splits a character.
        const QString head = text.left(kMaxTitleLength + 32).toString();
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, head);
        boundaries.setPosition(int(kMaxTitleLength));
        const qsizetype cut =
            boundaries.isAtBoundary() ? kMaxTitleLength : qMax(0, boundaries.toPreviousBoundary());
        text = text.left(cut);
    }
    return TrimSpaces(text.toString());
}

} // namespace

QString ShellExecuteCapture(const QString& program, const QStringList& arguments,
                            const QString& workingFolder, int timeLimitMs)
{
    return DecodeTextByLine(
        CaptureOutput(program, arguments, workingFolder, timeLimitMs, kMaxCatalogueBytes).bytes);
}

CatalogueLine ParseCatalogueLine(AppState& state, const QString& line)
{
    if (line.isEmpty())
        return CatalogueLine::Ignored;
    if (line.contains(kBanner, Qt::CaseInsensitive)) {
        // The version runs from character 53 to before the closing parenthesis.
        const qsizetype start = kBanner.size();
        state.EmulatorVersion =
            line.size() > start + 1 ? line.mid(start, line.size() - start - 1) : QString();
        return CatalogueLine::Banner;
    }
    if (line.contains(kDivider, Qt::CaseInsensitive)) {
        state.GameTableStarted = true;
        return CatalogueLine::Divider;
    }
    if (!state.GameTableStarted || state.GameList.size() >= kMaxGames)
        return CatalogueLine::Ignored;
    GameEntry entry;
    entry.RomName = TrimSpaces(line.left(kRomColumns));
    entry.Title = BoundedTitle(QStringView(line).mid(kRomColumns - 1));
    state.GameList.append(entry);
    return CatalogueLine::Game;
}

CatalogueParse ParseCatalogueText(AppState& state, const QString& text)
{
    CatalogueParse result;
    // A single line without any line end is no catalogue; the line ends of this platform count too.
    result.usable = HasLineEnd(text);
    if (!result.usable)
        return result;
    // Line by line, without a list of all lines: the output may be tens of megabytes.
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        if (ParseCatalogueLine(state, TrimSpaces(text.mid(start, end - start))) == CatalogueLine::Banner)
            result.bannerSeen = true;
        if (end + 1 < n && text[end] == QLatin1Char('\r') && text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return result;
}

CatalogueParse ParseCatalogueOutput(AppState& state, const QByteArray& bytes)
{
    return ParseCatalogueText(state, DecodeTextByLine(bytes));
}

CatalogueResult RunGameCatalogue(AppState& state, int timeLimitMs)
{
    return ReadGameCatalogue(state, RunCatalogueProgram(state.ProgramFolder, timeLimitMs));
}

CatalogueRun RunCatalogueProgram(const QString& programFolder, int timeLimitMs)
{
    CatalogueRun run;
    const QString emulator = FindEmulator(programFolder);
    run.emulatorFound = !emulator.isEmpty();
    if (run.emulatorFound)
        run.output = CaptureOutput(emulator, {QStringLiteral("-print-games")}, programFolder, timeLimitMs,
                                   kMaxCatalogueBytes);
    return run;
}

CatalogueResult ReadGameCatalogue(AppState& state, const CatalogueRun& run)
{
    CatalogueResult result;
    if (!run.emulatorFound) {
        result.outcome = CatalogueOutcome::EmulatorMissing;
        return result;
    }
    if (run.output.timedOut) {
        result.outcome = CatalogueOutcome::NoAnswer;
        return result;
    }
    const CatalogueParse parse = ParseCatalogueOutput(state, run.output.bytes);
    if (!parse.usable) {
        result.outcome = CatalogueOutcome::UnusableOutput;
        return result;
    }
    result.bannerSeen = parse.bannerSeen;
    const QString log = FindFileNoCase(state.Path(QStringLiteral("error.log")));
    if (!log.isEmpty())
        QFile::remove(log);
    return result;
}

QString FindGameFile(const FolderSlots& folderSlots, const QString& romName, const QString& extension,
                     FolderListingCache& cache)
{
    for (int j = 0; j < kSearchedSlots; ++j) {
        if (folderSlots[j].isEmpty())
            return {};
        QString path = folderSlots[j] + QLatin1Char('/') + romName + extension;
        // FileExists and then FindFileNoCase would look the name up twice; this is both at once.
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
        QString found = FindFileNoCase(path, &cache);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QStringList SlotFolders(const FolderSlots& folderSlots, const QString& extension)
{
    QStringList folders;
    for (int j = 0; j < kSearchedSlots && !folderSlots[j].isEmpty(); ++j) {
        // The folder whose listing FileExists reads for a plain name in this slot.
        QString path = folderSlots[j] + QStringLiteral("/x") + extension;
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
        QString folder, name;
        SplitPath(path, folder, name);
        folders << folder;
    }
    return folders;
}

void ReadRomFolders(const FolderSlots& romPaths, FolderListingCache& cache)
{
    cache.prefetch(SlotFolders(romPaths, kRomSuffix));
}

namespace {

// Below this a folder's pass takes less than starting a thread for it.
constexpr std::size_t kEntriesWorthAThread = 4096;

// One search per ROM folder slot in use, each folder's part of the archive paths worked out once.
std::vector<FilesInFolder> RomFolderSearches(const FolderSlots& romFolders, FolderListingCache& cache)
{
    std::vector<FilesInFolder> folders;
    for (int j = 0; j < kSearchedSlots && !romFolders[j].isEmpty(); ++j)
        folders.emplace_back(romFolders[j], cache);
    return folders;
}

// What each folder is asked for: every game's archive. RomArchivePath(folder, game.RomName) is the
// folder, a separator and the archive.
std::vector<FilesInFolder::Query> AskForArchives(const AppState& state, std::vector<FilesInFolder>& folders)
{
    QStringList archives;
    archives.reserve(state.GameList.size());
    for (const GameEntry& game : state.GameList)
        archives << game.RomName + kRomSuffix;
    std::vector<FilesInFolder::Query> queries;
    for (FilesInFolder& folder : folders)
        queries.push_back(folder.ask(archives));
    return queries;
}

// The first folder holding a game's archive is its folder.
void TakeFirstFolders(AppState& state, const std::vector<FilesInFolder::Query>& queries)
{
    for (qsizetype g = 0; g < state.GameList.size(); ++g) {
        GameEntry& game = state.GameList[g];
        game.Available = false;
        game.FolderIndex = 0;
        for (std::size_t j = 0; j < queries.size(); ++j) {
            if (queries[j].found[std::size_t(g)]) {
                game.Available = true;
                game.FolderIndex = static_cast<quint8>(j);
                break;
            }
        }
    }
}

} // namespace

void ScanRomFolders(AppState& state)
{
    // One listing per folder for the whole scan, whatever the number of games, holding the
    // archives' names only and dropped after it.
    FolderListingCache cache(kRomSuffix);
    const FolderSlots romFolders = state.Folders(state.RomPaths);
    std::vector<FilesInFolder> folders = RomFolderSearches(romFolders, cache);
    std::vector<FilesInFolder::Query> queries = AskForArchives(state, folders);
    // Each folder's archives are looked up on the thread that read it, while the others are read.
    std::vector<char> answered(queries.size(), 0);
    cache.prefetch(SlotFolders(romFolders, kRomSuffix), [&](const QString& folder, const FolderListing& listing) {
        for (std::size_t j = 0; j < folders.size(); ++j) {
            if (folders[j].parent() == folder) {
                queries[j].answer(listing);
                answered[j] = 1;
            }
        }
    });
    // A folder whose listing came otherwise (read before, by a name with a separator) is asked here.
    for (std::size_t j = 0; j < queries.size(); ++j)
        if (!answered[j] && !queries[j].plain.isEmpty())
            queries[j].answer(cache.unindexed(folders[j].parent()));
    TakeFirstFolders(state, queries);
}

void ScanRomFolders(AppState& state, FolderListingCache& cache)
{
    std::vector<FilesInFolder> folders = RomFolderSearches(state.Folders(state.RomPaths), cache);
    std::vector<FilesInFolder::Query> queries = AskForArchives(state, folders);
    // Each folder answers for all games at once, in one pass over its listing as read, without an
    // index (which costs more to build than the pass); large folders side by side.
    std::vector<const FolderListing*> listings(queries.size(), nullptr);
    for (std::size_t j = 0; j < queries.size(); ++j)
        if (!queries[j].plain.isEmpty())
            listings[j] = &cache.unindexed(folders[j].parent());
    std::vector<std::thread> threads;
    std::vector<char> aside(queries.size(), 0);
    for (std::size_t j = 1; j < queries.size(); ++j) {
        if (!listings[j] || listings[j]->count() < kEntriesWorthAThread)
            continue;
        try {
            threads.emplace_back([&query = queries[j], &listing = *listings[j]] { query.answer(listing); });
            aside[j] = 1;
        } catch (const std::system_error&) {
            break; // no thread to be had: answered here
        }
    }
    for (std::size_t j = 0; j < queries.size(); ++j)
        if (!aside[j] && listings[j])
            queries[j].answer(*listings[j]);
    for (std::thread& thread : threads)
        thread.join();
    TakeFirstFolders(state, queries);
}

QString PlayStatsText(const AppState& state, const QString& romName)
{
    QString count = QStringLiteral("0");
    qint64 seconds = 0;
    for (const PlayLogEntry& entry : state.PlayLog) {
        if (entry.Game.isEmpty())
            break;
        if (entry.Game != romName)
            continue;
        // A count or time that is not a decimal number counts as 0.
        bool ok = false;
        const qint64 n = entry.Count.trimmed().toLongLong(&ok);
        count = ok && n >= 0 ? entry.Count : QStringLiteral("0");
        const int t = entry.Seconds.trimmed().toInt(&ok);
        seconds = ok && t >= 0 ? t : 0;
    }
    return LocalText(state.Language, msg::PlayCountLabel) + count + QStringLiteral("\r\n") +
           LocalText(state.Language, msg::PlayTimeLabel) + ElapsedText(seconds);
}

} // namespace qvx
