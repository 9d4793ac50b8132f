#include "app/Form1.h"
#include "model/AppState.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qvx::AppState state;
    state.ProgramFolder = QCoreApplication::applicationDirPath();
    qvx::Form1 window(state);
    window.Form_Load();
    if (window.hasEnded())
        return 0;
    return app.exec();
}
