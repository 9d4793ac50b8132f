// Stand-in emulator: prints a game catalogue and "plays" a ROM archive, steered by its settings.
#include "GameWindow.h"
#include "StandinOutput.h"
#include "StandinSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace qvx::standin;

namespace {

[[noreturn]] void CrashNow()
{
#ifdef Q_OS_UNIX
    // A deliberate crash must not leave core files in the caller's folders.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#endif
    std::abort();
}

void WriteStdout(const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const size_t n = std::fwrite(bytes.constData() + written, 1, size_t(bytes.size() - written), stdout);
        if (n == 0)
            break;
        written += qsizetype(n);
    }
    std::fflush(stdout);
}

// Sleeps for the number of seconds a setting gives, if any.
void SleepFor(const StandinSettings& settings, const QString& name)
{
    bool ok = false;
    const double seconds = settings.value(name).trimmed().toDouble(&ok);
    if (ok && seconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(qint64(seconds * 1000)));
}

// READ_STDIN: reads standard input to its end first, as a program waiting for an answer does.
void ReadStandardInputIfAsked(const StandinSettings& settings)
{
    if (!settings.flag(QStringLiteral("read_stdin")))
        return;
    char buffer[4096];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
}

// PID_FILE: the process id, so a caller can check that the process was ended.
void WritePidFile(const StandinSettings& settings)
{
    const QString path = settings.value(QStringLiteral("pid_file"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(QCoreApplication::applicationPid()));
}

int RunCatalogue(const StandinSettings& settings, int exitCode)
{
    ReadStandardInputIfAsked(settings);
    // CATALOGUE_SECONDS: an emulator that takes that long (or, with a large value, never answers).
    SleepFor(settings, QStringLiteral("catalogue_seconds"));
    const QString outputFile = settings.value(QStringLiteral("output_file"));
    if (!outputFile.isEmpty()) {
        QFile file(outputFile);
        if (file.open(QIODevice::ReadOnly))
            WriteStdout(file.readAll());
    } else {
        WriteStdout(BuildCatalogueOutput(settings));
    }
    if (settings.flag(QStringLiteral("catalogue_log")))
        LeaveErrorLog(settings, GameRequest{QString(), QStringLiteral("DirectInput")},
                      QDateTime::currentDateTime());
    return exitCode;
}

int RunGame(int argc, char** argv, const StandinSettings& settings, const QStringList& arguments,
            int exitCode)
{
    ReadStandardInputIfAsked(settings);
    const QDateTime started = QDateTime::currentDateTime();
    const GameRequest request = ParseGameArguments(arguments);
    if (request.RomPath.isEmpty()) {
        std::fputs("usage: Quorvantix -print-games | Quorvantix <rom archive> "
                   "[-input-system=xinput|-input-system=rawinput]\n",
                   stderr);
        return settings.has(QStringLiteral("exit_code")) ? exitCode : 1;
    }

    // What a real emulator prints while it plays, on both channels.
    if (settings.has(QStringLiteral("game_stdout")))
        WriteStdout(settings.value(QStringLiteral("game_stdout")).toUtf8() + '\n');
    if (settings.has(QStringLiteral("game_stderr"))) {
        std::fputs(settings.value(QStringLiteral("game_stderr")).toUtf8().append('\n').constData(), stderr);
        std::fflush(stderr);
    }

    if (settings.has(QStringLiteral("run_seconds")) &&
        !settings.value(QStringLiteral("run_seconds")).trimmed().isEmpty()) {
        bool ok = false;
        const double seconds = settings.value(QStringLiteral("run_seconds")).trimmed().toDouble(&ok);
        if (ok && seconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(qint64(seconds * 1000)));
    } else {
        QApplication app(argc, argv);
        GameWindow window(TitleForArchive(settings, request.RomPath), request.RomPath, request.InputSystem,
                          settings.version());
        window.show();
        app.exec();
    }
    LeaveErrorLog(settings, request, started);
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    // No application object yet: the catalogue run must not start any window toolkit.
    const StandinSettings settings(ExecutableFolder(argc > 0 ? argv[0] : nullptr));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    LogArguments(settings, arguments);
    WritePidFile(settings);
    if (settings.flag(QStringLiteral("crash")))
        CrashNow();
    const int exitCode = int(settings.number(QStringLiteral("exit_code"), 0));

    bool catalogue = false;
    for (const QString& argument : std::as_const(arguments))
        catalogue = catalogue || argument.compare(QLatin1String("-print-games"), Qt::CaseInsensitive) == 0;
    return catalogue ? RunCatalogue(settings, exitCode) : RunGame(argc, argv, settings, arguments, exitCode);
}
