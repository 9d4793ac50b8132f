// The launcher's own start-up, as src/main.cpp runs it, on a program folder given as argument.
#include "BenchCommon.h"

#include "app/MainWindow.h"
#include "model/AppState.h"
#include "platform/core/FontConfiguration.h"
#include "platform/core/HeapTuning.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qvx-bench-startup <program folder>\n");
        return 2;
    }
    qvx::ShareOneHeapAcrossThreads();
    const std::future<void> fonts = qvx::BeginReadingFontConfiguration();
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    auto early = qvx::BeginReadingFolders(programFolder);
    // Qt sees only the program name, so the folder argument takes no part in its own option
    // parsing. QApplication keeps a reference to this count, so the variable must outlive app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    qvx::bench::WatchFirstExpose();
    qvx::AppState state;
    state.ProgramFolder = programFolder;
    qvx::MainWindow window(state, std::move(early));
    window.Form_Load();
    // Form_Load can end the program; the event loop is then not entered and the exit code is 1.
    if (window.hasEnded())
        return 1;
    return app.exec();
}
