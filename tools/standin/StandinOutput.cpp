/*
 * Turns settings and a command line into bytes: the catalogue text, the error log and a log of the
 * arguments. A game run first has ParseGameArguments build a GameRequest, which then feeds the
 * window title lookup and, at the end, LeaveErrorLog. Catalogue and log text is assembled in
 * memory through AppendLine, so one place fixes the line ending, and files are opened without text
 * translation so those bytes reach the disk unchanged. The functions share no mutable state;
 * whatever varies comes from the settings passed in.
 */
#include "StandinOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvx::standin {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

void AppendLine(QByteArray& out, const QString& line)
{
    out += line.toUtf8();
    out += kLineEnd;
}

QString BannerLine(const StandinSettings& settings)
{
    return QStringLiteral("Quorvantix: A Retro 3D-Era Arcade Emulator (Version %1)").arg(settings.version());
}

QString TableLine(const QString& first, const QString& second)
{
    // Names are padded to 16 columns but never cut: "starvane" gets eight spaces, while a name of
    // 16 or more characters gets a single one so that it cannot run into the title.
    QString line = first.leftJustified(16);
    if (first.size() >= 16)
        line += QLatin1Char(' ');
    return line + second;
}

// ERROR text: a written "\n" separates lines, as does a real line break.
QStringList ErrorLines(const QString& text)
{
    // Carriage returns are dropped because AppendLine adds its own; a value holding CR LF would
    // otherwise end its lines with two.
    QString joined = text;
    joined.replace(QLatin1String("\\n"), QLatin1String("\n"));
    joined.remove(QLatin1Char('\r'));
    return joined.split(QLatin1Char('\n'));
}

} // namespace

GameRequest ParseGameArguments(const QStringList& arguments)
{
    GameRequest request;
    request.InputSystem = QStringLiteral("DirectInput");
    QStringList plain;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("-input-system="), Qt::CaseInsensitive)) {
            // 14 is the length of "-input-system=". An unrecognised method leaves the earlier
            // choice in place, so the last recognised option wins and DirectInput stays when there
            // is none.
            const QString method = argument.mid(14).toLower();
            if (method == QLatin1String("xinput"))
                request.InputSystem = QStringLiteral("XInput");
            else if (method == QLatin1String("rawinput"))
                request.InputSystem = QStringLiteral("Raw Input");
        } else if (!argument.startsWith(QLatin1Char('-'))) {
            // Other arguments starting with a dash are ignored, so they can never be taken for the
            // archive.
            plain.append(argument);
        }
    }
    // A caller that repeats the command line's leading program word still names the archive next.
    if (plain.size() >= 2 &&
        (plain.first().compare(QLatin1String("Quorvantix"), Qt::CaseInsensitive) == 0 ||
         plain.first().compare(QLatin1String("Quorvantix.exe"), Qt::CaseInsensitive) == 0))
        plain.removeFirst();
    // An empty list yields an empty path, which RunGame answers with the usage text. "Quorvantix
    // a.zip" gives "a.zip", but "Quorvantix" alone is kept as the path.
    request.RomPath = plain.value(0);
    return request;
}

QByteArray BuildCatalogueOutput(const StandinSettings& settings)
{
    QByteArray out;
    // Only "0" hides the banner; a value that is set but empty still prints it.
    if (settings.value(QStringLiteral("banner"), QStringLiteral("1")).trimmed() != QLatin1String("0"))
        AppendLine(out, BannerLine(settings));
    AppendLine(out, QStringLiteral("Stand-in emulator for tests and demonstrations; it emulates nothing."));
    AppendLine(out, QString());
    AppendLine(out, QStringLiteral("Supported games:"));
    AppendLine(out, QString());

    const qint64 padBytes = settings.number(QStringLiteral("pad_bytes"), 0);
    // The size counts the lines already written and is tested before each new one, so the output
    // may pass pad_bytes by part of a line. With the default banner 151 bytes stand here;
    // pad_bytes=200 adds one 64-byte line and stops at 215. Zero or a negative number adds none.
    for (qint64 n = 1; out.size() < padBytes; ++n)
        AppendLine(out, QStringLiteral("; padding line %1 of the stand-in emulator's long output")
                            .arg(n, 8, 10, QLatin1Char('0')));

    AppendLine(out, TableLine(QStringLiteral("ROM Set"), QStringLiteral("Title")));
    // The second group of dashes starts at column 16, where TableLine puts the titles; change both
    // together.
    AppendLine(out, QStringLiteral("-------         -----"));
    const QList<StandinGame> games = settings.games();
    for (const StandinGame& game : games)
        AppendLine(out, TableLine(game.RomName, game.Title));
    return out;
}

