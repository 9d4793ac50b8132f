/*
 * Turns the program's arguments into one CommandLine that says what to do next, and words the
 * version and start failures. ReadCommandLine prints nothing and ends nothing: it returns an
 * action with the text, folder or ROM set that goes with it. Its checks run in a fixed order and
 * the first that settles the matter returns, so a syntax error beats help, help beats version, and
 * both beat stray arguments and bad values.
 */
#include "app/core/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace qvx {

QString VersionText()
{
    return QStringLiteral("Quorvantix UI %1.%2.%3")
        .arg(QVX_VERSION_MAJOR)
        .arg(QVX_VERSION_MINOR)
        .arg(QVX_VERSION_REVISION);
}

QString StartFailureText(CatalogueOutcome outcome, const QString& programFolder)
{
    const QString folder = QDir::toNativeSeparators(programFolder);
    switch (outcome) {
    case CatalogueOutcome::EmulatorMissing:
        return QStringLiteral("QuorvantixUI: no emulator (Quorvantix or Quorvantix.exe) in %1").arg(folder);
    case CatalogueOutcome::UnusableOutput:
        return QStringLiteral("QuorvantixUI: the emulator in %1 did not list its games as expected")
            .arg(folder);
    // The limit is kept in milliseconds, so the division turns 30000 into the 30 shown.
    case CatalogueOutcome::NoAnswer:
        return QStringLiteral("QuorvantixUI: the emulator in %1 did not list its games within %2 seconds")
            .arg(folder)
            .arg(kCatalogueTimeLimitMs / 1000);
    // A catalogue that was read is no failure and gets an empty string.
    case CatalogueOutcome::Read:
        break;
    }
    return {};
}

CommandLine ReadCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the games of the Quorvantix emulator, edits its settings and starts games.\n"
        "The program folder holds the emulator (Quorvantix or Quorvantix.exe), ROMs/, Snaps/,\n"
        "Icons/ and Config/Quorvantix.ini."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and stop."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and stop."));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("Use DIR as the program folder (default: the folder of "
                                                   "this executable)."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption play(
        QStringLiteral("play"),
        QStringLiteral("Start the game ROMSET with the gaming window, record the run "
                       "and end with the emulator's exit status."),
        QStringLiteral("ROMSET"));
    const QCommandLineOption list(
        QStringLiteral("list"), QStringLiteral("Print the available games, one \"ROMSET<TAB>Title\" a line, "
                                               "and stop."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(folder);
    parser.addOption(play);
    parser.addOption(list);

    CommandLine result;
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    const QString program = QFileInfo(arguments.value(0)).fileName();
    // Used as the return value of each failed check. A folder accepted before the refusal stays in
    // the result, so callers must look at action first. simplified() folds line breaks into
    // blanks, which keeps the reason on one line.
    const auto refuse = [&result, &program](const QString& reason) {
        result.action = CommandLineAction::Refuse;
        QString line = reason.simplified();
        if (line.endsWith(QLatin1Char('.')))
            line.chop(1);
        // Both values go into a single arg() call, so a "%1" typed by the user and quoted in the
        // reason is not replaced in turn.
        result.text = QStringLiteral("%1: %2; see %1 --help").arg(program, line);
        return result;
    };
    // parse() only reports errors, while process() would print and exit by itself.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        result.action = CommandLineAction::ShowHelp;
        // The usage line names the program as it was called: the parser runs before the application
        // object exists and could not know the name.
        const QString text = parser.helpText();
        result.text =
            QStringLiteral("Usage: %1 [options]").arg(program) + text.mid(text.indexOf(QLatin1Char('\n')));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLineAction::ShowVersion;
        result.text = VersionText() + QLatin1Char('\n');
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(folder)) {
        // One value per occurrence, so a repeated option shows as a size above 1. isSet() ensures
        // there is a first one.
        const QStringList given = parser.values(folder);
        if (given.size() > 1)
            return refuse(QStringLiteral("--folder is given more than once"));
        const QFileInfo info(given.first());
        // "--folder=" parses well but gives an empty value, hence the test for it.
        if (given.first().isEmpty() || !info.isDir())
            return refuse(QStringLiteral("'%1' is not a folder").arg(given.first()));
        // A relative folder is resolved against the current directory now, so a later change of
        // directory does not move it.
        result.folder = QDir::cleanPath(info.absoluteFilePath());
    }
    if (parser.isSet(play) && parser.isSet(list))
        return refuse(QStringLiteral("--play and --list cannot be given together"));
    if (parser.isSet(play)) {
        const QStringList given = parser.values(play);
        if (given.size() > 1)
            return refuse(QStringLiteral("--play is given more than once"));
        // Trimming serves this test only; rom keeps the name as typed.
        if (given.first().trimmed().isEmpty())
            return refuse(QStringLiteral("--play needs a ROM set name"));
        result.action = CommandLineAction::Play;
        result.rom = given.first();
    } else if (parser.isSet(list)) {
        result.action = CommandLineAction::List;
    }
    // With neither --play nor --list the action is still the default Run.
    return result;
}

} // namespace qvx
