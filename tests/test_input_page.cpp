/*
 * Operates the input page with simulated clicks and keys, then checks the grid, the session's
 * working values and the global section. A Fixture builds the page in a plain dialog above a main
 * window and offers helpers that address cells by column and row. Dialogs opened by the page are
 * modal, so a test first queues an answer through the helpers and then performs the click that
 * opens them. Message boxes are answered in advance through MessageBox and inspected afterwards.
 * The setup order matters: defaults, the test's own changes, the copy into the session, then the
 * page.
 */
#include "input/AdvancedOptionsDialog.h"
#include "input/InputChooserDialog.h"
#include "input/InputPage.h"
#include "input/core/InputNames.h"
#include "platform/LinkLabel.h"
#include "platform/MessageBox.h"
#include "settings/core/SettingsOps.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace qvx;

namespace {

// Gives a list of names the quotes it has in storage. The values of option rows, 0 and 1, are
// stored without them and are written plainly in the tests.
QString Quoted(const QString& names)
{
    return QLatin1Char('"') + names + QLatin1Char('"');
}

// The page inside a plain dialog standing for the options dialog, loaded as the options dialog loads it.
struct Fixture {
    // State and session are declared before the windows, so they are destroyed after them and
    // outlive the page that works on them.
    AppState state = test::MakeState(QStringLiteral("/nowhere"));
    OptionsSession session; // the opening of the options dialog the page belongs to
    QWidget mainWindow;
    // Declared after its parent, so it is destroyed first and leaves the parent's child list. In
    // the other order the parent would try to delete a member object.
    QDialog options{&mainWindow};
    // Not owned here: the layout makes the page a child of the options dialog, which deletes it.
    InputPage* page = nullptr;

    // The prepare function changes the state before the page sees it. The method uses the combo
    // box order: 0 DirectInput, 1 XInput, 2 Raw Input.
    explicit Fixture(const std::function<void(AppState&)>& prepare = {}, int method = 0)
    {
        // Comes before prepare, or the defaults would overwrite what the test has set.
        RestoreDefaultInputs(state);
        // The default argument is an empty function, and calling that would throw.
        if (prepare)
            prepare(state);
        // Copied after prepare, so a changed input reaches the session as well as the global
        // section.
        for (int i = kFirstInput; i < kEntryCount; ++i)
            session.WorkingValues[i] = state.Settings[1].Entries[i].Value;
        // The effective value gives the row a 0 or 1 even when a test leaves the global entry
        // empty.
        session.WorkingValues[kCrosshairs] = GetEffectiveValue(state, session, kCrosshairs);
        page = new InputPage(state, session, &mainWindow, &options);
        auto* layout = new QVBoxLayout(&options);
        layout->addWidget(page);
        // A new page has no method selected, so one is chosen here as the options dialog would do.
        // Raw Input renames the working values at this point.
        page->selectInputMethod(method);
        page->selectPlayer(0);
        mainWindow.setGeometry(40, 40, 1000, 760);
        mainWindow.show();
        options.resize(640, 400);
        options.move(100, 100); // whole on the 800 x 600 test screen
        options.show();
    }

