/*
 * Drives the real advanced options dialog with mouse and keys and checks what it leaves in the
 * session. A test sets global values, builds the dialog, which loads its sliders from them,
 * changes controls, and then presses OK or cancels. OK puts the values of the chosen input method,
 * with the key and mouse values, into PendingValues; cancelling leaves that list as it was. Input
 * methods are 0 DirectInput, 1 XInput and 2 Raw Input, and global values must be set before the
 * dialog is built.
 */
#include "input/AdvancedOptionsDialog.h"
#include "settings/core/SettingsOps.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace qvx;

namespace {

// Gives null when no control of that type has the name; the warning then tells in the test log
// which one was looked for.
template <typename T> T* Child(QWidget& parent, const QString& name)
{
    T* child = parent.findChild<T*>(name);
    if (!child)
        qWarning("missing control %s", qPrintable(name));
    return child;
}

// Clicks the tick box itself: the check box may be wider than its text.
void ClickBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Sliders are numbered 0 to 10 through all panels, not anew in each panel.
QSlider* Slider(QWidget& dialog, int i)
{
    return Child<QSlider>(dialog, QStringLiteral("barraD%1").arg(i));
}

// The slider whose caption label reads caption, inside the given panel.
QSlider* SliderUnder(QWidget& panel, const QString& caption)
{
    // The caption's buddy link leads to the slider, so this also checks that the two are tied
    // together. The first label with the text decides; if its buddy is no slider, the result is
    // null.
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->text() == caption)
            return qobject_cast<QSlider*>(label->buddy());
    }
    return nullptr;
}

// Gives the number of the one visible panel, -1 for none and -2 for more than one. The dialog must
// be shown first, since isVisible() is false for children of a hidden window.
int Visible(AdvancedOptionsDialog& dialog)
{
    int shown = -1;
    for (int i = 0; i < 4; ++i) {
        if (Child<QFrame>(dialog, QStringLiteral("frame%1").arg(i))->isVisible()) {
            if (shown >= 0)
                return -2; // two panels at once
            shown = i;
        }
    }
    return shown;
}

// An empty result means that nothing was stored for the setting, which is how the tests tell an
// untouched value from a stored "0".
QString Pending(const AppState& state, const OptionsSession& session, const char* name)
{
    return session.PendingValues[FindSettingIndex(state, QString::fromLatin1(name))];
}

// Writes to section 1, the global one, from which the dialog takes its starting values.
void SetGlobal(AppState& state, const char* name, const QString& value)
{
    state.Settings[1].Entries[FindSettingIndex(state, QString::fromLatin1(name))].Value = value;
}

} // namespace

