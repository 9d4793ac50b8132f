/*
 * Drives the dialog that turns a picked input name into the text for an action. It has three rows,
 * keyboard (0), mouse (1) and joystick (2), and the row number ends the object names of a row's
 * name list, device list and OK button. The tests find these controls by name, pick entries as a
 * user would and read choice(), which stays empty until a row is confirmed. The input method in
 * the state decides whether keyboard and mouse names carry a device number, so it is set before
 * the dialog is built.
 */
#include "input/InputChooserDialog.h"
#include "input/core/InputNames.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace qvx;

namespace {

// Picks a name as a user does and checks that the list shows it.
void PickName(QComboBox* list, const QString& name)
{
    // The name is the failure message, which tells the data rows apart. A failure ends this
    // helper, not the test that called it.
    QVERIFY2(test::PickName(list, name), qPrintable(name));
}

// Looks through the whole widget tree for a control of type T with this object name. The warning
// names the control that was not found, which a bare null pointer would not tell.
template <typename T> T* Child(QWidget& parent, const QString& name)
{
    T* child = parent.findChild<T*>(name);
    if (!child)
        qWarning("missing control %s", qPrintable(name));
    return child;
}

} // namespace

class InputChooserTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup()
    {
        // Closing one modal window can uncover another below it, hence the loop. It matters after
        // a failed check, which leaves a test before it has closed its dialog.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }

    void opensEmptyWithTheFixedLists()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        InputChooserDialog chooser(state, nullptr);
        QCOMPARE(chooser.choice(), QString());
        // Lengths of the keyboard, mouse and joystick lists, in row order; a name added to or
        // taken from a list has to be counted here.
        const int counts[3] = {130, 40, 112};
        for (int i = 0; i < 3; ++i) {
            auto* names = Child<QComboBox>(chooser, QStringLiteral("cmbInputs%1").arg(i));
            QVERIFY(names);
            QCOMPARE(names->count(), counts[i]);
            // Index -1 means that no name is preselected, and that is why OK is still disabled.
            QCOMPARE(names->currentIndex(), -1);
            QVERIFY(!names->isEditable());
            auto* ok = Child<QPushButton>(chooser, QStringLiteral("cmdOK%1").arg(i));
            QVERIFY(ok);
            QVERIFY(!ok->isEnabled());
            QCOMPARE(ok->text(), QStringLiteral("OK"));
        }
        // Spot checks on the order of the lists, which their lengths alone would not catch.
        QCOMPARE(Child<QComboBox>(chooser, "cmbInputs0")->itemText(0), QStringLiteral("KEY_UP"));
        QCOMPARE(Child<QComboBox>(chooser, "cmbInputs2")->itemText(4), QStringLiteral("JOY_BUTTON1"));
        QCOMPARE(Child<QLabel>(chooser, "Label2")->text(), QStringLiteral("Mouse"));
        QCOMPARE(Child<QLabel>(chooser, "Label3")->text(), QStringLiteral("Joystick"));
    }

    void openListShowsAScrollingWindowOfNames()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        InputChooserDialog chooser(state, nullptr);
        chooser.show();
        // The popup is placed and sized from a window that is really on screen, so wait for that
        // before opening it.
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        auto* keys = Child<QComboBox>(chooser, "cmbInputs0");
        keys->showPopup();
        QAbstractItemView* view = keys->view();
        QTRY_VERIFY(view->isVisible());
        const int row = view->sizeHintForRow(0);
        // A row height of 0 would make the limit below meaningless.
        QVERIFY(row > 0);
        // The 130 keys open as a list of at most the limit's rows, with a scroll bar for the rest.
        QVERIFY2(view->height() <= (keys->maxVisibleItems() + 1) * row,
                 qPrintable(QString::number(view->height())));
        // A maximum above 0 means that the names do not fit in the view and can be scrolled.
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        keys->hidePopup();
    }

    void captionsFollowTheLanguage()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        InputChooserDialog chooser(state, nullptr);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Action's chooser"));
        QCOMPARE(Child<QLabel>(chooser, "Label1")->text(), QStringLiteral("Keyboard"));
    }

    void deviceListsFollowTheInputMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("raw");
        QTest::newRow("DirectInput") << 0 << false;
        QTest::newRow("XInput") << 1 << false;
        QTest::newRow("Raw Input") << 2 << true;
    }
    void deviceListsFollowTheInputMethod()
    {
        QFETCH(int, method);
        QFETCH(bool, raw);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        // Set before the dialog is constructed, as the checks read the device lists without any
        // further step.
        state.Settings[0].InputMethod = quint8(method);
        InputChooserDialog chooser(state, nullptr);
        // Keyboard and mouse can be told apart by device in raw mode alone. Their lists hold two
        // entries either way, but outside raw mode they are disabled and show no selection.
        for (int i = 0; i < 2; ++i) {
            auto* device = Child<QComboBox>(chooser, QStringLiteral("cmbHardN%1").arg(i));
            QCOMPARE(device->isEnabled(), raw);
            QCOMPARE(device->currentText(), raw ? QStringLiteral("1") : QString());
            QCOMPARE(device->count(), 2);
        }
        auto* joystick = Child<QComboBox>(chooser, "cmbHardN2");
        // The joystick list does not depend on the method: it is enabled and starts at device 1 in
        // all three rows.
        QVERIFY(joystick->isEnabled());
        QCOMPARE(joystick->currentText(), QStringLiteral("1"));
    }

    // The device number goes behind the first word of the name, before the underscore. Joystick
    // names get one under each method, keyboard and mouse names only under method 2.
    void okBuildsTheChoice_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("device"); // index in cmbHardN, -1 to leave it
        QTest::addColumn<QString>("choice");
        QTest::newRow("keyboard generic") << 0 << 0 << "KEY_A" << -1 << "KEY_A";
        QTest::newRow("keyboard xinput") << 1 << 0 << "KEY_ESCAPE" << -1 << "KEY_ESCAPE";
        QTest::newRow("mouse generic") << 0 << 1 << "MOUSE_WHEEL_UP" << -1 << "MOUSE_WHEEL_UP";
        // List index 1 is device 2, so KEY_A becomes KEY2_A.
        QTest::newRow("raw keyboard 2") << 2 << 0 << "KEY_A" << 1 << "KEY2_A";
        // With the device list left alone the preselected device 1 is used, giving KEY1_F12.
        QTest::newRow("raw keyboard 1") << 2 << 0 << "KEY_F12" << -1 << "KEY1_F12";
        QTest::newRow("raw mouse 1") << 2 << 1 << "MOUSE_LEFT_BUTTON" << -1 << "MOUSE1_LEFT_BUTTON";
        QTest::newRow("raw mouse 2") << 2 << 1 << "MOUSE_XAXIS" << 1 << "MOUSE2_XAXIS";
        // The digit already in POV1 belongs to the name and stays; the device number is added to
        // JOY.
        QTest::newRow("joystick 1") << 0 << 2 << "JOY_POV1_UP" << -1 << "JOY1_POV1_UP";
        QTest::newRow("joystick 2") << 1 << 2 << "JOY_BUTTON3" << 1 << "JOY2_BUTTON3";
        QTest::newRow("raw joystick 2") << 2 << 2 << "JOY_RZAXIS_NEG" << 1 << "JOY2_RZAXIS_NEG";
    }
    void okBuildsTheChoice()
    {
        QFETCH(int, method);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(int, device);
        QFETCH(QString, choice);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        state.Settings[0].InputMethod = quint8(method);
        InputChooserDialog chooser(state, nullptr);
        chooser.show();
        if (device >= 0)
            Child<QComboBox>(chooser, QStringLiteral("cmbHardN%1").arg(row))->setCurrentIndex(device);
        auto* ok = Child<QPushButton>(chooser, QStringLiteral("cmdOK%1").arg(row));
        // Choosing a device does not open the row; it takes a name to enable OK.
        QVERIFY(!ok->isEnabled());
        PickName(Child<QComboBox>(chooser, QStringLiteral("cmbInputs%1").arg(row)), name);
        QVERIFY(ok->isEnabled());
        // Picking a name is not yet a choice. The text is built when OK is pressed, from the row's
        // name and device.
        QCOMPARE(chooser.choice(), QString());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(chooser.choice(), choice);
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QVERIFY(!chooser.isVisible());
    }

    void okOfAnotherRowUsesItsOwnName()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        InputChooserDialog chooser(state, nullptr);
        chooser.show();
        // Names are picked in two rows on purpose: the result must come from the row whose OK is
        // pressed, not from the first row filled.
        PickName(Child<QComboBox>(chooser, "cmbInputs0"), QStringLiteral("KEY_Q"));
        QVERIFY(Child<QPushButton>(chooser, "cmdOK0")->isEnabled());
        // The other rows stay closed until a name of theirs is picked.
        QVERIFY(!Child<QPushButton>(chooser, "cmdOK1")->isEnabled());
        QVERIFY(!Child<QPushButton>(chooser, "cmdOK2")->isEnabled());
        PickName(Child<QComboBox>(chooser, "cmbInputs2"), QStringLiteral("JOY_DOWN"));
        // A pick in the joystick row does not take back the one made in the keyboard row.
        QVERIFY(Child<QPushButton>(chooser, "cmdOK0")->isEnabled());
        QTest::mouseClick(Child<QPushButton>(chooser, "cmdOK2"), Qt::LeftButton);
        QCOMPARE(chooser.choice(), QStringLiteral("JOY1_DOWN"));
    }

    void enterConfirmsThePickedRow()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        InputChooserDialog chooser(state, nullptr);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        auto* mice = Child<QComboBox>(chooser, "cmbInputs1");
        PickName(mice, QStringLiteral("MOUSE_RIGHT"));
        // The key goes to the list of the mouse row, so Return must confirm that row without its
        // OK button being clicked.
        QTest::keyClick(mice, Qt::Key_Return);
        QCOMPARE(chooser.choice(), QStringLiteral("MOUSE_RIGHT"));
    }

    void escapeAndCloseLeaveNoChoice()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        {
            InputChooserDialog chooser(state, nullptr);
            chooser.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            auto* keys = Child<QComboBox>(chooser, "cmbInputs0");
            // A name is picked first, so that the empty choice afterwards shows it was discarded
            // and not merely absent.
            PickName(keys, QStringLiteral("KEY_B"));
            QTest::keyClick(keys, Qt::Key_Escape);
            QVERIFY(!chooser.isVisible());
            QCOMPARE(chooser.result(), int(QDialog::Rejected));
            QCOMPARE(chooser.choice(), QString());
        }
        {
            InputChooserDialog chooser(state, nullptr);
            chooser.show();
            PickName(Child<QComboBox>(chooser, "cmbInputs1"), QStringLiteral("MOUSE_UP"));
            // Closing the window must give up the picked name just as Escape does. A second dialog
            // is used because the first has already been dismissed.
            chooser.close();
            QCOMPARE(chooser.choice(), QString());
        }
    }
};

QVX_TEST_MAIN(InputChooserTest)
#include "test_input_chooser.moc"