    // Column 0 holds the actions and 1 to 3 the names. The lookup goes by object name and gives
    // null for other numbers.
    QListWidget* Column(int i) const
    {
        return page->findChild<QListWidget*>(QStringLiteral("lstInput%1").arg(i));
    }
    // Reads the column of the group shown at the moment, from top to bottom.
    QStringList Texts(int column) const
    {
        QStringList texts;
        for (int r = 0; r < Column(column)->count(); ++r)
            texts << Column(column)->item(r)->text();
        return texts;
    }
    // The row must exist: item() gives null for a row outside the list, as in the empty race group
    // of player 2.
    QString Cell(int column, int row) const { return Column(column)->item(row)->text(); }
    // Gives -1 for an action that is not on show, so the group and player must be chosen first.
    // Rows also differ between groups and have to be looked up again after a change.
    int RowOf(const QString& action) const { return Texts(0).indexOf(action); }
    // Clicks the radio button by its object name, so the page reacts as it would to the user.
    void Choose(const char* button)
    {
        QTest::mouseClick(page->findChild<QRadioButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // Item views take mouse events on their viewport, so the click goes there. Scrolling comes
    // first, because a row outside the visible part has a rectangle the click could not hit.
    void ClickCell(int column, int row)
    {
        QListWidget* list = Column(column);
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    void DoubleClickCell(int column, int row)
    {
        QListWidget* list = Column(column);
        list->scrollToItem(list->item(row));
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // A plain click goes first, as with a real mouse, so the cell is current when the double
        // click arrives.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

// The window frame is unknown until a window is shown, so a few pixels of difference are allowed.
bool Centred(const QRect& window, const QRect& over)
{
    // Compares the centres and not the corners, so the windows may differ in size. An offset of 3
    // pixels on an axis passes and 4 fails.
    const QPoint offset = window.center() - over.center();
    if (qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3)
        return true;
    // A failed QVERIFY would show just the expression, so the two rectangles are logged here.
    qWarning() << window << "is not centred over" << over;
    return false;
}

// Answers the chooser once it is open: picks name in row (with device index, -1 to keep) and presses OK.
void AnswerChooser(bool* done, int row, const QString& name, int device = -1, QRect* geometry = nullptr,
                   QWidget** owner = nullptr)
{
    // Call this before the action that opens the chooser. The variables are captured by value
    // because the function runs after this helper has returned; the pointers must lead to objects
    // of the test that still exist then.
    test::OnNextModal<InputChooserDialog>([=](InputChooserDialog& chooser) {
        if (geometry)
            *geometry = chooser.frameGeometry();
        if (owner)
            *owner = chooser.parentWidget();
        // The device index counts from 0, so 1 selects device 2 and the choice reads KEY2_A.
        if (device >= 0)
            chooser.cmbHardN[row]->setCurrentIndex(device);
        // Without the name in the list, OK is not pressed and done stays false, which makes the
        // waiting test fail.
        if (test::PickName(chooser.cmbInputs[row], name)) {
            QTest::mouseClick(chooser.cmdOK[row], Qt::LeftButton);
            *done = true;
        }
    });
}

// Closes whatever modal window opens next with Esc, and says which one it was.
void EscapeModal(QString* seen)
{
    // The text stays empty if no modal window appears, so a test can also use this to show that
    // nothing opened.
    test::OnNextModal<QWidget>([=](QWidget& modal) {
        *seen = modal.objectName();
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
}

} // namespace

// The slots share no data: a test builds its own Fixture, so they can run alone or in another
// order.
class InputPageTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this after each test and data row. A window left open by a failed test would
    // block the ones that follow.
    void cleanup() { test::CloseModalWindows(); }

    // Pins the object names and starting state that the Fixture and the other tests depend on.
    void controlsOfThePage()
    {
        Fixture f;
        auto* methods = f.page->findChild<QComboBox*>(QStringLiteral("cmbInputType"));
        QCOMPARE(methods, f.page->cmbInputType);
        // The position in this list is the number stored as the input method, so the order must
        // stay: 0, 1, 2.
        QCOMPARE(methods->count(), 3);
        QCOMPARE(methods->itemText(0), QStringLiteral("DirectInput"));
        QCOMPARE(methods->itemText(1), QStringLiteral("XInput"));
        QCOMPARE(methods->itemText(2), QStringLiteral("Raw Input"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(f.page->findChild<QRadioButton*>(QStringLiteral("optTypeInputs%1").arg(i)));
        QVERIFY(f.page->optTypeInputs[0]->isChecked());
        QVERIFY(f.page->optPlayer[0]->isChecked());
        QCOMPARE(f.page->optPlayer[0]->text(), QStringLiteral("1"));
        QCOMPARE(f.page->optPlayer[1]->text(), QStringLiteral("2"));
        QCOMPARE(f.page->optPlayer[0]->parentWidget()->objectName(), QStringLiteral("Frame1"));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(f.Column(i));
            // The four lists form one table by position alone. Sorting one of them would put names
            // beside the wrong actions.
            QVERIFY(!f.Column(i)->isSortingEnabled());
        }
        QVERIFY(f.page->findChild<QLabel*>(QStringLiteral("lblLoadDefaults")));
        QVERIFY(f.page->findChild<QLabel*>(QStringLiteral("lblAdvOpts")));
    }

    void noMethodSelectedBeforeTheDialogChoosesOne()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        // Built without the Fixture, which would already have selected a method.
        InputPage page(state, session, nullptr, nullptr);
        QCOMPARE(page.inputMethod(), -1);
        QCOMPARE(page.cmbInputType->currentIndex(), -1);
    }

    // Buttons are given by object name, where optPlayer0 is player 1. The counts match the action
    // lists of the tests for InputRows.
    void gridRowsPerGroupAndPlayer_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("player");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("basics 1") << "optTypeInputs0"
                                  << "optPlayer0" << 19 << "Start1"
                                  << "Shoot";
        QTest::newRow("basics 2") << "optTypeInputs0"
                                  << "optPlayer1" << 15 << "Start2"
                                  << "Shoot2";
        QTest::newRow("gun 1") << "optTypeInputs1"
                               << "optPlayer0" << 10 << "GunDown"
                               << "Show Crosshairs";
        QTest::newRow("gun 2") << "optTypeInputs1"
                               << "optPlayer1" << 10 << "GunDown2"
                               << "Show Crosshairs";
        QTest::newRow("race 1") << "optTypeInputs2"
                                << "optPlayer0" << 18 << "Steering"
                                << "HandBrake";
        // Race has no rows for the second player. The first and last texts are not looked at in
        // this case.
        QTest::newRow("race 2") << "optTypeInputs2"
                                << "optPlayer1" << 0 << ""
                                << "";
        QTest::newRow("others 1") << "optTypeInputs3"
                                  << "optPlayer0" << 22 << "TwinJoyCrouch"
                                  << "AnalogJoyEvent";
        QTest::newRow("others 2") << "optTypeInputs3"
                                  << "optPlayer1" << 6 << "TwinJoyDown2"
                                  << "TwinJoyTurbo2";
    }
    void gridRowsPerGroupAndPlayer()
    {
        QFETCH(QString, group);
        QFETCH(QString, player);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        Fixture f;
        f.Choose(qPrintable(player));
        f.Choose(qPrintable(group));
        // The name columns need an entry even where a cell is empty, or the rows would no longer
        // line up.
        for (int c = 0; c < 4; ++c)
            QCOMPARE(f.Column(c)->count(), count);
        // With no rows there is no item to read, so the checks below must be skipped.
        if (count == 0)
            return;
        QCOMPARE(f.Cell(0, 0), first);
        QCOMPARE(f.Cell(0, count - 1), last);
        for (int r = 0; r < count; ++r) {
            // The item of the action column carries the index of its setting. Deriving the text
            // from that index shows that both belong to the same setting.
            const int index = f.Column(0)->item(r)->data(Qt::UserRole).toInt();
            const QString expected = index == kCrosshairs ? QStringLiteral("Show Crosshairs")
                                                          : ActionText(f.state.Settings.Name(index));
            QCOMPARE(f.Cell(0, r), expected);
        }
    }

    // The second player's race group is empty, so the handlers run without a current item and must
    // neither open a window nor change a value.
    void emptyGridIgnoresDoubleClickAndDelete()
    {
        Fixture f;
        f.Choose("optPlayer1");
        f.Choose("optTypeInputs2");
        const auto before = f.session.WorkingValues;
        // A fixed point is used because there is no item whose rectangle could be asked for.
        QTest::mouseDClick(f.Column(1)->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        f.Column(1)->setFocus();
        QTest::keyClick(f.Column(1), Qt::Key_Delete);
        QTest::keyClick(f.Column(1), Qt::Key_Return);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f.session.WorkingValues, before);
    }

    void defaultsShowInTheGrid()
    {
        Fixture f;
        // Row 0 is Start1 with the value "KEY_1,JOY1_BUTTON9": two names fill two cells and the
        // third stays empty.
        QCOMPARE(f.Cell(1, 0), QStringLiteral("KEY_1"));
        QCOMPARE(f.Cell(2, 0), QStringLiteral("JOY1_BUTTON9"));
        QCOMPARE(f.Cell(3, 0), QString());
        f.Choose("optTypeInputs1");
        const int crosshairs = f.RowOf(QStringLiteral("Show Crosshairs"));
        QCOMPARE(f.Cell(1, crosshairs), QStringLiteral("0"));
        QCOMPARE(f.Cell(1, f.RowOf(QStringLiteral("AutoTrigger"))), QStringLiteral("0"));
        const int offscreen = f.RowOf(QStringLiteral("Offscreen"));
        QCOMPARE(f.Cell(3, offscreen), QStringLiteral("MOUSE_RIGHT_BUTTON"));
        QCOMPARE(f.Cell(1, f.RowOf(QStringLiteral("GunDown"))), QStringLiteral("KEY_DOWN"));
    }

    void valueWithNoneShowsEmptyCells()
    {
        Fixture f([](AppState& s) {
            // Put into the global section before loading, so the value takes the same way to the
            // grid as a stored one.
            s.Settings[1].Entries[setting::InputTrigger].Value = Quoted(QStringLiteral("KEY_A,NONE"));
        });
        f.Choose("optTypeInputs1");
        const int row = f.RowOf(QStringLiteral("Trigger"));
        QCOMPARE(f.Cell(1, row), QStringLiteral("KEY_A"));
        QCOMPARE(f.Cell(2, row), QString());
        QCOMPARE(f.Cell(3, row), QString());
    }

    // The grid shows three names of a longer value. Showing it changes nothing, but the first edit
    // rebuilds the value from the cells and drops the fourth name.
    void fourNamesShowAsThreeAndEditingKeepsThree()
    {
        Fixture f([](AppState& s) {
            s.Settings[1].Entries[setting::InputStart1].Value =
                Quoted(QStringLiteral("KEY_A,KEY_B,JOY1_UP,KEY_D"));
        });
        // Joining the three cells without a separator checks them in one comparison.
        QCOMPARE(f.Texts(1)[0] + f.Texts(2)[0] + f.Texts(3)[0], QStringLiteral("KEY_AKEY_BJOY1_UP"));
        bool done = false;
        // Queued before the double click, because the chooser is modal and the click may not
        // return until it is closed.
        AnswerChooser(&done, ChooserKeyboard, QStringLiteral("KEY_X"));
        f.DoubleClickCell(2, 0);
        QTRY_VERIFY(done);
        QCOMPARE(f.Cell(2, 0), QStringLiteral("KEY_X"));
        // KEY_X replaces KEY_B in the second cell and KEY_D is gone.
        QCOMPARE(f.session.WorkingValues[setting::InputStart1],
                 Quoted(QStringLiteral("KEY_A,KEY_X,JOY1_UP")));
        // The global section changes only on Save.
        QCOMPARE(f.state.Settings[1].Entries[setting::InputStart1].Value,
                 Quoted(QStringLiteral("KEY_A,KEY_B,JOY1_UP,KEY_D")));
    }

    void clearingACellOfFourNamesKeepsTheOtherShownTwo()
    {
        Fixture f([](AppState& s) {
            s.Settings[1].Entries[setting::InputStart1].Value =
                Quoted(QStringLiteral("KEY_A,KEY_B,JOY1_UP,KEY_D,KEY_E"));
        });
        f.ClickCell(1, 0);
        QTest::keyClick(f.Column(1), Qt::Key_Delete);
        // The cleared cell stays empty on screen, while the stored value closes the gap: cells "",
        // KEY_B, JOY1_UP become "KEY_B,JOY1_UP".
        QCOMPARE(f.Cell(1, 0), QString());
        QCOMPARE(f.session.WorkingValues[setting::InputStart1], Quoted(QStringLiteral("KEY_B,JOY1_UP")));
    }

    // Clears Coin1 cell by cell, from "KEY_3,JOY1_BUTTON10" over the joystick name alone to
    // "NONE".
    void deleteClearsCellsUntilNone()
    {
        Fixture f;
        const int coin = f.RowOf(QStringLiteral("Coin1"));
        f.ClickCell(1, coin);
        QTest::keyClick(f.Column(1), Qt::Key_Delete);
        QCOMPARE(f.Cell(1, coin), QString());
        QCOMPARE(f.session.WorkingValues[setting::InputCoin1], Quoted(QStringLiteral("JOY1_BUTTON10")));
        // Delete in the action column does nothing.
        f.ClickCell(0, coin);
        QTest::keyClick(f.Column(0), Qt::Key_Delete);
        QCOMPARE(f.Cell(0, coin), QStringLiteral("Coin1"));
        f.ClickCell(2, coin);
        QTest::keyClick(f.Column(2), Qt::Key_Delete);
        // Clearing the last name must leave the word NONE and not an empty value.
        QCOMPARE(f.session.WorkingValues[setting::InputCoin1], QStringLiteral("\"NONE\""));
        f.ClickCell(3, coin);
        QTest::keyClick(f.Column(3), Qt::Key_Delete);
        // Delete on a cell that is already empty leaves NONE in place.
        QCOMPARE(f.session.WorkingValues[setting::InputCoin1], QStringLiteral("\"NONE\""));
        // Other keys leave the cell alone.
        f.ClickCell(1, 0);
        QTest::keyClick(f.Column(1), Qt::Key_Backspace);
        QCOMPARE(f.session.WorkingValues[setting::InputStart1], Quoted(QStringLiteral("KEY_1,JOY1_BUTTON9")));
    }

    void chooserFillsAnEmptyCell()
    {
        Fixture f;
        const int coin = f.RowOf(QStringLiteral("Coin1"));
        bool done = false;
        AnswerChooser(&done, ChooserMouse, QStringLiteral("MOUSE_MIDDLE_BUTTON"));
        // Coin1 has two names by default, so the third cell is free and the new name is added at
        // the end.
        f.DoubleClickCell(3, coin);
        QTRY_VERIFY(done);
        QCOMPARE(f.session.WorkingValues[setting::InputCoin1],
                 Quoted(QStringLiteral("KEY_3,JOY1_BUTTON10,MOUSE_MIDDLE_BUTTON")));
    }

    // The index is given as a number, 126 for AutoTrigger and 28 for the crosshairs, so a shifted
    // settings table shows up here. Answers are stored as int because the column has that type.
    void optionRowsAsk_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("auto trigger yes") << "AutoTrigger" << 126 << "0" << int(QMessageBox::Yes) << "1";
        QTest::newRow("auto trigger no") << "AutoTrigger" << 126 << "1" << int(QMessageBox::No) << "0";
        // Starts from 1 on purpose: Cancel keeps the 1, whereas No would turn it into 0.
        QTest::newRow("auto trigger cancel")
            << "AutoTrigger" << 126 << "1" << int(QMessageBox::Cancel) << "1";
        QTest::newRow("crosshairs yes") << "Show Crosshairs" << 28 << "0" << int(QMessageBox::Yes) << "1";
        QTest::newRow("crosshairs cancel")
            << "Show Crosshairs" << 28 << "0" << int(QMessageBox::Cancel) << "0";
    }
    void optionRowsAsk()
    {
        QFETCH(QString, action);
        QFETCH(int, index);
        QFETCH(QString, stored);
        QFETCH(int, answer);
        QFETCH(QString, result);
        // Capturing by reference is enough, as the function is called within the constructor.
        Fixture f([&](AppState& s) { s.Settings[1].Entries[index].Value = stored; });
        f.Choose("optTypeInputs1");
        const int row = f.RowOf(action);
        QCOMPARE(f.Cell(1, row), stored);
        // Must be set before the double click, which asks the question at once.
        MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
        f.DoubleClickCell(1, row);
        // Checked before the lines below read through the pointer.
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->title, action);
        QCOMPARE(MessageBox::lastShown()->text, LocalText(0, msg::EnableOptionQuestion));
        QCOMPARE(MessageBox::lastShown()->icon, QMessageBox::Question);
        QCOMPARE(MessageBox::lastShown()->buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(f.session.WorkingValues[index], result);
        QCOMPARE(f.Cell(1, row), result);
    }

    // An option has a single value, shown in column 1. Columns 2 and 3 must open neither the
    // question nor the chooser, for the player's own option and the shared one.
    void optionRowsReactOnlyInColumnOne()
    {
        Fixture f;
        f.Choose("optPlayer1");
        f.Choose("optTypeInputs1");
        const auto before = f.session.WorkingValues;
        for (const QString& action : {QStringLiteral("AutoTrigger2"), QStringLiteral("Show Crosshairs")}) {
            for (int column : {2, 3}) {
                QString seen;
                // Armed although nothing should open: a chooser appearing by mistake is closed and
                // leaves its name, so the test fails instead of hanging.
                EscapeModal(&seen);
                f.DoubleClickCell(column, f.RowOf(action));
                // Lets queued events run, so a window opened with a delay would be noticed too.
                QCoreApplication::processEvents();
                QCOMPARE(seen, QString());
                QVERIFY(!MessageBox::lastShown());
            }
        }
        QCOMPARE(f.session.WorkingValues, before);
    }

    // Delete switches an option to 0 instead of writing NONE, which would not be an option value.
    void deleteOnAnOptionRowSwitchesItOff()
    {
        Fixture f([](AppState& s) {
            s.Settings[1].Entries[setting::InputAutoTrigger2].Value = QStringLiteral("1");
            s.Settings[1].Entries[setting::Crosshairs].Value = QStringLiteral("1");
        });
        f.Choose("optPlayer1");
        f.Choose("optTypeInputs1");
        const int autoTrigger = f.RowOf(QStringLiteral("AutoTrigger2"));
        f.ClickCell(1, autoTrigger);
        QTest::keyClick(f.Column(1), Qt::Key_Delete);
        QCOMPARE(f.session.WorkingValues[setting::InputAutoTrigger2], QStringLiteral("0"));
        QCOMPARE(f.Cell(1, autoTrigger), QStringLiteral("0"));
        const int crosshairs = f.RowOf(QStringLiteral("Show Crosshairs"));
        // Pressed in column 2, yet the value in column 1 changes: Delete counts for the option row
        // as a whole.
        f.ClickCell(2, crosshairs);
        QTest::keyClick(f.Column(2), Qt::Key_Delete);
        QCOMPARE(f.session.WorkingValues[setting::Crosshairs], QStringLiteral("0"));
        QCOMPARE(f.Cell(1, crosshairs), QStringLiteral("0"));
        QCOMPARE(f.Cell(2, crosshairs), QString());
    }

    // Switches the method and back, checking values, cells and the stored method number along the
    // way.
    void rawInputRenamesAndBack()
    {
        Fixture f([](AppState& s) {
            s.Settings[1].Entries[setting::InputGunX2].Value =
                Quoted(QStringLiteral("MOUSE_XAXIS,JOY2_XAXIS"));
            // Starts with a device number already in place, to see it removed later under
            // DirectInput.
            s.Settings[1].Entries[setting::InputCoin2].Value = Quoted(QStringLiteral("KEY2_A"));
        });
        QComboBox* methods = f.page->cmbInputType;
        methods->setFocus();
        // End jumps to the last entry of the combo box, so the change comes from the keyboard and
        // not from a call.
        QTest::keyClick(methods, Qt::Key_End); // the user picks Raw Input
        QCOMPARE(f.page->inputMethod(), 2);
        // The choice is written to the state at once. The cast gives both sides of the comparison
        // the same type.
        QCOMPARE(f.state.Settings[0].InputMethod, quint8(2));
        QCOMPARE(f.session.WorkingValues[setting::InputOffscreen],
                 Quoted(QStringLiteral("KEY1_S,JOY1_BUTTON2,MOUSE1_RIGHT_BUTTON")));
        QCOMPARE(f.session.WorkingValues[setting::InputStart2],
                 Quoted(QStringLiteral("KEY1_2,JOY2_BUTTON9")));
        // The mouse takes the number of the second player, while the joystick keeps the one it
        // had.
        QCOMPARE(f.session.WorkingValues[setting::InputGunX2],
                 Quoted(QStringLiteral("MOUSE2_XAXIS,JOY2_XAXIS")));
        QCOMPARE(f.Cell(1, 0), QStringLiteral("KEY1_1"));
        f.Choose("optTypeInputs1");
        QCOMPARE(f.Cell(3, f.RowOf(QStringLiteral("Offscreen"))), QStringLiteral("MOUSE1_RIGHT_BUTTON"));

        const auto once = f.session.WorkingValues;
        // Choosing the method already in use must not number the names again.
        f.page->selectInputMethod(2);
        QCOMPARE(f.session.WorkingValues, once);

        QTest::keyClick(methods, Qt::Key_Home); // back to DirectInput
        QCOMPARE(f.state.Settings[0].InputMethod, quint8(0));
        // KEY2_A becomes KEY_A: generic names keep no keyboard number.
        QCOMPARE(f.session.WorkingValues[setting::InputCoin2], Quoted(QStringLiteral("KEY_A")));
        QCOMPARE(f.session.WorkingValues[setting::InputOffscreen],
                 Quoted(QStringLiteral("KEY_S,JOY1_BUTTON2,MOUSE_RIGHT_BUTTON")));
        QCOMPARE(f.Cell(3, f.RowOf(QStringLiteral("Offscreen"))), QStringLiteral("MOUSE_RIGHT_BUTTON"));
        f.page->selectInputMethod(1);
        QCOMPARE(f.state.Settings[0].InputMethod, quint8(1));
        QCOMPARE(f.session.WorkingValues[setting::InputCoin2], Quoted(QStringLiteral("KEY_A")));
    }

    // Raw Input is active from the start, so the chooser's device number goes into a keyboard
    // name.
    void chooserOpensOverTheOptionsDialogWithDeviceNumbers()
    {
        Fixture f({}, RawInputMethod);
        bool done = false;
        QRect geometry;
        QWidget* owner = nullptr;
        AnswerChooser(&done, ChooserKeyboard, QStringLiteral("KEY_A"), 1, &geometry, &owner);
        f.DoubleClickCell(1, f.RowOf(QStringLiteral("Coin1")));
        QTRY_VERIFY(done);
        // The chooser belongs to the options dialog and not to the main window, so it stays above
        // the dialog it was opened from.
        QCOMPARE(owner, static_cast<QWidget*>(&f.options));
        QVERIFY(Centred(geometry, f.options.frameGeometry()));
        QCOMPARE(f.Cell(1, f.RowOf(QStringLiteral("Coin1"))), QStringLiteral("KEY2_A"));
        // The edited first cell changes and the joystick name beside it stays.
        QCOMPARE(f.session.WorkingValues[setting::InputCoin1],
                 Quoted(QStringLiteral("KEY2_A,JOY1_BUTTON10")));
    }

    void escapeInTheChooserLeavesTheCell()
    {
        Fixture f;
        const auto before = f.session.WorkingValues;
        QString seen;
        EscapeModal(&seen);
        f.DoubleClickCell(2, 0);
        // The object name shows that the chooser was what opened. The check waits until the window
        // has been seen.
        QTRY_COMPARE(seen, QStringLiteral("frmInput2"));
        QCOMPARE(f.Cell(2, 0), QStringLiteral("JOY1_BUTTON9"));
        QCOMPARE(f.session.WorkingValues, before);
    }

    // Enter does what a double click does, so the grid can be used without the mouse.
    void enterOnACellOpensTheChooser()
    {
        Fixture f;
        f.ClickCell(3, 2);
        QString seen;
        EscapeModal(&seen);
        QTest::keyClick(f.Column(3), Qt::Key_Return);
        QTRY_COMPARE(seen, QStringLiteral("frmInput2"));
        // Left and right move along the row.
        QTest::keyClick(f.Column(3), Qt::Key_Left);
        // Asks the dialog for its focus widget, which does not depend on the window being the
        // active one.
        QCOMPARE(f.options.focusWidget(), static_cast<QWidget*>(f.Column(2)));
        QCOMPARE(f.Column(2)->currentRow(), 2);
    }

    // Crosshairs come from the global value, or 0 if that is empty. Under Raw Input the restored
    // names must already have their device numbers.
    void restoreDefaults_data()
    {
        QTest::addColumn<QString>("globalCrosshairs");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("crosshairs");
        QTest::addColumn<QString>("offscreen");
        QTest::newRow("crosshairs from global") << "1" << 0 << "1"
                                                << "\"KEY_S,JOY1_BUTTON2,MOUSE_RIGHT_BUTTON\"";
        QTest::newRow("no global crosshairs") << "" << 0 << "0"
                                              << "\"KEY_S,JOY1_BUTTON2,MOUSE_RIGHT_BUTTON\"";
        QTest::newRow("raw input") << "" << 2 << "0"
                                   << "\"KEY1_S,JOY1_BUTTON2,MOUSE1_RIGHT_BUTTON\"";
    }
    void restoreDefaults()
    {
        QFETCH(QString, globalCrosshairs);
        QFETCH(int, method);
        QFETCH(QString, crosshairs);
        QFETCH(QString, offscreen);
        Fixture f(
            [&](AppState& s) {
                // A changed input, an optional crosshairs value and an empty Vsync: restoring must
                // replace the first and leave the last empty.
                s.Settings[1].Entries[setting::InputOffscreen].Value = Quoted(QStringLiteral("KEY_Q"));
                s.Settings[1].Entries[kCrosshairs].Value = globalCrosshairs;
                s.Settings[1].Entries[kVsync].Value = QString();
            },
            method);
        // Set after the page was built, so these edits exist in the session alone and stand for
        // unsaved changes.
        f.session.WorkingValues[setting::InputStart1] = Quoted(QStringLiteral("KEY_Z"));
        f.session.WorkingValues[kCrosshairs] = QStringLiteral("1");
        f.session.WorkingValues[kVsync] = QStringLiteral("1");
        f.Choose("optTypeInputs1");
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(f.page->lblLoadDefaults, Qt::LeftButton);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->title, LocalText(0, msg::ConfirmationTitle));
        QCOMPARE(MessageBox::lastShown()->text, LocalText(0, msg::LoadDefaultsQuestion));
        QCOMPARE(MessageBox::lastShown()->icon, QMessageBox::Question);
        QCOMPARE(MessageBox::lastShown()->buttons, QMessageBox::Yes | QMessageBox::No);
        // Compared with section 0, which still holds the default text, so the global section has
        // been restored at once and not on Save.
        QCOMPARE(f.state.Settings[1].Entries[setting::InputOffscreen].Value,
                 f.state.Settings[0].Entries[setting::InputOffscreen].Value);
        QCOMPARE(f.session.WorkingValues[setting::InputOffscreen], offscreen);
        // The unsaved KEY_Z is discarded, and the default appears in the form of the current
        // method.
        QCOMPARE(f.session.WorkingValues[setting::InputStart1],
                 method == 2 ? Quoted(QStringLiteral("KEY1_1,JOY1_BUTTON9"))
                             : Quoted(QStringLiteral("KEY_1,JOY1_BUTTON9")));
        // The session held 1 before; with an empty global value the result is 0, so the edit does
        // not survive.
        QCOMPARE(f.session.WorkingValues[kCrosshairs], crosshairs);
        QCOMPARE(f.session.WorkingValues[kVsync],
                 QStringLiteral("1")); // inherited, so Save leaves Vsync alone
        QCOMPARE(f.state.Settings[1].Entries[kVsync].Value, QString());
        const int row = f.RowOf(QStringLiteral("Show Crosshairs"));
        QCOMPARE(f.Cell(1, row), crosshairs);
        // The grid must be refilled after the restore, so the first cell is compared with the
        // first name of the expected value.
        QCOMPARE(f.Cell(1, f.RowOf(QStringLiteral("Offscreen"))), SplitInputCells(offscreen)[0]);
    }

    void restoreDefaultsAnsweredNoChangesNothing()
    {
        Fixture f([](AppState& s) {
            s.Settings[1].Entries[setting::InputOffscreen].Value = Quoted(QStringLiteral("KEY_Q"));
        });
        f.session.WorkingValues[setting::InputStart1] = Quoted(QStringLiteral("KEY_Z"));
        const auto before = f.session.WorkingValues;
        MessageBox::setNextAnswer(QMessageBox::No);
        // Reached from the keyboard too.
        f.page->lblLoadDefaults->setFocus();
        QTest::keyClick(f.page->lblLoadDefaults, Qt::Key_Space);
        // Without this check the test would also pass if the key had no effect and no question was
        // asked.
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(f.session.WorkingValues, before);
        QCOMPARE(f.state.Settings[1].Entries[setting::InputOffscreen].Value, Quoted(QStringLiteral("KEY_Q")));
    }

    // The four lists must move as one table, whichever of them the user clicks, scrolls or steers
    // with keys.
    void columnsKeepTheSameRowAndTopRow()
    {
        Fixture f;
        // Made lower so that the 22 rows of this group do not fit and a scroll bar is needed.
        f.options.resize(640, 260);
        f.Choose("optTypeInputs3");
        // The new size takes effect with later events, so the range of the scroll bar is waited
        // for.
        QTRY_VERIFY(f.Column(3)->verticalScrollBar()->maximum() > 0);
        f.ClickCell(2, 4);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(f.Column(c)->currentRow(), 4);
        QTest::keyClick(f.Column(2), Qt::Key_Down);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(f.Column(c)->currentRow(), 5);
        QScrollBar* bar = f.Column(3)->verticalScrollBar();
        // Scrolls the last column, and the other three have to follow to the same value.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(f.Column(c)->verticalScrollBar()->value(), bar->value());
        // Moving down in the action column drags the others along.
        f.Column(0)->setFocus();
        QTest::keyClick(f.Column(0), Qt::Key_Home);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(f.Column(c)->currentRow(), 0);
            QCOMPARE(f.Column(c)->verticalScrollBar()->value(), 0);
        }
    }

    void advancedOptionsOpenOverTheMainWindow_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("DirectInput") << 0;
        QTest::newRow("XInput") << 1;
        QTest::newRow("Raw Input") << 2;
    }
    // The panel shown must match the method chosen on the page, and Save must place its values in
    // the session's pending ones.
    void advancedOptionsOpenOverTheMainWindow()
    {
        QFETCH(int, method);
        Fixture f({}, method);
        bool done = false;
        QWidget* owner = nullptr;
        QRect geometry;
        int panel = -1;
        int shownMethod = -1;
        // Captured by reference, which holds because the test waits for done before its variables
        // go out of scope.
        test::OnNextModal<AdvancedOptionsDialog>([&](AdvancedOptionsDialog& dialog) {
            owner = dialog.parentWidget();
            shownMethod = dialog.inputMethod();
            geometry = dialog.frameGeometry();
            // Looks for the visible panel while the dialog is open, as isVisible gives false for
            // the parts of a hidden window.
            for (int i = 0; i < 4; ++i) {
                if (dialog.frame[i]->isVisible())
                    panel = i;
            }
            // Save closes the dialog and comes after the readings above, which need it open.
            QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
            done = true;
        });
        QTest::mouseClick(f.page->lblAdvOpts, Qt::LeftButton);
        QTRY_VERIFY(done);
        // Owner and position differ here: the options dialog is the parent, but the window is
        // centred over the main window.
        QCOMPARE(owner, static_cast<QWidget*>(&f.options));
        QCOMPARE(shownMethod, method);
        QCOMPARE(panel, method);
        QVERIFY(Centred(geometry, f.mainWindow.frameGeometry()));
        // The setting is looked up by name, and its value is expected among the pending values,
        // apart from the working values the grid edits.
        QCOMPARE(f.session.PendingValues[FindSettingIndex(f.state, QStringLiteral("InputKeySensitivity"))],
                 QStringLiteral("25"));
    }

