// The launcher's own start-up, as src/main.cpp runs it, on a program folder given as argument.
#include "BenchCommon.h"

#include "app/MainWindow.h"
#include "model/AppState.h"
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
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    qvx::bench::WatchFirstExpose();
    qvx::AppState state;
    state.ProgramFolder = QString::fromLocal8Bit(argv[1]);
    qvx::MainWindow window(state);
    window.Form_Load();
    if (window.hasEnded())
        return 1;
    return app.exec();
}
