// The launcher's own start-up, as src/main.cpp runs it, on a program folder given as argument.
#include "BenchCommon.h"

#include "app/core/AppState.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>

#if __has_include("app/Form1.h")
#include "app/Form1.h"
#define QVX_BENCH_HAS_FORM1 1
#endif

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qvx-bench-startup <program folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    qvx::bench::WatchFirstExpose();
    qvx::AppState state;
    state.ProgramFolder = QString::fromLocal8Bit(argv[1]);
#ifdef QVX_BENCH_HAS_FORM1
    qvx::Form1 window(state);
    window.Form_Load();
    if (window.hasEnded())
        return 1;
#else
    QMainWindow window;
    window.show();
#endif
    return app.exec();
}
