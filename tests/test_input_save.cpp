/*
 * Drives the real options dialog with simulated clicks and keys, saves or cancels, and checks how
 * the input settings end up in the dialog session, in the AppState and in the configuration file.
 * The tests build on a first-run state in a temporary folder, often overwrite some global inputs,
 * open OptionsDialog for the global section or a game, and act on its InputPage. In
 * AppState::Settings, index 0 holds the built-in defaults, index 1 the global section, and a
 * game's section follows. Answers and handlers for modal windows are set up before the click that
 * opens them.
 */
#include "input/AdvancedOptionsDialog.h"
#include "input/InputChooserDialog.h"
#include "input/InputPage.h"
#include "input/core/InputNames.h"
#include "options/OptionsDialog.h"
#include "platform/LinkLabel.h"
#include "platform/MessageBox.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qvx;

namespace {

// Mouse events of an item view go to its viewport, and visualItemRect uses viewport coordinates.
// The scroll comes first so that the row's rectangle lies in the visible part. The single click
// selects the cell before the double click acts on it. The row must exist, so a -1 from RowOf is
// not a usable argument.
void DoubleClickCell(QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Matches the whole text and returns the first hit, or -1 if the action is not in the list. The
// page's lists run in parallel, so a row found in the list of action names also addresses the
// cells of that action in the other lists.
int RowOf(QListWidget* actions, const QString& action)
{
    for (int r = 0; r < actions->count(); ++r) {
        if (actions->item(r)->text() == action)
            return r;
    }
    return -1;
}

// Input names are stored with their double quotes as part of the value, both in the settings and
// in the file; InputAutoTrigger, a plain 1 or 0, has none.
QString Quoted(const QString& names)
{
    return QLatin1Char('"') + names + QLatin1Char('"');
}

// A failed read gives an empty list, so the contains() checks fail. Those checks compare complete
// lines, which makes spacing, quotes and order of names part of what is tested.
QStringList Lines(const QString& path)
{
    QString text;
    if (!ReadTextFileLines(path, text))
        return {};
    return text.split(QStringLiteral("\r\n"));
}

// A program folder as after the first start: Config present, the default inputs in the global section.
AppState FirstRunState(const QString& folder)
{
    AppState state = test::MakeState(folder);
    QDir().mkpath(folder + QStringLiteral("/Config"));
    RestoreDefaultInputs(state);
    state.EmulatorVersion = QStringLiteral("0.3a");
    return state;
}

} // namespace

// Qt Test runs the private slots as separate tests, except cleanup and the one ending in _data,
// which have special roles. The tests share no members: each builds its own temporary folder and
// state, so they can run alone or in another order.
class InputSaveTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs after each test and each data row, also when a failed check has returned early, so a
    // dialog left open cannot disturb the next test.
    void cleanup() { test::CloseModalWindows(); }

