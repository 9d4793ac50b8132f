/*
 * Drives the options dialog as a user would, with clicks, keys and control changes, and then reads
 * the result from the in-memory state, the config file and the last message box. A test fills the
 * state first, opens the dialog for the global settings or for one game, acts on the controls, and
 * saves, reverts or leaves. Values go from the stored sections into the dialog's session and
 * controls at opening and return to the sections only on a save. The order matters: stored values
 * must be set before open(), and answers for message boxes before the click that raises them.
 */
#include "input/InputPage.h"
#include "options/OptionsDialog.h"
#include "options/core/OptionsLogic.h"
#include "platform/MessageBox.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"
#include "support/OptionsDialogFixture.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace qvx;

namespace {

// One program folder, a state with three invented games and an owner window.
struct Fixture : test::OptionsDialogFixture {
    // The position in this list is the game number that open() takes, and the second text is the
    // name its settings section carries: open(0) edits "cometl", open(1) "marbtd" and open(2)
    // "ninerel".
    Fixture()
        : OptionsDialogFixture({{QStringLiteral("Comet Lantern"), QStringLiteral("cometl"), true, 0},
                                {QStringLiteral("Marble Tide"), QStringLiteral("marbtd"), true, 0},
                                {QStringLiteral("Ninefold Relay"), QStringLiteral("ninerel"), true, 0}})
    {
        owner.resize(800, 600);
    }

    // Save through the button; the file is written and no failure is reported.
    void save()
    {
        // The record of the last message box outlives a single save, so it is cleared first;
        // otherwise an earlier box would be taken for a failure of this one.
        MessageBox::clearLastShown();
        QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        // A failed check in here marks the test as failed but leaves only this helper, so by
        // default the calling test carries on with its own checks.
        QVERIFY(!MessageBox::lastShown());
        QVERIFY(QFile::exists(ConfigFilePath(state)));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }
};

} // namespace

