// Shows the input page, the input chooser or one panel of the advanced options, for screenshots.
// Usage: screenshots-input
// options|page|page-gun|page-raw|chooser|chooser-raw|ff-direct|ff-xinput|ff-raw|ff-keymouse
#include "input/InputPage.h"
#include "input/frmFF.h"
#include "input/frmInput2.h"
#include "options/Form2.h"
#include "settings/core/SettingsOps.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qvx;

// Builds the state in memory, opens the windows for one mode and stays in the event loop until
// they are closed. A mode that matches none of the tests below shows the plain input page.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("page");

    AppState state;
    state.ProgramFolder = QStringLiteral("/nowhere");
    LoadBuiltInDefaults(state);
    RestoreDefaultInputs(state);
    // Copies the input entries of section 1 into the working values. This has to follow the two
    // calls that fill in the defaults, and it comes before any page is built on the state.
    for (int i = kFirstInput; i < kEntryCount; ++i)
        state.WorkingValues[i] = state.Settings[1].Entries[i].Value;
    state.WorkingValues[kCrosshairs] = GetEffectiveValue(state, kCrosshairs);
    // True for page-raw, chooser-raw and ff-raw; it selects input method 2 below.
    const bool raw = mode.endsWith(QStringLiteral("-raw"));

    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Quorvantix UI"));
    mainWindow.setGeometry(60, 40, 1100, 800);
    mainWindow.show();

    if (mode == QStringLiteral("options")) {
        // The page as the options dialog shows it.
        state.EmulatorVersion = QStringLiteral("0.3a");
        // The dialog lives on the stack, so the event loop has to run inside this block; leaving
        // the block would destroy it.
        Form2 dialog(state, &mainWindow);
        dialog.move(mainWindow.frameGeometry().center() - dialog.rect().center());
        dialog.show();
        if (auto* button = dialog.findChild<QToolButton*>(QStringLiteral("optOPT2")))
            button->click();
        return app.exec();
    }

    QDialog options(&mainWindow);
    options.setWindowTitle(QStringLiteral("   Options:   Global"));
    auto* layout = new QVBoxLayout(&options);
    auto* page = new InputPage(state, &mainWindow, &options);
    layout->addWidget(page);
    page->selectInputMethod(raw ? 2 : 0);
    page->selectPlayer(0);
    page->ApplyCaptions();
    if (mode == QStringLiteral("page-gun"))
        page->selectGroup(1);
    page->lstInput[2]->setCurrentRow(1);
    page->lstInput[2]->setFocus();
    options.resize(576, 346);
    options.move(320, 260);
    options.show();

    if (mode.startsWith(QStringLiteral("chooser"))) {
        // Created on the heap because this block ends before app.exec() starts. Closing the window
        // deletes it; otherwise its parent does.
        auto* chooser = new frmInput2(state, &options);
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        chooser->adjustSize();
        chooser->move(options.frameGeometry().center() - chooser->rect().center());
        chooser->cmbInputs[0]->setCurrentIndex(27);
        chooser->cmdOK[0]->setEnabled(true);
        chooser->show();
    } else if (mode.startsWith(QStringLiteral("ff-"))) {
        // Set before frmFF is constructed with the state. The result is 1 for ff-xinput, 2 for
        // ff-raw and 0 for the rest; ff-keymouse therefore uses method 0 and differs from
        // ff-direct only by the click on optADV[1].
        state.AdvOptsInputMethod = mode == QStringLiteral("ff-xinput") ? 1 : (raw ? 2 : 0);
        auto* dialog = new frmFF(state, &options);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->adjustSize();
        dialog->move(mainWindow.frameGeometry().center() - dialog->rect().center());
        if (mode == QStringLiteral("ff-keymouse"))
            dialog->optADV[1]->click();
        dialog->show();
    }
    return app.exec();
}