QByteArray BuildErrorLog(const StandinSettings& settings, const GameRequest& request,
                         const QDateTime& started)
{
    // Only the last suffix is cut: "roms/starvane.zip" gives "starvane" and "a.b.zip" gives "a.b".
    const QString rom = request.RomPath.isEmpty() ? QString() : QFileInfo(request.RomPath).completeBaseName();
    const bool configFound = QFileInfo::exists(QStringLiteral("Config/Quorvantix.ini"));
    QByteArray out;
    AppendLine(out, BannerLine(settings));
    AppendLine(out, QStringLiteral("Started: ") + started.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    AppendLine(out, QStringLiteral("ROM archive: ") + request.RomPath);
    AppendLine(out, QStringLiteral("ROM set: ") + rom);
    AppendLine(out, QStringLiteral("Input system: ") + request.InputSystem);
    AppendLine(out, QStringLiteral("Configuration: Config/Quorvantix.ini") +
                        (configFound ? QString() : QStringLiteral(" (not found, defaults used)")));
    AppendLine(out, QStringLiteral("----------------------------------------"));
    // An error setting that is present but empty counts as a normal end.
    if (settings.has(QStringLiteral("error")) && !settings.value(QStringLiteral("error")).isEmpty()) {
        const QStringList lines = ErrorLines(settings.value(QStringLiteral("error")));
        for (const QString& line : lines)
            AppendLine(out, line);
    } else {
        AppendLine(out, QStringLiteral("Program terminated normally."));
    }
    return out;
}

void LeaveErrorLog(const StandinSettings& settings, const GameRequest& request, const QDateTime& started)
{
    // This comes first, so no_log also overrules error_log_file and leaves an existing error.log
    // untouched.
    if (settings.flag(QStringLiteral("no_log")))
        return;
    QByteArray bytes;
    const QString copyFrom = settings.value(QStringLiteral("error_log_file"));
    if (!copyFrom.isEmpty()) {
        QFile source(copyFrom);
        // Leaving here, before error.log is opened, keeps an older log intact when the file to
        // copy cannot be read.
        if (!source.open(QIODevice::ReadOnly))
            return;
        bytes = source.readAll();
    } else {
        bytes = BuildErrorLog(settings, request, started);
    }
    // Opened only once the bytes are complete, because opening truncates the file.
    QFile log(QDir::current().filePath(QStringLiteral("error.log")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.write(bytes);
}

void LogArguments(const StandinSettings& settings, const QStringList& arguments)
{
    const QString path = settings.value(QStringLiteral("log_args"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Collected first and appended in one write. Lines end with a plain LF here, unlike the other
    // outputs, and the cwd line closes the block of each run.
    QByteArray out;
    for (const QString& argument : arguments)
        out += argument.toUtf8() + '\n';
    out += QStringLiteral("cwd=%1\n").arg(QDir::currentPath()).toUtf8();
    file.write(out);
}

QString TitleForArchive(const StandinSettings& settings, const QString& romPath)
{
    const QString rom = QFileInfo(romPath).completeBaseName();
    const QList<StandinGame> games = settings.games();
    for (const StandinGame& game : games) {
        // The first match wins when a set name occurs twice. Case is ignored, so "StarVane.zip"
        // finds "starvane".
        if (game.RomName.compare(rom, Qt::CaseInsensitive) == 0)
            return game.Title;
    }
    return rom;
}

} // namespace qvx::standin
