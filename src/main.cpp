#include "app/core/AppState.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qvx::AppState state;
    state.ProgramFolder = QCoreApplication::applicationDirPath();
    QMainWindow window;  // placeholder until the main window lands
    window.show();
    return app.exec();
}
