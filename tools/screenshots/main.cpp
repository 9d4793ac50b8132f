// Opens every window of the launcher in each language and saves each as a PNG.
// Usage: screenshots [--dark] <program folder> <output folder>; the program folder holds the stand-in
// emulator and the demo files. The scale (QT_SCALE_FACTOR) goes into the file names.
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "input/AdvancedOptionsDialog.h"
#include "input/InputChooserDialog.h"
#include "input/InputPage.h"
#include "model/AppState.h"
#include "platform/LinkLabel.h"
#include "platform/WindowPlacement.h"
#include "platform/core/Contrast.h"
#include "text/core/MessageCatalog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>

using namespace qvx;

namespace {

// Indexed by the language number that main() also passes to LanguageMenuEntry(), so the two orders
// must agree.
const char* const kLanguageTags[3] = {"en", "es", "pt"};

// Shared by reference among all the Shoot functions. main() sets the folder once and renews the
// suffix for each language; without that, a language would overwrite the pictures of the one
// before.
struct Shooter {
    QString folder;
    QString suffix; // "-<language>-<scale>x"
    int count = 0;

    void save(QWidget& window, const QString& name)
    {
        // The three values are filled in by one arg() call, so a percent sign in a name, which may
        // contain a button's text, is not taken for a placeholder. At scale 1 the English main
        // window becomes form1-main-en-1x.png.
        const QString file = QStringLiteral("%1/%2%3.png").arg(folder, name, suffix);
        if (window.grab().save(file))
            ++count;
        else
            std::fprintf(stderr, "could not save %s\n", qPrintable(file));
    }
};

// Sleeps in steps of 20 ms and handles events before each one, so timers and repaints go on. The
// time is rounded up to whole steps: 150 takes 8 rounds, or 160 ms.
void Settle(int milliseconds = 300)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Compares the exact class name with its namespace, so a derived class does not match, and a null
// widget gives false. Going by name works without the header of the class.
bool IsA(const QWidget* widget, const char* className)
{
    return widget && qstrcmp(widget->metaObject()->className(), className) == 0;
}

// Runs open(), which shows modal windows; handle() gets each modal window while it is on top.
void WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& handle)
{
    // open() blocks in the modal window's own event loop, and that loop delivers the timeouts.
    // handle() must in the end close the window, or open() never returns. A window that it ignores
    // is offered again 100 ms later.
    QTimer poll;
    poll.setInterval(100);
    // handle() calls Settle(), which processes events and so lets this timer fire again in the
    // middle of the work. The flag drops those timeouts. A nested WhileModal() has its own timer
    // and flag, so it keeps working while the outer one is busy.
    bool busy = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (busy || !modal || !modal->isVisible())
            return;
        busy = true;
        handle(modal);
        busy = false;
    });
    poll.start();
    open();
    poll.stop();
}

// The input page's own windows: the input chooser and each panel of the advanced options.
void ShootInputWindows(QWidget* dialog, Shooter& shots)
{
    // Runs inside the handler for the options dialog, so the windows opened here are nested modal
    // ones, each served by its own WhileModal().
    auto* page = dialog->findChild<InputPage*>();
    if (!page || !page->isVisible())
        return;
    page->selectGroup(1);
    Settle(150);
    shots.save(*dialog, QStringLiteral("form2-global-page2-Input-lightgun"));
    page->selectGroup(0);
    page->lstInput[2]->setCurrentRow(1);
    // Emitting the signal takes the place of a real double click. The row is set just before,
    // because currentIndex() supplies the signal's argument.
    WhileModal([&] { emit page->lstInput[2]->doubleClicked(page->lstInput[2]->currentIndex()); },
               [&](QWidget* modal) {
                   if (!IsA(modal, "qvx::InputChooserDialog"))
                       return;
                   Settle();
                   shots.save(*modal, QStringLiteral("frmInput2"));
                   static_cast<QDialog*>(modal)->reject();
               });
    // Indexed by the number given to selectInputMethod(); used only in the file names.
    static const char* const kMethods[3] = {"directinput", "xinput", "rawinput"};
    for (int method = 0; method < 3; ++method) {
        page->selectInputMethod(method);
        WhileModal([&] { emit page->lblAdvOpts->clicked(); },
                   [&](QWidget* modal) {
                       auto* advanced = qobject_cast<AdvancedOptionsDialog*>(modal);
                       if (!advanced)
                           return;
                       for (int panel = 0; panel < 3; ++panel) {
                           // The keyboard and mouse panel is the same for every input method.
                           if (!advanced->optADV[panel]->isEnabled() || (method > 0 && panel == 1))
                               continue;
                           advanced->optADV[panel]->click();
                           Settle(150);
                           shots.save(*modal,
                                      QStringLiteral("frmFF-%1-panel%2").arg(kMethods[method]).arg(panel));
                       }
                       advanced->reject();
                   });
    }
    // The loop ends on method 2, so the page is put back to method 0.
    page->selectInputMethod(0);
}