    // The expected texts are the English ones, which the test state gives without further setup.
    void captionsFollowTheLanguage()
    {
        Fixture f;
        f.page->ApplyCaptions();
        QCOMPARE(f.page->optTypeInputs[0]->text(), QStringLiteral("BASICS"));
        QCOMPARE(f.page->optTypeInputs[1]->text(), QStringLiteral("GUN"));
        QCOMPARE(f.page->optTypeInputs[2]->text(), QStringLiteral("RACE"));
        QCOMPARE(f.page->optTypeInputs[3]->text(), QStringLiteral("OTHERS"));
        QCOMPARE(f.page->m_playerCaption->text(), QStringLiteral("Player"));
        QCOMPARE(f.page->m_columnCaptions[0]->text(), QStringLiteral("Action"));
        QCOMPARE(f.page->m_columnCaptions[3]->text(), QStringLiteral("Button 3"));
        QCOMPARE(f.page->lblLoadDefaults->text(), QStringLiteral("Restore all inputs to default"));
        QCOMPARE(f.page->lblAdvOpts->text(), QStringLiteral("Advanced options..."));
    }
};

// The moc include follows the class, since the code generated for Q_OBJECT needs its full
// definition.
QVX_TEST_MAIN(InputPageTest)
#include "test_input_page.moc"
