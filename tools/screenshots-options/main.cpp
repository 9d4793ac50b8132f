// Opens the options dialog globally and for one game, in each language, and saves every page as a PNG.
#include "app/core/AppState.h"
#include "options/Form2.h"
#include "settings/core/SettingsOps.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QWidget>

using namespace qvx;

namespace {

// Gives windows time to appear and repaint: 20 rounds of event handling with 15 ms of sleep each,
// at least 300 ms in total. One long sleep would not do, as nothing is painted while events wait.
void Settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(15);
    }
}

// Copies the area from the screen instead of rendering the widget, so the picture includes the
// window frame. The dialog must be on screen and uncovered, or whatever lies over it ends up in
// the file.
void Shoot(QWidget& dialog, const QString& file)
{
    Settle();
    QScreen* screen = dialog.screen();
    const QPixmap shot = screen->grabWindow(0, dialog.frameGeometry().x(), dialog.frameGeometry().y(),
                                            dialog.frameGeometry().width(), dialog.frameGeometry().height());
    shot.save(file);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    // Stands in as an empty program folder and is deleted when main() ends. It is declared before
    // the state that holds its path.
    QTemporaryDir program;

    AppState state;
    state.ProgramFolder = program.path();
    LoadBuiltInDefaults(state);
    FillResolutionTable(state);
    RestoreDefaultInputs(state);
    state.EmulatorVersion = QStringLiteral("0.3a");
    state.RomPaths[1] = QStringLiteral("/srv/arcade/roms");
    state.RomPaths[2] = QStringLiteral("/home/player/Downloads/some/rather/long/folder/name/roms");
    state.SnapPaths[1] = QStringLiteral("/srv/arcade/snaps");
    // The escaped quotation marks are part of the value.
    state.Settings[1].Entries[6].Value = QStringLiteral("\"/srv/arcade/shaders/crt-fragment.glsl\"");
    state.Settings[1].Entries[13].Value = QStringLiteral("-25");
    state.GameList.append({QStringLiteral("Star Harbour Rally"), QStringLiteral("starhbr"), true, 0});
    // The game's own values go into the section whose index is returned here, apart from the
    // values in section 1.
    const int section = state.Settings.AppendSection(QStringLiteral("starhbr"));
    state.Settings[section].Entries[0].Value = QStringLiteral("1000");
    state.Settings[section].Entries[1].Value = QStringLiteral("700");

    QWidget owner;
    owner.setGeometry(40, 40, 1100, 800);
    owner.show();

    for (int language = 0; language < 3; ++language) {
        state.Language = static_cast<quint8>(language);
        for (int mode = 0; mode < 2; ++mode) {
            state.ConfigTarget = mode == 0 ? kGlobalTarget : 0;
            // A new dialog for each pass, built after the language and the target have been set in
            // the state.
            Form2 dialog(state, &owner);
            dialog.show();
            for (int page = 0; page < 5; ++page) {
                // Page 2 is left out for a game, so a language yields 5 global and 4 game
                // pictures, 27 files in all. A name looks like options-game-1-page3.png.
                if (mode == 1 && page == 2)
                    continue;
                auto* button = dialog.findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(page));
                button->click();
                Shoot(dialog, QStringLiteral("%1/options-%2-%3-page%4.png")
                                  .arg(out, mode == 0 ? QStringLiteral("global") : QStringLiteral("game"))
                                  .arg(language)
                                  .arg(page));
            }
            dialog.hide();
        }
    }
    return 0;
}
