#include "app/core/GameCatalogue.h"

#include "launch/core/GameClock.h"
#include "platform/core/Emulator.h"
#include "platform/core/TextCodec.h"
#include "text/core/MessageCatalog.h"

#include <QFile>
#include <QProcess>

namespace qvx {

namespace {

const QString kBanner = QStringLiteral("Quorvantix: A Retro 3D-Era Arcade Emulator (Version ");
const QString kDivider = QStringLiteral("-------         -----");
constexpr int kRomColumns = 14; // characters 1..14 hold the ROM set name; 14.. the title

bool HasLineEnd(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

QString ShellExecuteCapture(const QString& program, const QStringList& arguments,
                            const QString& workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return {};
    // waitForFinished drains the pipe into QProcess's buffer while it waits, so the child never blocks.
    process.waitForFinished(-1);
    return DecodeText(process.readAllStandardOutput());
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
    entry.Title = TrimSpaces(line.mid(kRomColumns - 1));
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
    for (const QString& line : SplitLines(text))
        if (ParseCatalogueLine(state, TrimSpaces(line)) == CatalogueLine::Banner)
            result.bannerSeen = true;
    return result;
}

CatalogueResult RunGameCatalogue(AppState& state)
{
    CatalogueResult result;
    const QString emulator = FindEmulator(state.ProgramFolder);
    if (emulator.isEmpty()) {
        result.outcome = CatalogueOutcome::EmulatorMissing;
        return result;
    }
    const QString output =
        ShellExecuteCapture(emulator, {QStringLiteral("-print-games")}, state.ProgramFolder);
    const CatalogueParse parse = ParseCatalogueText(state, output);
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
        if (FileExists(path, &cache))
            return FindFileNoCase(path, &cache);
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

void ScanRomFolders(AppState& state)
{
    // One listing per folder for the whole scan, whatever the number of games, holding the
    // archives' names only and dropped after it.
    FolderListingCache cache(kRomSuffix);
    ReadRomFolders(state.RomPaths, cache);
    ScanRomFolders(state, cache);
}

void ScanRomFolders(AppState& state, FolderListingCache& cache)
{
    for (GameEntry& game : state.GameList) {
        game.Available = false;
        game.FolderIndex = 0;
        for (int j = 0; j < kSearchedSlots; ++j) {
            if (state.RomPaths[j].isEmpty())
                break;
            QString path = RomArchivePath(state.RomPaths[j], game.RomName);
            if (FileExists(path, &cache)) {
                game.Available = true;
                game.FolderIndex = static_cast<quint8>(j);
                break;
            }
        }
    }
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