// Saves each option page whose button is not hidden, then closes the dialog with reject(). That
// ends the modal loop and lets the WhileModal() call in main() return. The input windows are
// opened only from page 2 of the global dialog.
void ShootOptionPages(QWidget* dialog, const QString& mode, Shooter& shots)
{
    Settle();
    for (int page = 0; page < 5; ++page) {
        auto* button = dialog->findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(page));
        if (!button || button->isHidden())
            continue;
        button->click();
        Settle(150);
        shots.save(*dialog, QStringLiteral("form2-%1-page%2-%3").arg(mode).arg(page).arg(button->text()));
        if (page == 2 && mode == QLatin1String("global"))
            ShootInputWindows(dialog, shots);
    }
    static_cast<QDialog*>(dialog)->reject();
}

// popup() returns at once, unlike exec(), so the menu can be saved and hidden from here without a
// modal handler.
void ShootMenus(MainWindow& form, Shooter& shots)
{
    for (QMenu* menu : {form.mFile, form.mTools, form.mHelp}) {
        menu->popup(form.mapToGlobal(QPoint(20, 20)));
        Settle(150);
        shots.save(*menu, QStringLiteral("form1-menu-%1").arg(menu->objectName()));
        menu->hide();
    }
    form.mLanguage->popup(form.mapToGlobal(QPoint(20, 20)));
    Settle(150);
    shots.save(*form.mLanguage, QStringLiteral("form1-menu-mLanguage"));
    form.mLanguage->hide();
}

// The click starts a game and returns after its modal windows have closed. The handler tells the
// game window and the error report apart by class name, so a run that shows no report simply
// yields one picture fewer.
void ShootGameRun(MainWindow& form, Shooter& shots)
{
    bool gamingShot = false;
    int ticks = 0;
    WhileModal([&] { form.cmdPlay->click(); },
               [&](QWidget* modal) {
                   // The handler is called about every 100 ms, and the picture is taken on the
                   // 13th call, after roughly 1.3 seconds. Each later call asks the window to
                   // close again, since one request may come before the game has ended.
                   if (IsA(modal, "qvx::GamingWindow")) {
                       // The clock has ticked once before the picture is taken.
                       if (!gamingShot && ++ticks > 12) {
                           shots.save(*modal, QStringLiteral("frmGaming"));
                           gamingShot = true;
                       }
                       if (gamingShot)
                           static_cast<QDialog*>(modal)->reject(); // closes once the game has ended
                   } else if (IsA(modal, "qvx::ErrorReportDialog")) {
                       Settle();
                       shots.save(*modal, QStringLiteral("Form4"));
                       static_cast<QDialog*>(modal)->reject();
                   }
               });
}

} // namespace

int main(int argc, char** argv)
{
    // Per-user settings of these runs go to a temporary folder, never to the user's own.
    QTemporaryDir home;
    // Set before the application object and the main window exist, so that no settings path is
    // worked out from the user's real folder. The temporary folder is removed when main() ends.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    QApplication app(argc, argv);
    // --dark: the Fusion style with a dark palette, as a dark desktop theme shows the windows.
    const bool dark = argc == 4 && qstrcmp(argv[1], "--dark") == 0;
    if (dark) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkFusionPalette());
        // Drops the option, so that argv[1] and argv[2] are the two folders with and without it.
        --argc;
        ++argv;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots [--dark] <program folder> <output folder>\n");
        return 2;
    }
    Shooter shots;
    shots.folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(shots.folder);
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;

    AppState state;
    state.ProgramFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    MainWindow form(state);
    // Replaced before Form_Load(), so that a failed start comes back here and can be reported
    // through hasEnded().
    form.EndProgram = [] {};
    form.Form_Load();
    if (form.hasEnded()) {
        std::fprintf(stderr, "the launcher did not start in %s\n", argv[1]);
        return 1;
    }
    form.move(40, 30);

    for (int language = 0; language < 3; ++language) {
        // Gives, for example, "-es-1.5x-dark" for Spanish at scale 1.5 with the dark palette.
        shots.suffix = QStringLiteral("-%1-%2x%3")
                           .arg(QLatin1String(kLanguageTags[language]))
                           .arg(scale)
                           .arg(dark ? QStringLiteral("-dark") : QString());
        form.mLang[LanguageMenuEntry(language)]->trigger();
        // A playable game with a snapshot is selected, as a user would see it.
        for (int row = 0; row < form.lstGames->count(); ++row) {
            // The item carries its index into GameList; the row number itself is not used for
            // that. The first available game is taken, and if there is none the selection stays as
            // it was.
            const int game = form.lstGames->item(row)->data(Qt::UserRole).toInt();
            if (state.GameList[game].Available) {
                form.lstGames->setCurrentRow(row);
                break;
            }
        }
        Settle();
        shots.save(form, QStringLiteral("form1-main"));
        ShootMenus(form, shots);

        {
            // Shown without a modal loop, so no WhileModal() is needed; the end of the block
            // destroys it before the options dialog opens.
            AboutDialog about(state, form.windowIcon(), &form);
            CenterOverMainWindow(about, form);
            about.show();
            Settle();
            shots.save(about, QStringLiteral("form3-about"));
        }

        WhileModal([&] { form.mConfig->trigger(); },
                   [&](QWidget* modal) { ShootOptionPages(modal, QStringLiteral("global"), shots); });
        WhileModal([&] { form.cmdConfGame->click(); },
                   [&](QWidget* modal) { ShootOptionPages(modal, QStringLiteral("game"), shots); });
        ShootGameRun(form, shots);
    }
    std::printf("%d screenshots in %s\n", shots.count, qPrintable(shots.folder));
    return 0;
}