    // Follows one Save through the whole chain: page and sub-dialogs change the session's
    // WorkingValues, Save writes the file, and a fresh AppState reads it back.
    void saveCarriesInputsMethodAndForceFeedback()
    {
        QTemporaryDir dir;
        AppState state = FirstRunState(dir.path());
        QWidget mainWindow;
        mainWindow.resize(900, 700);
        mainWindow.show();
        // Declared after its parent mainWindow, so it is destroyed first. In the opposite order
        // the parent would try to delete a child that lives on the stack.
        OptionsDialog options(state, kGlobalTarget, &mainWindow);
        options.show();
        QTest::mouseClick(options.findChild<QToolButton*>(QStringLiteral("optOPT2")), Qt::LeftButton);
        auto* page = options.findChild<InputPage*>();
        QVERIFY(page && page->isVisible());
        QComboBox* methods = page->cmbInputType;
        QCOMPARE(methods->currentIndex(), 0);

        // XInput force feedback: switched on, threshold raised by ten.
        methods->setFocus();
        QTest::keyClick(methods, Qt::Key_Down);
        QCOMPARE(methods->currentIndex(), 1);
        bool advancedDone = false;
        // The handler has to be registered before the click on lblAdvOpts, because it acts on the
        // dialog that this click opens. The flag proves that it ran; without it, a dialog that
        // failed to appear would go unnoticed here.
        test::OnNextModal<AdvancedOptionsDialog>([&](AdvancedOptionsDialog& dialog) {
            QCheckBox* enable = dialog.chkFF[1];
            // Clicks near the left edge, where the check mark is drawn, since the middle of a wide
            // check box can lie outside its clickable part.
            QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
            dialog.barraD[7]->setFocus();
            QTest::keyClick(dialog.barraD[7], Qt::Key_PageUp);
            QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
            advancedDone = true;
        });
        QTest::mouseClick(page->lblAdvOpts, Qt::LeftButton);
        QTRY_VERIFY(advancedDone);

        // Raw Input, then a player-1 mouse 2 input into the third cell of Coin1.
        QTest::keyClick(methods, Qt::Key_Down);
        // The list position equals the stored method number: index 2 here is what the file later
        // shows as ;InputMethod=2.
        QCOMPARE(methods->currentIndex(), 2);
        bool chooserDone = false;
        test::OnNextModal<InputChooserDialog>([&](InputChooserDialog& chooser) {
            // The second entry selects device 2, so the picked MOUSE_LEFT_BUTTON is stored as
            // MOUSE2_LEFT_BUTTON.
            chooser.cmbHardN[1]->setCurrentIndex(1);
            if (test::PickName(chooser.cmbInputs[1], QStringLiteral("MOUSE_LEFT_BUTTON"))) {
                QTest::mouseClick(chooser.cmdOK[1], Qt::LeftButton);
                chooserDone = true;
            }
        });
        DoubleClickCell(page->lstInput[3], RowOf(page->lstInput[0], QStringLiteral("Coin1")));
        QTRY_VERIFY(chooserDone);

        // Auto trigger switched on.
        QTest::mouseClick(page->optTypeInputs[1], Qt::LeftButton);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        DoubleClickCell(page->lstInput[1], RowOf(page->lstInput[0], QStringLiteral("AutoTrigger")));
        QCOMPARE(options.session().WorkingValues[setting::InputAutoTrigger], QStringLiteral("1"));

        // The auto trigger question has left a record of a shown message box. It must be cleared,
        // or the check after Save would see that one instead of a message raised by Save.
        MessageBox::clearLastShown();
        QTest::mouseClick(options.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QVERIFY2(!MessageBox::lastShown(), "the configuration file was written");
        QCOMPARE(options.result(), int(QDialog::Accepted));

        const QStringList lines = Lines(ConfigFilePath(state));
        QVERIFY(!lines.isEmpty());
        QVERIFY(lines.contains(QStringLiteral(";InputMethod=2")));
        // The first two names were not touched, yet under Raw Input the key carries a device
        // number, KEY1_3; under DirectInput the default keys have none, as in KEY_1.
        QVERIFY(lines.contains(QStringLiteral("InputCoin1 = \"KEY1_3,JOY1_BUTTON10,MOUSE2_LEFT_BUTTON\"")));
        QVERIFY(
            lines.contains(QStringLiteral("InputOffscreen = \"KEY1_S,JOY1_BUTTON2,MOUSE1_RIGHT_BUTTON\"")));
        QVERIFY(lines.contains(QStringLiteral("InputStart2 = \"KEY1_2,JOY2_BUTTON9\"")));
        QVERIFY(lines.contains(QStringLiteral("InputAutoTrigger = 1")));
        QVERIFY(lines.contains(QStringLiteral("ForceFeedback = 1")));
        QVERIFY(lines.contains(QStringLiteral("XInputConstForceThreshold = 10")));

        // Read back, the file gives the same global settings.
        AppState reread = test::MakeState(dir.path());
        LoadConfigFile(reread);
        QCOMPARE(reread.Settings[1].InputMethod, quint8(2));
        // The writer leaves out inputs that have no assignment by default either.
        const QString none = QStringLiteral("\"NONE\"");
        for (int i = kFirstInput; i < kEntryCount; ++i) {
            const QString saved = options.session().WorkingValues[i];
            // An input that is "NONE" both in the session and in the defaults is missing from the
            // file and reads back as an empty string. If the default has an assignment, "NONE"
            // must be written, or the removal would be lost.
            const bool leftOut = saved == none && state.Settings[0].Entries[i].Value == none;
            QCOMPARE(reread.Settings[1].Entries[i].Value, leftOut ? QString() : saved);
        }
        QCOMPARE(reread.Settings[1].Entries[FindSettingIndex(reread, QStringLiteral("ForceFeedback"))].Value,
                 QStringLiteral("1"));
    }

    // Saves options for a game whose method differs from the global one. The input page is not
    // opened first, so Save itself must create the game's section without converting or replacing
    // the global names.
    void gameSaveKeepsTheGlobalInputs()
    {
        QTemporaryDir dir;
        AppState state = FirstRunState(dir.path());
        state.GameList.append(GameEntry{QStringLiteral("Lantern Drift"), QStringLiteral("lantdr"), true, 0});
        // The global options chose Raw Input, and the inputs name their devices.
        state.Settings[1].InputMethod = RawInputMethod;
        state.Settings[1].Entries[setting::InputOffscreen].Value =
            Quoted(QStringLiteral("KEY1_S,JOY1_BUTTON2,MOUSE1_RIGHT_BUTTON"));
        state.Settings[1].Entries[setting::InputStart2].Value =
            Quoted(QStringLiteral("KEY2_2,MOUSE2_BUTTON1"));
        // A copy taken before the dialog opens, as the reference for the comparison after Save.
        const SettingsSection before = state.Settings[1];
        QWidget mainWindow;
        mainWindow.resize(900, 700);
        mainWindow.show();
        // The target 0 is the position of the game in GameList, where the other tests pass
        // kGlobalTarget.
        OptionsDialog options(state, 0, &mainWindow);
        options.show();
        // A game without a section of its own is shown with DirectInput.
        QCOMPARE(options.findChild<InputPage*>()->inputMethod(), int(DirectInputMethod));
        QTest::mouseClick(options.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(options.result(), int(QDialog::Accepted));

        // Built-in defaults, global section and the new one for the game, which is named after the
        // entry's short name, lantdr.
        QCOMPARE(state.Settings.count(), 3);
        QCOMPARE(state.Settings[2].Name, QStringLiteral("lantdr"));
        QCOMPARE(state.Settings[2].InputMethod, quint8(DirectInputMethod));
        QCOMPARE(state.Settings[1].InputMethod, quint8(RawInputMethod));
        for (int i = kFirstInput; i < kEntryCount; ++i)
            QCOMPARE(state.Settings[1].Entries[i].Value, before.Entries[i].Value);
        const QStringList lines = Lines(ConfigFilePath(state));
        QVERIFY(lines.contains(QStringLiteral("InputStart2 = \"KEY2_2,MOUSE2_BUTTON1\"")));
        QVERIFY(
            lines.contains(QStringLiteral("InputOffscreen = \"KEY1_S,JOY1_BUTTON2,MOUSE1_RIGHT_BUTTON\"")));
        // contains() does not tell sections apart, but the game's section holds DirectInput, so
        // this line can come only from the global one.
        QVERIFY(lines.contains(QStringLiteral(";InputMethod=2")));
    }

    void methodThereAndBackKeepsDeviceNumbers_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("DirectInput") << "DirectInput";
        QTest::newRow("XInput") << "XInput";
    }
    // Runs once for each row of the _data slot. Start1 goes from KEY2_HOME to KEY_HOME under the
    // other method and must return to KEY2_HOME, so the device number has to survive a display
    // that does not show it.
    void methodThereAndBackKeepsDeviceNumbers()
    {
        QFETCH(QString, other);
        QTemporaryDir dir;
        AppState state = FirstRunState(dir.path());
        state.Settings[1].InputMethod = RawInputMethod;
        state.Settings[1].Entries[setting::InputStart1].Value =
            Quoted(QStringLiteral("KEY2_HOME,JOY1_BUTTON9"));
        state.Settings[1].Entries[setting::InputStart2].Value =
            Quoted(QStringLiteral("KEY2_2,MOUSE2_BUTTON1"));
        state.Settings[1].Entries[setting::InputCoin1].Value = Quoted(QStringLiteral("KEY2_5"));
        QWidget mainWindow;
        mainWindow.resize(900, 700);
        mainWindow.show();
        OptionsDialog options(state, kGlobalTarget, &mainWindow);
        options.show();
        QTest::mouseClick(options.findChild<QToolButton*>(QStringLiteral("optOPT2")), Qt::LeftButton);
        auto* page = options.findChild<InputPage*>();
        const int start1 = RowOf(page->lstInput[0], QStringLiteral("Start1"));
        const int coin1 = RowOf(page->lstInput[0], QStringLiteral("Coin1"));
        QCOMPARE(page->lstInput[1]->item(start1)->text(), QStringLiteral("KEY2_HOME"));

        QVERIFY(test::PickName(page->cmbInputType, other));
        QCOMPARE(page->lstInput[1]->item(start1)->text(), QStringLiteral("KEY_HOME"));
        // An input changed under the other method takes the names it was given.
        page->lstInput[1]->setCurrentRow(coin1);
        // KEY2_5 was the only name of Coin1, so deleting it leaves NONE. Going back to Raw Input
        // must not bring the old name back, unlike for the untouched inputs.
        QTest::keyClick(page->lstInput[1], Qt::Key_Delete);
        QVERIFY(test::PickName(page->cmbInputType, QStringLiteral("Raw Input")));
        QCOMPARE(page->lstInput[1]->item(start1)->text(), QStringLiteral("KEY2_HOME"));
        QCOMPARE(options.session().WorkingValues[setting::InputStart1],
                 Quoted(QStringLiteral("KEY2_HOME,JOY1_BUTTON9")));
        QCOMPARE(options.session().WorkingValues[setting::InputStart2],
                 Quoted(QStringLiteral("KEY2_2,MOUSE2_BUTTON1")));
        QCOMPARE(options.session().WorkingValues[setting::InputCoin1], Quoted(QStringLiteral("NONE")));

        QTest::mouseClick(options.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(options.result(), int(QDialog::Accepted));
        AppState reread = test::MakeState(dir.path());
        LoadConfigFile(reread);
        QCOMPARE(reread.Settings[1].Entries[setting::InputStart1].Value,
                 Quoted(QStringLiteral("KEY2_HOME,JOY1_BUTTON9")));
        QCOMPARE(reread.Settings[1].Entries[setting::InputStart2].Value,
                 Quoted(QStringLiteral("KEY2_2,MOUSE2_BUTTON1")));
        // Coin1 has a default assignment, so its "NONE" is written to the file and does not read
        // back as an empty string.
        QCOMPARE(reread.Settings[1].Entries[setting::InputCoin1].Value, Quoted(QStringLiteral("NONE")));
    }

    void saveUnderTheOpeningMethodKeepsUntouchedNames()
    {
        // Numbered names in a DirectInput file: a Save that changed other inputs keeps them.
        QTemporaryDir dir;
        AppState state = FirstRunState(dir.path());
        state.Settings[1].Entries[setting::InputStart2].Value =
            Quoted(QStringLiteral("KEY2_2,MOUSE2_BUTTON1"));
        QWidget mainWindow;
        mainWindow.resize(900, 700);
        mainWindow.show();
        OptionsDialog options(state, kGlobalTarget, &mainWindow);
        options.show();
        QTest::mouseClick(options.findChild<QToolButton*>(QStringLiteral("optOPT2")), Qt::LeftButton);
        auto* page = options.findChild<InputPage*>();
        // Row 0 is Start1, and list 2 holds its second name. Deleting that leaves just KEY_1,
        // while Start2, which was not edited, must keep KEY2_2 and MOUSE2_BUTTON1.
        page->lstInput[2]->setCurrentRow(0);
        QTest::keyClick(page->lstInput[2], Qt::Key_Delete);
        QTest::mouseClick(options.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(state.Settings[1].Entries[setting::InputStart2].Value,
                 Quoted(QStringLiteral("KEY2_2,MOUSE2_BUTTON1")));
        QCOMPARE(state.Settings[1].Entries[setting::InputStart1].Value, Quoted(QStringLiteral("KEY_1")));
    }

    // Restoring defaults bypasses the session's Save: after the confirmed question it changes the
    // global section in the state directly, so Cancel does not undo it.
    void restoredDefaultsStayAfterExit()
    {
        QTemporaryDir dir;
        AppState state = FirstRunState(dir.path());
        // Both values differ from the defaults, so the later checks can pass only if the restore
        // replaced them.
        state.Settings[1].Entries[setting::InputStart1].Value = Quoted(QStringLiteral("KEY_Z"));
        state.Settings[1].Entries[setting::InputAutoTrigger].Value = QStringLiteral("1");
        QWidget mainWindow;
        mainWindow.resize(900, 700);
        mainWindow.show();
        OptionsDialog options(state, kGlobalTarget, &mainWindow);
        options.show();
        QTest::mouseClick(options.findChild<QToolButton*>(QStringLiteral("optOPT2")), Qt::LeftButton);
        auto* page = options.findChild<InputPage*>();
        QCOMPARE(page->lstInput[1]->item(0)->text(), QStringLiteral("KEY_Z"));
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(page->lblLoadDefaults, Qt::LeftButton);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(page->lstInput[1]->item(0)->text(), QStringLiteral("KEY_1"));
        QTest::mouseClick(options.findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        QCOMPARE(options.result(), int(QDialog::Rejected));

        // The global section took the built-in inputs at once; leaving without Save writes no file.
        QCOMPARE(state.Settings[1].Entries[setting::InputStart1].Value,
                 state.Settings[0].Entries[setting::InputStart1].Value);
        QCOMPARE(state.Settings[1].Entries[setting::InputAutoTrigger].Value, QStringLiteral("0"));
        // FirstRunState creates only the Config folder, so a file here could come only from the
        // dialog.
        QVERIFY(!QFileInfo::exists(ConfigFilePath(state)));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// here, after the class definition; without it the test would not link.
QVX_TEST_MAIN(InputSaveTest)
#include "test_input_save.moc"