// Each test function, and each data row, builds its own Fixture, so nothing carries over between
// them. In the state's list of sections, index 1 holds the global settings and the games' own
// sections start at index 2, which is why a state without game sections counts 2.
class OptionsDialogTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls cleanup() after each test function and each data row, also after a failed one,
    // so a modal window left open by one row cannot take the input meant for the next.
    void cleanup() { test::CloseModalWindows(); }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("before");
        // The rows fit a case-sensitive comparison of text with "0.3a", not one of numbers.
        // "0.3.0" comes before it because '.' sorts before 'a', "0.3" because it is a shorter
        // prefix, and "0.3A" because capitals sort before small letters. "0.3a-WIP" extends "0.3a"
        // and so comes after it.
        QTest::newRow("0.2a") << "0.2a" << true;
        QTest::newRow("0.3a") << "0.3a" << false;
        QTest::newRow("0.3a-WIP") << "0.3a-WIP" << false;
        QTest::newRow("0.3.0") << "0.3.0" << true;
        QTest::newRow("0.3") << "0.3" << true;
        QTest::newRow("0.3b") << "0.3b" << false;
        QTest::newRow("1.0") << "1.0" << false;
        QTest::newRow("0.3A") << "0.3A" << true;
        QTest::newRow("empty") << "" << true;
    }
    void versionComparison()
    {
        QFETCH(QString, version);
        QFETCH(bool, before);
        QCOMPARE(VersionBeforeFeatureGate(version), before);
    }

    void versionGate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("enabled");
        // Enabled is the opposite of the "before" column of versionComparison for the same
        // version, so the two tables must change together.
        QTest::newRow("0.2a") << "0.2a" << false;
        QTest::newRow("0.3a") << "0.3a" << true;
        QTest::newRow("0.3a-WIP") << "0.3a-WIP" << true;
        QTest::newRow("0.3.0") << "0.3.0" << false;
        QTest::newRow("empty") << "" << false;
    }
    void versionGate()
    {
        QFETCH(QString, version);
        QFETCH(bool, enabled);
        Fixture f;
        f.state.EmulatorVersion = version;
        // The stored values are mostly unlike an untouched dialog's, so that the checks below can
        // tell a value that was shown from one that was skipped because its control is disabled.
        f.setGlobal("MultiThreaded", QStringLiteral("0"));
        f.setGlobal("WideScreen", QStringLiteral("1"));
        f.setGlobal("Vsync", QStringLiteral("0"));
        f.setGlobal("Balance", QStringLiteral("40"));
        f.open();
        // The labels that belong to the gated controls are listed too: a caption must be greyed
        // together with its control.
        for (const char* name : {"chkMulti", "Label6", "chkWidescreen", "hslBalance", "Label9", "Label10",
                                 "lblBalance", "chkVsync"})
            QVERIFY2(f.child<QWidget>(QString::fromLatin1(name))->isEnabled() == enabled, name);
        // The values are shown either way.
        QVERIFY(!f.child<QCheckBox>(QStringLiteral("chkMulti"))->isChecked());
        QVERIFY(f.child<QCheckBox>(QStringLiteral("chkWidescreen"))->isChecked());
        QVERIFY(!f.child<QCheckBox>(QStringLiteral("chkVsync"))->isChecked());
        QCOMPARE(f.child<QSlider>(QStringLiteral("hslBalance"))->value(), 40);
        // The throttle box lies outside the gate and stays usable with an old or an empty version.
        QVERIFY(f.child<QCheckBox>(QStringLiteral("chkThrottle"))->isEnabled());

        // Below the gate MultiThreaded is stored empty; the others are taken from their controls.
        f.save();
        QCOMPARE(f.global("MultiThreaded"), enabled ? QStringLiteral("0") : QString());
        QCOMPARE(f.global("WideScreen"), QStringLiteral("1"));
        QCOMPARE(f.global("Balance"), QStringLiteral("40"));
    }

    void resolutionList()
    {
        Fixture f;
        f.open();
        auto* res = f.child<QComboBox>(QStringLiteral("cmbRes"));
        // The positions matter as much as the texts, since storedResolution names the entries by
        // index; adding or moving a resolution means changing both tests.
        QCOMPARE(res->count(), 20);
        QCOMPARE(res->itemText(0), QStringLiteral("496x384"));
        QCOMPARE(res->itemText(11), QStringLiteral("1366x768"));
        QCOMPARE(res->itemText(19), QStringLiteral("2048x1536"));
        // Settings left as the fixture makes them select the first entry, without resorting to the
        // custom boxes.
        QCOMPARE(res->currentIndex(), 0);
        QVERIFY(!f.child<QCheckBox>(QStringLiteral("chkCustRes"))->isChecked());
    }

    void storedResolution_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<int>("item");
        // The item column is the expected position in the resolution list, and -1 means that the
        // size is not listed and must appear in the custom boxes.
        QTest::newRow("800x600") << "800"
                                 << "600" << 2;
        QTest::newRow("1920x1080") << "1920"
                                   << "1080" << 16;
        QTest::newRow("1000x700") << "1000"
                                  << "700" << -1;
        // The match is by text, not by number: "0800" has the value of 800, yet it does not select
        // item 2 and is kept as typed in the custom box.
        QTest::newRow("0800x600") << "0800"
                                  << "600" << -1;
    }
    void storedResolution()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(int, item);
        Fixture f;
        f.setGlobal("XResolution", x);
        f.setGlobal("YResolution", y);
        f.open();
        auto* res = f.child<QComboBox>(QStringLiteral("cmbRes"));
        auto* custom = f.child<QCheckBox>(QStringLiteral("chkCustRes"));
        auto* boxX = f.child<QLineEdit>(QStringLiteral("tbxCustRes0"));
        auto* boxY = f.child<QLineEdit>(QStringLiteral("tbxCustRes1"));
        // The list and the custom boxes exclude each other. A listed size leaves the list enabled
        // and the boxes disabled, and any other size does the reverse.
        if (item >= 0) {
            QCOMPARE(res->currentIndex(), item);
            QVERIFY(!custom->isChecked());
            QVERIFY(res->isEnabled());
            QVERIFY(!boxX->isEnabled());
        } else {
            QVERIFY(custom->isChecked());
            QCOMPARE(boxX->text(), x);
            QCOMPARE(boxY->text(), y);
            QVERIFY(!res->isEnabled());
            QVERIFY(boxX->isEnabled() && boxY->isEnabled());
            QVERIFY(f.child<QLabel>(QStringLiteral("lblCustRes"))->isEnabled());
        }
        // Saving at once must write back exactly the texts that were read, so "0800" does not turn
        // into "800" on the way through the dialog.
        f.save();
        QCOMPARE(f.global("XResolution"), x);
        QCOMPARE(f.global("YResolution"), y);
    }

    void customBoxesTyping()
    {
        Fixture f;
        f.open();
        // The resolution controls are on the second page, which has to be in front before the
        // mouse can reach them.
        f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT1"))->click();
        auto* custom = f.child<QCheckBox>(QStringLiteral("chkCustRes"));
        // The click is aimed at the box near the left edge. A check box can be wider than its box
        // and caption, and a click in the middle of the widget may then land outside the part that
        // reacts.
        QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(8, custom->height() / 2));
        QVERIFY(custom->isChecked());
        QVERIFY(!f.child<QComboBox>(QStringLiteral("cmbRes"))->isEnabled());
        auto* boxX = f.child<QLineEdit>(QStringLiteral("tbxCustRes0"));
        auto* boxY = f.child<QLineEdit>(QStringLiteral("tbxCustRes1"));
        boxX->setFocus();
        // Only the digits get through: of "0a8-0 0" the box keeps 0, 8, 0 and 0, which gives
        // "0800" and fills its four places.
        QTest::keyClicks(boxX, QStringLiteral("0a8-0 0"));
        QCOMPARE(boxX->text(), QStringLiteral("0800"));
        QTest::keyClicks(boxX, QStringLiteral("5"));
        QCOMPARE(boxX->text(), QStringLiteral("0800")); // four digits at most
        // Backspace must pass the digit filter although it is no digit; a filter that swallowed it
        // would leave the user unable to correct the entry.
        QTest::keyClick(boxX, Qt::Key_Backspace);
        QCOMPARE(boxX->text(), QStringLiteral("080"));
        QTest::keyClicks(boxX, QStringLiteral("0"));
        boxY->clear();
        QTest::keyClicks(boxY, QStringLiteral("x"));
        for (const QString& typed :
             {QStringLiteral("\u00e9"), QStringLiteral("\u0666")}) { // é and an Arabic-Indic 6
            // The key code is 0 and only the event's text carries the character. The Arabic-Indic
            // 6 counts as a digit in Unicode, so a filter that asks for any Unicode digit would
            // let it in; only 0 to 9 may pass.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
            QApplication::sendEvent(boxY, &press);
        }
        QCOMPARE(boxY->text(), QString());
        QTest::keyClicks(boxY, QStringLiteral("600"));

        f.save();
        QCOMPARE(f.global("XResolution"), QStringLiteral("0800"));
        QCOMPARE(f.global("YResolution"), QStringLiteral("600"));
    }

    void emptyCustomBoxStoresEmptyText()
    {
        Fixture f;
        // 1000x700 is not in the list, so the dialog opens with the custom boxes already filled
        // and enabled.
        f.setGlobal("XResolution", QStringLiteral("1000"));
        f.setGlobal("YResolution", QStringLiteral("700"));
        f.open();
        f.child<QLineEdit>(QStringLiteral("tbxCustRes1"))->clear();
        f.save();
        QCOMPARE(f.global("XResolution"), QStringLiteral("1000"));
        // An emptied box is saved as the empty text; neither the old 700 nor a number such as 0 is
        // put in its place.
        QCOMPARE(f.global("YResolution"), QString());
    }

    void balanceText_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        // The sign of the position only picks the side, negative for rear and positive for front.
        // The text shows the magnitude with a plus either way, so -25 reads "+25% to Rear".
        QTest::newRow("-25") << -25 << "+25% to Rear";
        QTest::newRow("0") << 0 << "Centered";
        QTest::newRow("25") << 25 << "+25% to Front";
        QTest::newRow("-100") << -100 << "+100% to Rear";
        QTest::newRow("100") << 100 << "+100% to Front";
    }
    void balanceText()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        QCOMPARE(BalanceText(position, 0), text);

        // Shown at open from the stored value, and while the slider moves.
        Fixture f;
        f.setGlobal("Balance", QString::number(position));
        f.open();
        auto* label = f.child<QLabel>(QStringLiteral("lblBalance"));
        QCOMPARE(label->text(), text);
        QVERIFY(label->font().bold());
        auto* slider = f.child<QSlider>(QStringLiteral("hslBalance"));
        // QSlider reports a change only when the value differs, so the slider is first moved away
        // and then back. Position 0 goes by way of 10, the others by way of 0, and each move must
        // refresh the label.
        slider->setValue(position == 0 ? 10 : 0);
        QCOMPARE(label->text(), position == 0 ? QStringLiteral("+10% to Front") : QStringLiteral("Centered"));
        slider->setValue(position);
        QCOMPARE(label->text(), text);
        f.save();
        QCOMPARE(f.global("Balance"), QString::number(position));
    }

    void balanceTextFollowsLanguage()
    {
        // Code supplies just the sign and the number; what follows, including the percent sign,
        // has to come from the catalogue text for the language.
        QCOMPARE(BalanceText(-25, 1), QStringLiteral("+25") + LocalText(1, msg::PercentToRear));
        QCOMPARE(BalanceText(0, 2), LocalText(2, msg::BalanceCentered));
        // Without this check the comparison above would also pass if both sides were empty.
        QVERIFY(!LocalText(2, msg::BalanceCentered).isEmpty());
    }

    void valueLabels()
    {
        Fixture f;
        f.setGlobal("SoundVolume", QStringLiteral("75"));
        f.setGlobal("PowerPCFrequency", QStringLiteral("1000"));
        f.open();
        auto* volume = f.child<QLabel>(QStringLiteral("lblVolume0"));
        QCOMPARE(volume->text(), QStringLiteral("75%"));
        // No music volume was set, so this label shows what the fixture's untouched settings give,
        // 100%, and proves that the sound volume of 75 does not reach the wrong label.
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblVolume1"))->text(), QStringLiteral("100%"));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblPPC"))->text(), QStringLiteral("1000 MHz"));
        QVERIFY(volume->font().bold());
        QVERIFY(f.child<QLabel>(QStringLiteral("lblPPC"))->font().bold());

        auto* ppc = f.child<QSlider>(QStringLiteral("hslPPC"));
        // The range limits what can be stored from the slider, and the page step decides the
        // keyboard result: from 1000, Page Down gives 990 and Left then gives 989.
        QCOMPARE(ppc->minimum(), 1);
        QCOMPARE(ppc->maximum(), 1000);
        QCOMPARE(ppc->pageStep(), 10);
        // The slider gets the focus, and the keys then go to it directly, so its page need not be
        // in front for this test.
        ppc->setFocus();
        QTest::keyClick(ppc, Qt::Key_PageDown);
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblPPC"))->text(), QStringLiteral("990 MHz"));
        QTest::keyClick(ppc, Qt::Key_Left);
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblPPC"))->text(), QStringLiteral("989 MHz"));
        auto* music = f.child<QSlider>(QStringLiteral("hslVolume1"));
        music->setValue(50);
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblVolume1"))->text(), QStringLiteral("50%"));
        f.save();
        // The stored text is the bare number; the "MHz" and "%" of the labels must not end up in
        // the settings.
        QCOMPARE(f.global("PowerPCFrequency"), QStringLiteral("989"));
        QCOMPARE(f.global("MusicVolume"), QStringLiteral("50"));
        QCOMPARE(f.global("SoundVolume"), QStringLiteral("75"));
    }

    void fpsFollowsFullscreen()
    {
        Fixture f;
        f.setGlobal("ShowFrameRate", QStringLiteral("1"));
        f.setGlobal("FullScreen", QStringLiteral("1"));
        f.open();
        auto* fps = f.child<QCheckBox>(QStringLiteral("chkFPS"));
        auto* full = f.child<QCheckBox>(QStringLiteral("chkFullscreen"));
        QVERIFY(full->isChecked());
        QVERIFY(fps->isChecked());
        // Full screen disables the frame rate box but leaves its tick, so the box shows the stored
        // choice even while it has no effect.
        QVERIFY(!fps->isEnabled());
        f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT1"))->click();
        QTest::mouseClick(full, Qt::LeftButton, {}, QPoint(8, full->height() / 2));
        QVERIFY(!full->isChecked());
        QVERIFY(fps->isEnabled());
        QVERIFY(fps->isChecked());
        QTest::mouseClick(full, Qt::LeftButton, {}, QPoint(8, full->height() / 2));
        QVERIFY(!fps->isEnabled());
        QVERIFY(fps->isChecked()); // the tick stays
        f.save();
        // A disabled frame rate box is saved as "0" although it is still ticked and was stored as
        // "1". What counts on saving is the tick together with full screen being off.
        QCOMPARE(f.global("ShowFrameRate"), QStringLiteral("0"));
        QCOMPARE(f.global("FullScreen"), QStringLiteral("1"));
    }

    void globalSaveWithoutChanges()
    {
        Fixture f;
        f.setGlobal("Throttle", QStringLiteral("0"));
        f.setGlobal("SoundVolume", QStringLiteral("60"));
        f.setGlobal("FragmentShader", QStringLiteral("\"/opt/shaders/soft.glsl\""));
        f.setGlobal("ForceFeedback", QStringLiteral("1"));
        f.state.Settings[1].InputMethod = 1;
        f.state.RomPaths[1] = QStringLiteral("/srv/roms");
        f.state.SnapPaths[4] = QStringLiteral("/kept/slot4");
        // This is a copy, taken before the dialog opens, because the save writes into the very
        // section it will be compared with.
        const SettingsSection before = f.state.Settings[1];
        f.open();
        f.save();
        // An accepted save reports changed settings even if the user touched nothing, so callers
        // cannot read it as proof that a value differs.
        QVERIFY(f.dialog->settingsChanged());
        const SettingsSection& after = f.state.Settings[1];
        for (int i = 0; i < kEntryCount; ++i) {
            // Crosshairs is the one entry that a plain global save may rewrite: it ends up as "0",
            // and so it is checked apart from the loop.
            if (i == kCrosshairs)
                continue;
            QVERIFY2(after.Entries[i].Value == before.Entries[i].Value, qPrintable(QString::number(i)));
        }
        QCOMPARE(after.Entries[kCrosshairs].Value, QStringLiteral("0"));
        QCOMPARE(after.InputMethod, quint8(1));
        QCOMPARE(f.state.Settings.count(), 2);
        QCOMPARE(f.state.RomPaths[1], QStringLiteral("/srv/roms"));
        // Slot 4 is filled while lower slots are left alone; the save has to keep the path in its
        // own slot and not close the gap.
        QCOMPARE(f.state.SnapPaths[4], QStringLiteral("/kept/slot4"));
        const QString text = QString::fromUtf8(test::ReadFile(ConfigFilePath(f.state)));
        QVERIFY(text.contains(QStringLiteral("SoundVolume")));
        QVERIFY(text.contains(QStringLiteral("/srv/roms")));
    }

    void gameSaveWithoutSection()
    {
        Fixture f;
        f.addSection(QStringLiteral("marbtd"));
        f.setGlobal("Throttle", QStringLiteral("0"));
        // The global method is set to 2 to show that a game without its own section does not take
        // it over: the dialog opens at 0 and the save stores 0.
        f.state.Settings[1].InputMethod = 2;
        f.open(2);
        QCOMPARE(f.dialog->findChild<QComboBox*>(QStringLiteral("cmbInputType"))->currentIndex(), 0);
        f.save();
        QVERIFY(f.dialog->settingsChanged());
        // Two base sections and "marbtd" make 3, so the save appends "ninerel" as a fourth section
        // at index 3 and leaves the others in their places.
        QCOMPARE(f.state.Settings.count(), 4);
        const SettingsSection& added = f.state.Settings[3];
        QCOMPARE(added.Name, QStringLiteral("ninerel"));
        QCOMPARE(added.InputMethod, quint8(0));
        // An empty entry in a game's section means that the global value applies. Nothing was
        // changed in the dialog, so the new section holds no values of its own, not even a copy of
        // the global throttle "0".
        for (int i = 0; i < kEntryCount; ++i)
            QVERIFY2(added.Entries[i].Value.isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(f.global("Throttle"), QStringLiteral("0"));
        QCOMPARE(f.state.Settings[1].InputMethod, quint8(2));
    }

    void gameValueEqualToGlobalIsEmptied()
    {
        Fixture f;
        f.setGlobal("Throttle", QStringLiteral("0"));
        const int own = f.addSection(QStringLiteral("cometl"));
        f.state.Settings[own].Entries[setting::Throttle].Value = QStringLiteral("1");
        f.state.Settings[own].Entries[setting::SoundVolume].Value = QStringLiteral("30");
        f.state.Settings[own].InputMethod = 1;
        f.open(0);
        auto* throttle = f.child<QCheckBox>(QStringLiteral("chkThrottle"));
        QVERIFY(throttle->isChecked());
        QCOMPARE(f.dialog->findChild<QComboBox*>(QStringLiteral("cmbInputType"))->currentIndex(), 1);
        // Unticking makes the game's value "0", the same as the global one. The save then empties
        // the entry, so the game follows later changes of the global setting; the volume of 30
        // still differs and stays.
        throttle->setChecked(false);
        f.save();
        // The game already had a section, so the save must reuse it; a count of 4 would mean that
        // a second "cometl" had been added.
        QCOMPARE(f.state.Settings.count(), 3);
        QCOMPARE(f.state.Settings[own].Entries[setting::Throttle].Value, QString());
        QCOMPARE(f.state.Settings[own].Entries[setting::SoundVolume].Value, QStringLiteral("30"));
        QCOMPARE(f.state.Settings[own].InputMethod, quint8(1));
        QCOMPARE(f.global("Throttle"), QStringLiteral("0"));
    }

    void shaderStoredInQuotes()
    {
        Fixture f;
        f.setGlobal("FragmentShader", QStringLiteral("\"/opt/shaders/scan lines.glsl\""));
        f.setGlobal("VertexShader", QStringLiteral("\"/opt/shaders/plain.vert\""));
        const int own = f.addSection(QStringLiteral("cometl"));
        f.state.Settings[own].Entries[setting::FragmentShader].Value =
            QStringLiteral("\"/home/me/own.glsl\"");
        f.open(0);
        auto* fragment = f.child<QListWidget>(QStringLiteral("lstFolders3"));
        auto* vertex = f.child<QListWidget>(QStringLiteral("lstFolders4"));
        QCOMPARE(fragment->count(), 1);
        // The quotes belong to the stored form only. The list shows the bare path, and the save
        // has to put the quotes back, also around a path with blanks.
        QCOMPARE(fragment->item(0)->text(), QStringLiteral("/home/me/own.glsl"));
        QCOMPARE(vertex->item(0)->text(), QStringLiteral("/opt/shaders/plain.vert"));
        // A shader list takes a single file, so Add is disabled while it holds one, and Add and
        // Remove swap states when it is emptied.
        QVERIFY(!f.child<QPushButton>(QStringLiteral("cmdAddPath3"))->isEnabled());
        QVERIFY(f.child<QPushButton>(QStringLiteral("cmdRemovePath3"))->isEnabled());

        // The game's vertex shader is removed: the game stores the empty text over the inherited one.
        f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT4"))->click();
        vertex->setCurrentRow(0);
        QTest::mouseClick(f.child<QPushButton>(QStringLiteral("cmdRemovePath4")), Qt::LeftButton);
        QCOMPARE(vertex->count(), 0);
        QVERIFY(!f.child<QPushButton>(QStringLiteral("cmdRemovePath4"))->isEnabled());
        QVERIFY(f.child<QPushButton>(QStringLiteral("cmdAddPath4"))->isEnabled());
        f.save();
        QCOMPARE(f.state.Settings[own].Entries[setting::FragmentShader].Value,
                 QStringLiteral("\"/home/me/own.glsl\""));
        QCOMPARE(f.state.Settings[own].Entries[setting::VertexShader].Value, QString());
        QCOMPARE(f.global("FragmentShader"), QStringLiteral("\"/opt/shaders/scan lines.glsl\""));
    }

    void revertQuestion()
    {
        Fixture f;
        f.addSection(QStringLiteral("cometl"));
        f.open(0);
        auto* link = f.child<QLabel>(QStringLiteral("lblGameDef"));
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), QStringLiteral("Restore options"));
        // The answer is set before the click because the question is raised inside the click; set
        // afterwards, it would come too late.
        MessageBox::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->text,
                 QStringLiteral("Really wants to load configuration defaults?"));
        QCOMPARE(MessageBox::lastShown()->title, QStringLiteral("Confirmation"));
        QCOMPARE(MessageBox::lastShown()->icon, QMessageBox::Question);
        QCOMPARE(MessageBox::lastShown()->buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(f.dialog->isVisible());
        // After No, the game's section is still there: two base sections plus "cometl". The dialog
        // stays open for more editing.
        QCOMPARE(f.state.Settings.count(), 3);
    }

    void revertSection_data()
    {
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<int>("game");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("only section") << QStringList{"cometl"} << 0 << QStringList{};
        QTest::newRow("middle section")
            << QStringList{"cometl", "marbtd", "ninerel"} << 1 << QStringList{"cometl", "ninerel"};
        // A removed section is replaced by the last one, so the order is not kept. Taking "cometl"
        // from the front of three moves "ninerel" into its place and leaves "marbtd" second. Code
        // that holds section indexes across a revert must look them up again.
        QTest::newRow("first of three")
            << QStringList{"cometl", "marbtd", "ninerel"} << 0 << QStringList{"ninerel", "marbtd"};
        QTest::newRow("last section") << QStringList{"cometl", "marbtd"} << 1 << QStringList{"cometl"};
        // A game without its own section removes nothing, yet the dialog still closes, as long as
        // some other game has a section.
        QTest::newRow("no own section") << QStringList{"cometl"} << 2 << QStringList{"cometl"};
    }
    void revertSection()
    {
        QFETCH(QStringList, sections);
        QFETCH(int, game);
        QFETCH(QStringList, remaining);
        Fixture f;
        for (int i = 0; i < sections.size(); ++i) {
            const int s = f.addSection(sections[i]);
            // Each section is marked with its own frequency and input method, so the checks below
            // notice a move that carries the name but leaves part of the contents behind.
            f.state.Settings[s].Entries[setting::PowerPCFrequency].Value = QString::number(100 + i);
            f.state.Settings[s].InputMethod = static_cast<quint8>(i % 3);
        }
        f.open(static_cast<quint8>(game));
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(f.child<QLabel>(QStringLiteral("lblGameDef")), Qt::LeftButton);
        QVERIFY(!f.dialog->isVisible());
        // A revert closes the dialog without reporting changed settings, unlike a save, although
        // it writes the config file itself.
        QVERIFY(!f.dialog->settingsChanged());
        QCOMPARE(f.state.Settings.count(), 2 + remaining.size());
        for (int i = 0; i < remaining.size(); ++i) {
            const SettingsSection& s = f.state.Settings[2 + i];
            QCOMPARE(s.Name, remaining[i]);
            const int original = int(sections.indexOf(remaining[i]));
            // In the row "first of three", "ninerel" was added as number 2, so the section now in
            // front must hold frequency 102 and input method 2.
            QCOMPARE(s.Entries[setting::PowerPCFrequency].Value, QString::number(100 + original));
            QCOMPARE(s.InputMethod, quint8(original % 3));
        }
        QVERIFY(QFile::exists(ConfigFilePath(f.state)));
    }

    void revertWithoutGameSections()
    {
        Fixture f;
        f.open(1);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(f.child<QLabel>(QStringLiteral("lblGameDef")), Qt::LeftButton);
        // With no game section in the whole state there is nothing to restore: even after Yes the
        // dialog stays open and the count remains 2.
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.state.Settings.count(), 2);
    }

    void exitEscAndCloseBox_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("page");
        QTest::newRow("Exit") << "exit" << 0;
        QTest::newRow("Esc on audio") << "esc" << 0;
        QTest::newRow("Esc in custom box") << "esc" << 1;
        // Esc is sent to different focus widgets because a text box or a folder tree sees the key
        // first; neither may keep it from closing the dialog.
        QTest::newRow("Esc in folder tree") << "esc" << 4;
        QTest::newRow("Esc on machine") << "esc" << 3;
        QTest::newRow("close box") << "close" << 0;
    }
    void exitEscAndCloseBox()
    {
        QFETCH(QString, way);
        QFETCH(int, page);
        Fixture f;
        f.state.RomPaths[1] = QStringLiteral("/srv/roms");
        f.open();
        f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(page))->click();
        // Two controls are changed before leaving, so the checks at the end show that edits are
        // thrown away and not merely that nothing was edited.
        f.child<QCheckBox>(QStringLiteral("chkThrottle"))->setChecked(false);
        f.child<QSlider>(QStringLiteral("hslVolume0"))->setValue(5);
        QWidget* focus = f.dialog.get();
        if (page == 1) {
            // The custom box is disabled until its check box is ticked, and a disabled widget
            // cannot take the focus.
            f.child<QCheckBox>(QStringLiteral("chkCustRes"))->setChecked(true);
            focus = f.child<QLineEdit>(QStringLiteral("tbxCustRes0"));
        } else if (page == 4) {
            focus = f.child<QWidget>(QStringLiteral("Dir1"));
        }
        f.dialog->activateWindow();
        focus->setFocus();
        if (way == QLatin1String("exit"))
            QTest::mouseClick(f.child<QPushButton>(QStringLiteral("btnCancel")), Qt::LeftButton);
        else if (way == QLatin1String("esc"))
            QTest::keyClick(focus, Qt::Key_Escape);
        else
            f.dialog->close();
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QVERIFY(!f.dialog->settingsChanged());
        // The empty text is what the state held before opening. Leaving must neither store the
        // edits nor fill in the values that the controls showed.
        QCOMPARE(f.global("Throttle"), QString());
        QCOMPARE(f.global("SoundVolume"), QString());
        QCOMPARE(f.state.Settings.count(), 2);
        QCOMPARE(f.state.RomPaths[1], QStringLiteral("/srv/roms"));
        // No config file existed beforehand, so its absence shows that none of the ways out writes
        // to disk.
        QVERIFY(!QFile::exists(ConfigFilePath(f.state)));
    }

    void enterSaves()
    {
        Fixture f;
        f.open();
        f.child<QCheckBox>(QStringLiteral("chkThrottle"))->setChecked(false);
        auto* save = f.child<QPushButton>(QStringLiteral("cmdSave"));
        QVERIFY(save->isDefault());
        f.child<QWidget>(QStringLiteral("hslVolume0"))->setFocus();
        // The slider has no use for Return, so the key travels up to the dialog, which presses its
        // default button.
        QTest::keyClick(f.child<QWidget>(QStringLiteral("hslVolume0")), Qt::Key_Return);
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(f.dialog->settingsChanged());
        QCOMPARE(f.global("Throttle"), QStringLiteral("0"));
    }

    void firstInputOfAFreshDialogSaves_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Return") << false;
        QTest::newRow("click on Save") << true;
    }
    void firstInputOfAFreshDialogSaves()
    {
        // Nothing of the dialog's own takes the first key or click: no key preview, and the focus
        // starts on the first page button, not on an auto-default button such as Exit.
        QFETCH(bool, click);
        Fixture f;
        f.open();
        // Keyboard focus is settled only once the window is active, so the test waits before it
        // asks which widget has it.
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        QWidget* focus = f.dialog->focusWidget();
        QCOMPARE(focus, f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT0")));
        if (click)
            QTest::mouseClick(f.child<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        else
            QTest::keyClick(focus, Qt::Key_Return);
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.dialog->settingsChanged());
        QVERIFY(QFile::exists(ConfigFilePath(f.state)));
    }

    void enterOnAFocusedButtonPressesThatButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::newRow("Exit") << "btnCancel" << 0;
        QTest::newRow("add a ROM folder") << "cmdAddPath0" << 4;
        QTest::newRow("remove a ROM folder") << "cmdRemovePath0" << 4;
    }
    void enterOnAFocusedButtonPressesThatButton()
    {
        // As everywhere on the desktop, Enter presses the focused button; Save only elsewhere.
        QFETCH(QString, button);
        QFETCH(int, page);
        Fixture f;
        // One ROM folder is stored, so the list starts with one row: adding must make it 2 and
        // removing 0.
        f.state.RomPaths[1] = QStringLiteral("/srv/roms");
        f.open();
        f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(page))->click();
        f.child<QCheckBox>(QStringLiteral("chkThrottle"))->setChecked(false);
        auto* pressed = f.child<QPushButton>(button);
        f.dialog->activateWindow();
        pressed->setFocus();
        // The spy counts real presses of the button, which tells a press apart from a Return that
        // went to the default button instead.
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        QTest::keyClick(pressed, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!QFile::exists(ConfigFilePath(f.state)));
        QCOMPARE(f.global("Throttle"), QString());
        if (button == QLatin1String("btnCancel")) {
            QVERIFY(!f.dialog->isVisible());
            QVERIFY(!f.dialog->settingsChanged());
        } else {
            QVERIFY(f.dialog->isVisible());
            const int items = f.child<QListWidget>(QStringLiteral("lstFolders0"))->count();
            // The test selects no row and no folder itself, so both buttons have to work on what
            // the dialog has selected on opening.
            QCOMPARE(items, button == QLatin1String("cmdAddPath0") ? 2 : 0);
        }
    }

    void failureFallback_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // Each row holds a text that its control cannot show: a number beyond the slider, a word,
        // a fraction, or a check box value that is neither 0 nor 1. One such value must not stop
        // the remaining controls from being filled.
        QTest::newRow("volume 150") << "SoundVolume"
                                    << "150";
        QTest::newRow("volume not a number") << "SoundVolume"
                                             << "loud";
        QTest::newRow("volume not whole") << "SoundVolume"
                                          << "75.5";
        QTest::newRow("check box 2") << "Throttle"
                                     << "2";
        QTest::newRow("check box empty text") << "FlipStereo"
                                              << " ";
    }
    void failureFallback()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        Fixture f;
        // The pointer refers to a temporary byte array that lives until the end of this statement,
        // so it is good for the length of the call only.
        f.setGlobal(name.toLatin1().constData(), value);
        f.setGlobal("PowerPCFrequency", QStringLiteral("120"));
        f.setGlobal("MusicVolume", QStringLiteral("40"));
        f.setGlobal("Balance", QStringLiteral("-30"));
        f.setGlobal("XResolution", QStringLiteral("800"));
        f.setGlobal("YResolution", QStringLiteral("600"));
        f.setGlobal("FragmentShader", QStringLiteral("\"/opt/a.glsl\""));
        f.state.RomPaths[1] = QStringLiteral("/srv/roms");
        f.state.EmulatorVersion = QStringLiteral("0.2a");
        f.open();
        // Every control that can show its value shows it; the gate and the lists ran.
        QCOMPARE(f.child<QSlider>(QStringLiteral("hslPPC"))->value(), 120);
        QCOMPARE(f.child<QSlider>(QStringLiteral("hslVolume1"))->value(), 40);
        QCOMPARE(f.child<QSlider>(QStringLiteral("hslBalance"))->value(), -30);
        QVERIFY(!f.child<QCheckBox>(QStringLiteral("chkMulti"))->isEnabled());
        QCOMPARE(f.child<QListWidget>(QStringLiteral("lstFolders0"))->count(), 1);
        QCOMPARE(f.child<QListWidget>(QStringLiteral("lstFolders3"))->item(0)->text(),
                 QStringLiteral("/opt/a.glsl"));
        // The custom-resolution fallback and the captions ran.
        QVERIFY(f.child<QCheckBox>(QStringLiteral("chkCustRes"))->isChecked());
        // 800x600 is a listed size and normally selects item 2. When some value cannot be shown,
        // the dialog puts the size into the custom boxes instead, and the save must still bring
        // back 800 and 600.
        QCOMPARE(f.child<QLineEdit>(QStringLiteral("tbxCustRes0"))->text(), QStringLiteral("800"));
        QCOMPARE(f.child<QLineEdit>(QStringLiteral("tbxCustRes1"))->text(), QStringLiteral("600"));
        QCOMPARE(f.child<QPushButton>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&Save"));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblBalance"))->text(), QStringLiteral("+30% to Rear"));

        // The user moves the music slider and adds a ROM folder, then saves.
        auto* music = f.child<QSlider>(QStringLiteral("hslVolume1"));
        music->setFocus();
        // One page step takes the music volume from 40 to 50, the value expected after the save.
        QTest::keyClick(music, Qt::Key_PageUp);
        f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT4"))->click();
        QTest::mouseClick(f.child<QPushButton>(QStringLiteral("cmdAddPath0")), Qt::LeftButton);
        const QString added = f.child<QListWidget>(QStringLiteral("lstFolders0"))->item(1)->text();
        f.save();

        // What the user changed is saved; the value the dialog could not show stays, in the file too.
        AppState reread = test::MakeState(f.dir.path());
        LoadConfigFile(reread);
        for (const AppState* s : {&f.state, &reread}) {
            const auto stored = [s](const char* setting) {
                return s->Settings[1].Entries[FindSettingIndex(*s, QString::fromLatin1(setting))].Value;
            };
            // Both sides are trimmed because one row stores a single blank, and blanks around a
            // value need not survive the trip through the file.
            QCOMPARE(stored(name.toLatin1().constData()).trimmed(), value.trimmed());
            QCOMPARE(stored("MusicVolume"), QStringLiteral("50"));
            QCOMPARE(stored("Balance"), QStringLiteral("-30"));
            QCOMPARE(stored("PowerPCFrequency"), QStringLiteral("120"));
            QCOMPARE(stored("FragmentShader"), QStringLiteral("\"/opt/a.glsl\""));
            QCOMPARE(stored("XResolution"), QStringLiteral("800"));
            QCOMPARE(s->RomPaths[1], QStringLiteral("/srv/roms"));
            QCOMPARE(s->RomPaths[2], added);
        }
        // Version 0.2a is below the gate, so MultiThreaded is stored empty here too, as in
        // versionGate.
        QCOMPARE(f.global("MultiThreaded"), QString());
    }

    void unshownValueTakesTheUsersChange()
    {
        // The slider could not show 150; once the user moves it, its position is what is saved.
        Fixture f;
        f.setGlobal("SoundVolume", QStringLiteral("150"));
        f.open();
        auto* sound = f.child<QSlider>(QStringLiteral("hslVolume0"));
        // A slider that cannot show its stored value rests at 0, so one step to the right gives 1.
        // That, and not 151 or the kept 150, is what gets saved.
        QCOMPARE(sound->value(), 0);
        sound->setFocus();
        QTest::keyClick(sound, Qt::Key_Right);
        f.save();
        QCOMPARE(f.global("SoundVolume"), QStringLiteral("1"));
    }

    void inputGridShowsThisOpening()
    {
        // Raw Input; the first opening clears a cell and is left with Exit.
        Fixture f;
        f.state.Settings[1].InputMethod = 2;
        // One entry can hold several inputs, divided by a comma inside the quotes; the grid
        // spreads them over its columns, the first in list 1 and the second in list 2.
        f.state.Settings[1].Entries[setting::InputStart1].Value = QStringLiteral("\"KEY1_Q,JOY1_BUTTON9\"");
        f.open();
        f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT2"))->click();
        auto* page = f.dialog->findChild<InputPage*>();
        page->lstInput[1]->setCurrentRow(0);
        QTest::keyClick(page->lstInput[1], Qt::Key_Delete);
        QCOMPARE(page->lstInput[1]->item(0)->text(), QString());
        QTest::mouseClick(f.child<QPushButton>(QStringLiteral("btnCancel")), Qt::LeftButton);

        // The next opening cannot show every value, yet its grid shows the stored inputs.
        f.setGlobal("SoundVolume", QStringLiteral("150"));
        f.open();
        f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT2"))->click();
        // The page is looked up again because the pointer from the first opening must not be used
        // for the dialog that is open now.
        page = f.dialog->findChild<InputPage*>();
        QCOMPARE(page->lstInput[1]->item(0)->text(), QStringLiteral("KEY1_Q"));
        QCOMPARE(page->lstInput[2]->item(0)->text(), QStringLiteral("JOY1_BUTTON9"));
        page->lstInput[2]->setCurrentRow(0);
        QTest::keyClick(page->lstInput[2], Qt::Key_Delete);
        f.save();
        AppState reread = test::MakeState(f.dir.path());
        LoadConfigFile(reread);
        // Clearing the second input also drops the comma, so the entry becomes "KEY1_Q" in its
        // quotes, while the volume that could not be shown stays at 150.
        QCOMPARE(reread.Settings[1].Entries[setting::InputStart1].Value, QStringLiteral("\"KEY1_Q\""));
        QCOMPARE(reread.Settings[1].Entries[setting::SoundVolume].Value, QStringLiteral("150"));
    }

    void gameWithAnUnshownValueCanBeReverted()
    {
        Fixture f;
        const int own = f.addSection(QStringLiteral("cometl"));
        f.state.Settings[own].Entries[setting::SoundVolume].Value = QStringLiteral("150");
        f.open(0);
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("   Options:   Comet Lantern"));
        // The input page is hidden for a game even when a value could not be shown, so the
        // fallback must still set up the per-game layout.
        QVERIFY(!f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT2"))->isVisible());
        auto* revert = f.child<QLabel>(QStringLiteral("lblGameDef"));
        QVERIFY(revert->isVisible());
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(revert, Qt::LeftButton);
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.state.Settings.count(), 2);
    }

    void advancedValuesDoNotLeak()
    {
        Fixture f;
        const int a = f.addSection(QStringLiteral("cometl"));
        f.state.Settings[a].Entries[setting::ForceFeedback].Value = QStringLiteral("1");
        f.state.Settings[a].Entries[setting::InputKeySensitivity].Value = QStringLiteral("40");
        // The game's 40 and the global 30 differ on purpose: if the second game kept what the
        // first one had loaded, its section would receive the 40.
        f.setGlobal("InputKeySensitivity", QStringLiteral("30"));

        f.open(0);
        f.save();
        QCOMPARE(f.state.Settings[a].Entries[setting::ForceFeedback].Value, QStringLiteral("1"));
        QCOMPARE(f.state.Settings[a].Entries[setting::InputKeySensitivity].Value, QStringLiteral("40"));
        // An entry that the game never set stays empty, so saving does not freeze the inherited
        // value into its section.
        QCOMPARE(f.state.Settings[a].Entries[setting::DirectInputConstForceMax].Value, QString());

        f.open(1);
        f.save();
        // "marbtd" had no section, so this save adds one at index 3, after the two base sections
        // and "cometl".
        QCOMPARE(f.state.Settings.count(), 4);
        const SettingsSection& b = f.state.Settings[3];
        QCOMPARE(b.Name, QStringLiteral("marbtd"));
        for (int i = 16; i <= 27; ++i)
            QVERIFY2(b.Entries[i].Value.isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(f.global("InputKeySensitivity"), QStringLiteral("30"));
        QCOMPARE(f.global("ForceFeedback"), QString());
    }

    void advancedValuesFromPendingAreStored()
    {
        // What the advanced options window leaves after opening is stored when it differs.
        Fixture f;
        f.open();
        // The value has to be put into the session after open(), which fills the pending values
        // afresh, and before the save, which compares them with the working ones.
        f.dialog->session().PendingValues[setting::ForceFeedback] = QStringLiteral("1");
        f.save();
        QCOMPARE(f.global("ForceFeedback"), QStringLiteral("1"));
    }

    void perGameLayout()
    {
        Fixture f;
        f.open(1);
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("   Options:   Marble Tide"));
        QToolButton* b[5];
        for (int i = 0; i < 5; ++i)
            b[i] = f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(i));
        QVERIFY(!b[2]->isVisible());
        for (int i : {0, 1, 3, 4})
            QVERIFY(b[i]->isVisible());
        QCOMPARE(b[0]->text(), QStringLiteral("Audio"));
        QCOMPARE(b[3]->text(), QStringLiteral("Machine"));
        const auto gap = [](const QWidget* left, const QWidget* right) {
            // For a QWidget, geometry().right() is x + width - 1, so two buttons that touch give 1
            // and an overlap gives 0 or less.
            return right->x() - left->geometry().right();
        };
        QVERIFY(gap(b[0], b[1]) > 0);
        // The hidden button leaves no hole: the fourth one moves up until its distance from the
        // second equals the normal spacing.
        QCOMPARE(gap(b[1], b[3]), gap(b[0], b[1]));
        QCOMPARE(gap(b[3], b[4]), gap(b[0], b[1]));
        QCOMPARE(b[3]->size(), b[0]->size());
        QCOMPARE(b[3]->y(), b[0]->y());
        QVERIFY(f.child<QLabel>(QStringLiteral("lblGameDef"))->isVisible());

        b[4]->click();
        for (int i = 0; i < 5; ++i) {
            // For a game, the last page offers the shader rows 3 and 4 only. A row's list, buttons
            // and label must be hidden together, and the page has to be in front, since
            // isVisible() is false for a child of a hidden page.
            QCOMPARE(f.child<QWidget>(QStringLiteral("lstFolders%1").arg(i))->isVisible(), i >= 3);
            QCOMPARE(f.child<QWidget>(QStringLiteral("cmdAddPath%1").arg(i))->isVisible(), i >= 3);
            QCOMPARE(f.child<QWidget>(QStringLiteral("cmdRemovePath%1").arg(i))->isVisible(), i >= 3);
            QCOMPARE(f.child<QWidget>(QStringLiteral("Label1_%1").arg(i))->isVisible(), i >= 3);
        }
    }

    void globalLayout()
    {
        Fixture f;
        f.open();
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("   Options:   Global"));
        QVERIFY(!f.child<QLabel>(QStringLiteral("lblGameDef"))->isVisible());
        QToolButton* b[5];
        for (int i = 0; i < 5; ++i) {
            b[i] = f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(i));
            QVERIFY(b[i]->isVisible());
            // The tool tips are found by adding the button number to PageAudio, so the five page
            // messages must keep consecutive ids in the order of the buttons.
            QCOMPARE(b[i]->toolTip(), LocalText(0, msg::PageAudio + i));
            if (i > 0)
                QVERIFY(b[i]->x() > b[i - 1]->x());
        }
        QVERIFY(b[0]->isChecked());
        QVERIFY(f.child<QWidget>(QStringLiteral("frmOPT0"))->isVisible());
        for (int page = 0; page < 5; ++page) {
            QTest::mouseClick(b[page], Qt::LeftButton);
            QVERIFY(b[page]->isChecked());
            // For each click all five frames are checked, so a page that stays visible behind the
            // chosen one is caught as well.
            for (int i = 0; i < 5; ++i)
                QCOMPARE(f.child<QWidget>(QStringLiteral("frmOPT%1").arg(i))->isVisible(), i == page);
        }
        // The input page lives in its frame.
        auto* input = f.dialog->findChild<QComboBox*>(QStringLiteral("cmbInputType"));
        QVERIFY(f.child<QWidget>(QStringLiteral("frmOPT2"))->isAncestorOf(input));
        QCOMPARE(f.child<QPushButton>(QStringLiteral("btnCancel"))->text(), QStringLiteral("&Exit"));
        QCOMPARE(f.child<QCheckBox>(QStringLiteral("chkAudio0"))->text(), QStringLiteral("Sound"));
        QCOMPARE(f.child<QLabel>(QStringLiteral("Label1_0"))->text(), QStringLiteral("ROMS:"));
        QCOMPARE(f.child<QLabel>(QStringLiteral("Label1_1"))->text(), QStringLiteral("Snapshots:"));
        QCOMPARE(f.child<QLabel>(QStringLiteral("Label7"))->toolTip(),
                 QStringLiteral("Resolution of the display in pixels"));
    }

    void dialogLargerThanItsOwnerStaysOnScreen()
    {
        // A small main window in the screen's top left corner: centring alone would push the
        // dialog's left part and its page buttons off the screen.
        Fixture f;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred on an owner 300 wide, a dialog 500 wide would start 100 to the left of it. With
        // the owner in the corner of the usable area, that would be off the screen.
        f.owner.setGeometry(QRect(area.topLeft(), QSize(300, 200)));
        f.open();
        const QRect placed = f.dialog->frameGeometry();
        QVERIFY(placed.width() > 300 && placed.height() > 200);
        // The frame's corner is compared, not that of the contents, so that the title bar stays
        // within reach too.
        QCOMPARE(placed.topLeft(), area.topLeft());
        QVERIFY(area.contains(
            f.dialog->findChild<QToolButton*>(QStringLiteral("optOPT0"))->mapToGlobal(QPoint(0, 0))));
    }

    void captionsFollowLanguage()
    {
        Fixture f;
        f.state.Language = 1;
        f.open(0);
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("   Opciones:   Comet Lantern"));
        QCOMPARE(f.child<QPushButton>(QStringLiteral("cmdSave"))->text(), LocalText(1, msg::SaveButton));
        QCOMPARE(f.child<QCheckBox>(QStringLiteral("chkVsync"))->text(), LocalText(1, msg::Vsync));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblBalance"))->text(), QStringLiteral("Centrado"));
        // The shader caption is the same in Spanish and English, so this row guards against a
        // missing text more than against a wrong language.
        QCOMPARE(f.child<QLabel>(QStringLiteral("Label1_3"))->text(), QStringLiteral("Fragment Shader:"));
    }

    void inputMethodAtOpenAndSave()
    {
        Fixture f;
        f.state.Settings[1].InputMethod = 2;
        f.open();
        auto* method = f.dialog->findChild<QComboBox*>(QStringLiteral("cmbInputType"));
        QCOMPARE(method->currentIndex(), 2);
        // Opening also copies the method into section 0, while the stored global method stays in
        // section 1 until the save.
        QCOMPARE(f.state.Settings[0].InputMethod, quint8(2));
        method->setCurrentIndex(1);
        f.save();
        QCOMPARE(f.state.Settings[1].InputMethod, quint8(1));

        // A global method outside 0..2 shows DirectInput.
        f.state.Settings[1].InputMethod = 7;
        f.open();
        QCOMPARE(f.dialog->findChild<QComboBox*>(QStringLiteral("cmbInputType"))->currentIndex(), 0);
    }

    void globalInputsAndCrosshairsStored()
    {
        Fixture f;
        f.setGlobal("Crosshairs", QStringLiteral("1"));
        f.open();
        // The reference belongs to the dialog that is open now, so it is to be used before another
        // open() call.
        OptionsSession& session = f.dialog->session();
        QCOMPARE(session.WorkingValues[kCrosshairs], QStringLiteral("1"));
        QCOMPARE(session.WorkingValues[setting::InputStart1], QStringLiteral("\"KEY_1,JOY1_BUTTON9\""));
        session.WorkingValues[setting::InputStart1] = QStringLiteral("\"KEY_9\"");
        // For the global settings, the inputs and the crosshairs are saved from the working
        // values. Changing those after opening is therefore enough, and no control takes part.
        session.WorkingValues[kCrosshairs] = QStringLiteral("0");
        f.save();
        QCOMPARE(f.state.Settings[1].Entries[setting::InputStart1].Value, QStringLiteral("\"KEY_9\""));
        QCOMPARE(f.global("Crosshairs"), QStringLiteral("0"));
    }

    void storeCore()
    {
        // Save's comparison without a window: only differing values become the game's own.
        Fixture f;
        OptionsSession session;
        // Target 0 is the first game, and the fixture has no game sections yet, so storing must
        // create one at index 2 and return that index.
        session.Target = 0;
        for (int i = 0; i < kGeneralCount; ++i) {
            session.WorkingValues[i] = QStringLiteral("w");
            session.PendingValues[i] = QStringLiteral("w");
        }
        // The two texts differ only in case, so the comparison has to be case-sensitive for "W" to
        // be stored as the game's own value.
        session.PendingValues[setting::WideScreen] = QStringLiteral("W");
        session.PendingValues[kCrosshairs] = QStringLiteral("x");
        const int target = StorePendingValues(f.state, session, 2);
        QCOMPARE(target, 2);
        QCOMPARE(f.state.Settings[2].Entries[setting::WideScreen].Value, QStringLiteral("W"));
        QCOMPARE(f.state.Settings[2].Entries[setting::FullScreen].Value, QString());
        // The pending crosshairs "x" differs from the working "w" and is still left empty:
        // crosshairs never becomes a game's own value here, unlike the other general entries.
        QCOMPARE(f.state.Settings[2].Entries[kCrosshairs].Value, QString());
        QCOMPARE(f.state.Settings[2].InputMethod, quint8(2));
        StorePendingValues(f.state, session, -1); // an unknown method keeps the section's
        QCOMPARE(f.state.Settings[2].InputMethod, quint8(2));
    }

    // A Save that cannot write says so in the user's language and claims no success: the dialog
    // stays open and nothing counts as saved.
    void saveThatCannotWriteSaysSo_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Spanish") << 1;
        QTest::newRow("Portuguese") << 2;
    }
    void saveThatCannotWriteSaysSo()
    {
        QFETCH(int, language);
        Fixture f;
        f.state.Language = quint8(language);
        // A file where the Config folder should be blocks the write, even for root.
        QVERIFY(QDir(f.dir.path() + QStringLiteral("/Config")).removeRecursively());
        // Removing the folder first is needed because a file cannot take the name of an existing
        // folder.
        test::WriteFile(f.dir.path() + QStringLiteral("/Config"), "not a folder");
        f.open();
        MessageBox::clearLastShown();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(f.child<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->icon, QMessageBox::Critical);
        QCOMPARE(MessageBox::lastShown()->title, LocalText(quint8(language), msg::ErrorTitle));
        QCOMPARE(MessageBox::lastShown()->text,
                 LocalText(quint8(language), msg::ConfigNotWritten).arg(ConfigFilePath(f.state)));
        QCOMPARE(test::ReadFile(f.dir.path() + QStringLiteral("/Config")), QByteArray("not a folder"));
        QVERIFY(f.dialog->isVisible());
        // The caller must not take a failed save for a change, so the flag stays false while the
        // user can try again or leave.
        QVERIFY(!f.dialog->settingsChanged());
    }

    void fullTableKeepsDialogOpen()
    {
        Fixture f;
        // Each name contains the current count, so the sections get distinct names from "other2"
        // upwards, and none is "cometl", whose save then needs a new section and finds no room.
        while (f.state.Settings.count() < kMaxSections)
            f.addSection(QStringLiteral("other%1").arg(f.state.Settings.count()));
        f.open(0);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(f.child<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->icon, QMessageBox::Critical);
        QVERIFY(f.dialog->isVisible());
        QVERIFY(!f.dialog->settingsChanged());
        // The count stays at the limit: the failed save neither writes past the table nor replaces
        // another game's section.
        QCOMPARE(f.state.Settings.count(), kMaxSections);
    }
};

QVX_TEST_MAIN(OptionsDialogTest)
#include "test_options_dialog.moc"
