// The floor of start-up: a bare Qt Widgets program that shows an empty main window.
#include "BenchCommon.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qvx::bench::WatchFirstExpose();
    QMainWindow window;
    window.show();
    return app.exec();
}