// Each test function builds its own state, session and dialog, so no test depends on what another
// stored.
class AdvancedOptionsTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this after each test function and each data row, so a window left open by a
    // failed check cannot take the input of the next one.
    void cleanup()
    {
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }

    void controlsOfTheWindow()
    {
        // The folder is not created; the tests need only the start-up state with its built-in
        // values.
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        AdvancedOptionsDialog dialog(state, session, quint8(0), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("   Advanced options"));
        auto* ok = Child<QPushButton>(dialog, "cmdSave");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(Child<QPushButton>(dialog, "btnCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(Child<QCheckBox>(dialog, "chkFF0")->text(), QStringLiteral("Enable Force Feedback"));
        QCOMPARE(Child<QCheckBox>(dialog, "chkFF1")->text(), QStringLiteral("Enable Force Feedback"));
        auto* keyMouse = Child<QFrame>(dialog, "frame2");
        QStringList headings;
        // Gathers the texts of all labels in the panel, so the two headings are found whatever
        // their object names or order.
        for (QLabel* label : keyMouse->findChildren<QLabel*>())
            headings << label->text();
        QVERIFY(headings.contains(QStringLiteral("Key:")));
        QVERIFY(headings.contains(QStringLiteral("Mouse:")));
        QVERIFY(Child<QLabel>(dialog, "lblDesc0")
                    ->text()
                    .contains(QStringLiteral("entirely.        Values above 100%")));
        // Ranges and steps of every slider.
        const int ranges[11][2] = {{0, 200}, {0, 200}, {0, 200}, {0, 200}, {0, 99}, {0, 200},
                                   {0, 200}, {0, 200}, {0, 99},  {1, 200}, {1, 100}};
        // Row i holds the limits of slider i. The dead zones, 4 and 8, end at 99, while decay
        // speed, 9, and sensitivity, 10, start at 1.
        for (int i = 0; i < 11; ++i) {
            QSlider* slider = Slider(dialog, i);
            QCOMPARE(slider->orientation(), Qt::Horizontal);
            QCOMPARE(slider->minimum(), ranges[i][0]);
            QCOMPARE(slider->maximum(), ranges[i][1]);
            QCOMPARE(slider->singleStep(), 1);
            // The key tests below count on these steps: Page Up adds 10 and an arrow key adds 1.
            QCOMPARE(slider->pageStep(), 10);
            const QString reference = Child<QLabel>(dialog, QStringLiteral("lblReferencia%1").arg(i))->text();
            // The label text is markup, and the angle brackets make the match exact: a plain
            // search for 0 would also succeed within 200.
            QVERIFY2(reference.contains(QStringLiteral(">%1<").arg(ranges[i][0])), qPrintable(reference));
            QVERIFY2(reference.contains(QStringLiteral(">%1<").arg(ranges[i][1])), qPrintable(reference));
        }
    }

    void opensOnThePanelOfTheInputMethod_data()
    {
        // Panel 0 belongs to DirectInput and 1 to XInput. Raw Input has no force panel of its own
        // and opens on panel 2, the key and mouse one.
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("panel");
        QTest::newRow("DirectInput") << 0 << 0;
        QTest::newRow("XInput") << 1 << 1;
        QTest::newRow("Raw Input") << 2 << 2;
    }
    void opensOnThePanelOfTheInputMethod()
    {
        QFETCH(int, method);
        QFETCH(int, panel);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        AdvancedOptionsDialog dialog(state, session, quint8(method), nullptr);
        dialog.show();
        QCOMPARE(Visible(dialog), panel);
        auto* forceTab = Child<QToolButton>(dialog, "optADV0");
        auto* keyMouseTab = Child<QToolButton>(dialog, "optADV1");
        QVERIFY(forceTab->isChecked());
        QTest::mouseClick(keyMouseTab, Qt::LeftButton);
        QCOMPARE(Visible(dialog), 2);
        // Going back must lead to the method's own panel; for Raw Input both tabs show panel 2, so
        // nothing changes there.
        QTest::mouseClick(forceTab, Qt::LeftButton);
        QCOMPARE(Visible(dialog), panel);
    }

    void joystickTabCannotBeSelected()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        AdvancedOptionsDialog dialog(state, session, quint8(0), nullptr);
        dialog.show();
        auto* joystick = Child<QToolButton>(dialog, "optADV2");
        QVERIFY(!joystick->isEnabled());
        // The click goes to a disabled button, so neither the checked tab nor the visible panel
        // may change.
        QTest::mouseClick(joystick, Qt::LeftButton);
        QVERIFY(!joystick->isChecked());
        QCOMPARE(Visible(dialog), 0);
    }

    void directInputSlidersStoreTheirOwnSettings()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        SetGlobal(state, "DirectInputFrictionMax", QStringLiteral("40"));
        SetGlobal(state, "ForceFeedback", QStringLiteral("1"));
        AdvancedOptionsDialog dialog(state, session, 0, nullptr);
        dialog.show();
        auto* panel = Child<QFrame>(dialog, "frame0");
        // Sliders are looked up by caption and not by number, so a caption tied to the wrong
        // setting makes the stored values below differ.
        QSlider* friction = SliderUnder(*panel, QStringLiteral("Friction:"));
        QSlider* centering = SliderUnder(*panel, QStringLiteral("Self centering:"));
        QVERIFY(friction && centering);
        QCOMPARE(friction->value(), 40);
        QCOMPARE(centering->value(), 0); // the built-in default
        QVERIFY(Child<QCheckBox>(dialog, "chkFF0")->isChecked());
        friction->setFocus();
        // 40 plus a page step of 10 and a single step of 1 gives the 51 expected below.
        QTest::keyClick(friction, Qt::Key_PageUp);
        QTest::keyClick(friction, Qt::Key_Right);
        centering->setFocus();
        // Two page steps from the default 0 give 20.
        QTest::keyClick(centering, Qt::Key_PageUp);
        QTest::keyClick(centering, Qt::Key_PageUp);
        // The box starts ticked, since the global value is 1, so one click has to store "0".
        ClickBox(Child<QCheckBox>(dialog, "chkFF0"));
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Pending(state, session, "DirectInputFrictionMax"), QStringLiteral("51"));
        QCOMPARE(Pending(state, session, "DirectInputSelfCenterMax"), QStringLiteral("20"));
        // OK stores the method's untouched sliders too, here with their default 0, and the key and
        // mouse values as well, though their panel was never opened.
        QCOMPARE(Pending(state, session, "DirectInputConstForceMax"), QStringLiteral("0"));
        QCOMPARE(Pending(state, session, "DirectInputVibrateMax"), QStringLiteral("0"));
        QCOMPARE(Pending(state, session, "ForceFeedback"), QStringLiteral("0"));
        QCOMPARE(Pending(state, session, "InputKeySensitivity"), QStringLiteral("25"));
        QCOMPARE(Pending(state, session, "InputKeyDecaySpeed"), QStringLiteral("50"));
        QCOMPARE(Pending(state, session, "InputMouseXDeadZone"), QStringLiteral("0"));
        QCOMPARE(Pending(state, session, "InputMouseYDeadZone"), QStringLiteral("0"));
        // The XInput values are not this method's: untouched.
        QCOMPARE(Pending(state, session, "XInputConstForceMax"), QString());
        QCOMPARE(Pending(state, session, "XInputVibrateMax"), QString());
        QCOMPARE(Pending(state, session, "XInputConstForceThreshold"), QString());
        // The inherited values were recorded for Save's comparison.
        QCOMPARE(session.WorkingValues[FindSettingIndex(state, QStringLiteral("DirectInputFrictionMax"))],
                 QStringLiteral("40"));
    }

    void xinputThresholdSlider()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        SetGlobal(state, "XInputConstForceThreshold", QStringLiteral("30"));
        SetGlobal(state, "DirectInputFrictionMax", QStringLiteral("40"));
        AdvancedOptionsDialog dialog(state, session, 1, nullptr);
        dialog.show();
        QSlider* threshold =
            SliderUnder(*Child<QFrame>(dialog, "frame1"), QStringLiteral("Constant force threshold:"));
        QVERIFY(threshold);
        // The slider found by caption must also be number 7, which ties the caption to the
        // numbering that the other tests use.
        QCOMPARE(threshold, Slider(dialog, 7));
        QCOMPARE(threshold->value(), 30);
        threshold->setFocus();
        // End jumps to the slider's maximum, so 30 becomes 200.
        QTest::keyClick(threshold, Qt::Key_End);
        // No force feedback value was set and the box starts unticked, so this click turns it on
        // and "1" is expected.
        ClickBox(Child<QCheckBox>(dialog, "chkFF1"));
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
        QCOMPARE(Pending(state, session, "XInputConstForceThreshold"), QStringLiteral("200"));
        QCOMPARE(Pending(state, session, "XInputConstForceMax"), QStringLiteral("0"));
        QCOMPARE(Pending(state, session, "XInputVibrateMax"), QStringLiteral("0"));
        QCOMPARE(Pending(state, session, "ForceFeedback"), QStringLiteral("1"));
        // The global value of 40 belongs to DirectInput, so it must not be copied to the pending
        // values under XInput.
        QCOMPARE(Pending(state, session, "DirectInputFrictionMax"), QString());
    }

    void rawInputShowsKeyAndMouseAndKeepsXInputValues()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        SetGlobal(state, "XInputVibrateMax", QStringLiteral("70"));
        SetGlobal(state, "ForceFeedback", QStringLiteral("1"));
        SetGlobal(state, "InputMouseXDeadZone", QStringLiteral("5"));
        AdvancedOptionsDialog dialog(state, session, 2, nullptr);
        dialog.show();
        QCOMPARE(Visible(dialog), 2);
        QSlider* deadZone = SliderUnder(*Child<QFrame>(dialog, "frame2"), QStringLiteral("X deadzone:"));
        QCOMPARE(deadZone, Slider(dialog, 8));
        QCOMPARE(deadZone->value(), 5);
        deadZone->setFocus();
        // One single step takes the dead zone from 5 to 6.
        QTest::keyClick(deadZone, Qt::Key_Right);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
        QCOMPARE(Pending(state, session, "InputMouseXDeadZone"), QStringLiteral("6"));
        // Raw Input stores the XInput values and the force feedback switch as loaded, although
        // their panel is not shown. DirectInput values stay out.
        QCOMPARE(Pending(state, session, "XInputVibrateMax"), QStringLiteral("70"));
        QCOMPARE(Pending(state, session, "ForceFeedback"), QStringLiteral("1"));
        QCOMPARE(Pending(state, session, "DirectInputVibrateMax"), QString());
    }

    void readouts_data()
    {
        // Percentages carry a blank and a percent sign, while decay speed and sensitivity are
        // plain numbers. The value 12 lies within the range of each slider listed, so none is
        // clamped.
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("text");
        QTest::newRow("X deadzone") << 8 << "12 %";
        QTest::newRow("Y deadzone") << 4 << "12 %";
        QTest::newRow("vibrate") << 5 << "12 %";
        QTest::newRow("constant force") << 0 << "12 %";
        QTest::newRow("decay speed") << 9 << "12";
        QTest::newRow("sensitivity") << 10 << "12";
    }
    void readouts()
    {
        QFETCH(int, slider);
        QFETCH(QString, text);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        AdvancedOptionsDialog dialog(state, session, quint8(0), nullptr);
        // The label has to follow the value even though the dialog is not shown and no key or
        // mouse is used.
        Slider(dialog, slider)->setValue(12);
        QCOMPARE(Child<QLabel>(dialog, QStringLiteral("lblValue%1").arg(slider))->text(), text);
    }

    void readoutsShowTheLoadedValues()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        AdvancedOptionsDialog dialog(state, session, quint8(0), nullptr);
        QCOMPARE(Child<QLabel>(dialog, "lblValue10")->text(), QStringLiteral("25"));
        QCOMPARE(Child<QLabel>(dialog, "lblValue9")->text(), QStringLiteral("50"));
        // A new slider already stands at 0, and setting 0 again sends no change signal, so this
        // label shows that the text is also filled in without one.
        QCOMPARE(Child<QLabel>(dialog, "lblValue0")->text(), QStringLiteral("0 %"));
    }

    void outOfRangeValuesAreClampedAndNothingStored_data()
    {
        // Each row gives a stored text and the position the slider must take. Numbers outside the
        // range go to the nearest limit: 250 becomes 200 and -4 becomes 0. The word "fast" ends at
        // the minimum, 1, and not at the default of 50, and 33.6 is rounded to 34.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("shown");
        QTest::newRow("sensitivity 0") << "InputKeySensitivity"
                                       << "0" << 10 << 1;
        QTest::newRow("constant force 250") << "DirectInputConstForceMax"
                                            << "250" << 0 << 200;
        QTest::newRow("negative dead zone") << "InputMouseYDeadZone"
                                            << "-4" << 4 << 0;
        QTest::newRow("not a number") << "InputKeyDecaySpeed"
                                      << "fast" << 9 << 1;
        QTest::newRow("fraction") << "DirectInputVibrateMax"
                                  << "33.6" << 3 << 34;
    }
    void outOfRangeValuesAreClampedAndNothingStored()
    {
        QFETCH(QString, setting);
        QFETCH(QString, stored);
        QFETCH(int, slider);
        QFETCH(int, shown);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        state.Settings[1].Entries[FindSettingIndex(state, setting)].Value = stored;
        // Copied before the dialog exists, so that a value written while loading would show up as
        // a difference.
        const auto before = session.PendingValues;
        AdvancedOptionsDialog dialog(state, session, quint8(0), nullptr);
        QCOMPARE(Slider(dialog, slider)->value(), shown);
        QCOMPARE(session.PendingValues, before);
        // The slider shows the clamped number, but the setting keeps its text: opening the window
        // alone must not alter a configuration.
        QCOMPARE(state.Settings[1].Entries[FindSettingIndex(state, setting)].Value, stored);
        dialog.show();
        QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
        QCOMPARE(session.PendingValues, before);
    }

    void cancelAndEscapeStoreNothing()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        // A value pending from before must survive as well: cancelling drops only the changes made
        // in this window and does not empty the list.
        session.PendingValues[setting::DirectInputFrictionMax] = QStringLiteral("77");
        const auto before = session.PendingValues;
        {
            AdvancedOptionsDialog dialog(state, session, quint8(0), nullptr);
            dialog.show();
            // Real changes on the force and the key and mouse sliders, and on the tick box, so
            // there is something that Cancel could wrongly store.
            Slider(dialog, 2)->setValue(150);
            Slider(dialog, 10)->setValue(90);
            ClickBox(Child<QCheckBox>(dialog, "chkFF0"));
            QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(session.PendingValues, before);
        {
            // The second dialog works on the same session, so the comparison after it covers both
            // ways of leaving.
            AdvancedOptionsDialog dialog(state, session, quint8(0), nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            Slider(dialog, 9)->setFocus();
            // Moves decay speed from 50 to 60, so Escape too has a change to discard.
            QTest::keyClick(Slider(dialog, 9), Qt::Key_PageUp);
            // Sent to the slider, which does not use Escape; the key passes up to the dialog,
            // which then rejects.
            QTest::keyClick(Slider(dialog, 9), Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(session.PendingValues, before);
    }
};

// The main made here redirects the user settings before it creates the QApplication. The moc file
// included after it is needed because a class with Q_OBJECT is defined in this source file.
QVX_TEST_MAIN(AdvancedOptionsTest)
#include "test_advanced_options.moc"
