#include "app/CommandLineRun.h"
#include "app/MainWindow.h"
#include "app/core/CommandLine.h"
#include "model/AppState.h"
#include "platform/core/FontConfiguration.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/ProcessInfo.h"

#include <QApplication>
#include <cstdio>

namespace {

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[])
{
    qvx::ShareOneHeapAcrossThreads();
    // Read first, before the application object: --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const qvx::CommandLine command = qvx::ReadCommandLine(arguments);
    switch (command.action) {
    case qvx::CommandLineAction::ShowHelp:
    case qvx::CommandLineAction::ShowVersion:
        Print(stdout, command.text);
        return 0;
    case qvx::CommandLineAction::Refuse:
        Print(stderr, command.text + QLatin1Char('\n'));
        return qvx::kUsageExitStatus;
    case qvx::CommandLineAction::List: {
        // No window: a script or another front end may run this without any display.
        QCoreApplication app(argc, argv);
        qvx::AppState state;
        state.ProgramFolder =
            command.folder.isEmpty() ? QCoreApplication::applicationDirPath() : command.folder;
        QString output, error;
        const int status = qvx::ListFromCommandLine(state, output, error);
        Print(stdout, output);
        if (!error.isEmpty())
            Print(stderr, error + QLatin1Char('\n'));
        return status;
    }
    case qvx::CommandLineAction::Run:
    case qvx::CommandLineAction::Play:
        break;
    }

    // The font configuration and the folders the window shows first are read while the application
    // object is made: with large folders, their reading is the longest part of the start.
    const std::future<void> fonts = qvx::BeginReadingFontConfiguration();
    const QString earlyFolder = command.folder.isEmpty() ? qvx::ProgramFolderBeforeApplication() : command.folder;
    auto early = command.action == qvx::CommandLineAction::Run ? qvx::BeginReadingFolders(earlyFolder)
                                                               : std::future<qvx::EarlyListings>();
    QApplication app(argc, argv);
    // Docks match the window to quorvantix-ui.desktop by this name (Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvantix-ui"));
    qvx::AppState state;
    state.ProgramFolder = command.folder.isEmpty() ? QCoreApplication::applicationDirPath() : command.folder;
    if (command.action == qvx::CommandLineAction::Play) {
        QString error;
        const int status = qvx::PlayFromCommandLine(state, command.rom, error);
        if (!error.isEmpty())
            Print(stderr, error + QLatin1Char('\n'));
        return status;
    }
    // Folders read for another program folder are of no use: that one's are read as the window is built.
    qvx::MainWindow window(state, state.ProgramFolder == earlyFolder
                                      ? std::move(early)
                                      : qvx::BeginReadingFolders(state.ProgramFolder));
    window.Form_Load();
    if (window.hasEnded())
        return window.startFailure().isEmpty() ? 0 : qvx::kStartFailedExitStatus;
    return app.exec();
}
