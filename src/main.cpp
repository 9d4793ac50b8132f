#include "app/Form1.h"
#include "app/core/CommandLine.h"
#include "model/AppState.h"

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
    case qvx::CommandLineAction::Run:
        break;
    }

    QApplication app(argc, argv);
    // Docks match the window to quorvantix-ui.desktop by this name (Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvantix-ui"));
    qvx::AppState state;
    state.ProgramFolder = command.folder.isEmpty() ? QCoreApplication::applicationDirPath() : command.folder;
    qvx::Form1 window(state);
    window.Form_Load();
    if (window.hasEnded())
        return window.startFailure().isEmpty() ? 0 : qvx::kStartFailedExitStatus;
    return app.exec();
}
