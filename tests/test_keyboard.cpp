// Keyboard use of the windows: tab order, type-ahead in the game list, Enter and Esc, access keys,
// and a name for every control that can take the focus.
#include "TestPaths.h"
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "input/AdvancedOptionsDialog.h"
#include "input/InputChooserDialog.h"
#include "launch/ErrorReportDialog.h"
#include "launch/GamingWindow.h"
#include "options/OptionsDialog.h"
#include "support/ProgramFolder.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace qvx;

namespace {

// Pairs of ROM name and title, split by semicolons. The ROM names are repeated in start() below,
// so both places must change together. The tests count on five games, on two titles that begin
// with "Br", and on Brine Harbour being row 2.
const char kGames[] = "amberq|Amber Quay;brassl|Brass Lantern;brineh|Brine Harbour;cobalt|Cobalt Spire;"
                      "duneq|Dune Quartet";

// A program folder with the stand-in emulator and every ROM archive, and the main window loaded from it.
struct Program : test::ProgramFolder {
    MainWindow& start(quint8 language = 0)
    {
        qputenv("QVX_STANDIN_GAMES", kGames);
        qputenv("QVX_STANDIN_RUN_SECONDS", "0");
        qputenv("QVX_STANDIN_NO_LOG", "1");
        test::InstallStandIn(dir.path());
        for (const char* rom : {"amberq", "brassl", "brineh", "cobalt", "duneq"})
            test::WriteFile(dir.path() + QStringLiteral("/ROMs/%1.zip").arg(QLatin1String(rom)), "zip");
        // The qualified name is needed: a plain start() would find this method with its default
        // language and call itself without end.
        ProgramFolder::start();
        if (language != 0)
            chooseLanguage(language);
        // QApplication::focusWidget() reports a widget only while the program has an active
        // window, and the Tab walks depend on it.
        window->activateWindow();
        return *window;
    }
};

// Object names of the widgets that Tab visits from start on, once round the window.
QStringList TabChain(QWidget* start)
{
    // The chain begins with start itself, so an expected list may name it at index 0.
    start->setFocus(Qt::TabFocusReason);
    QStringList chain{start->objectName()};
    // The limit ends the walk when the focus never comes back to start, for example when it is
    // caught in a smaller ring. The chain then holds at most 81 names, start included.
    for (int i = 0; i < 80; ++i) {
        // The key goes to the widget that has the focus now, not to start, so each round moves one
        // step further.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Coming back to start closes the ring. It is not added a second time, so its name stands
        // only at the front unless another widget shares it.
        if (!now || now == start)
            break;
        chain << now->objectName();
    }
    return chain;
}

// True when expected appear in chain in this order (other widgets may lie between them).
bool InOrder(const QStringList& chain, const QStringList& expected, QString* why)
{
    // Starting at -1 lets the first expected name match at index 0.
    qsizetype at = -1;
    for (const QString& name : expected) {
        // indexOf gives the first place of a name, and each place must lie beyond the one before.
        // With the chain "a b c" and the expected names c, a, the places are 2 and 0, so a is
        // reported. A name that is missing gives -1 and fails too.
        const qsizetype found = chain.indexOf(name);
        if (found < 0 || found <= at) {
            *why = QStringLiteral("%1 out of order in %2").arg(name, chain.join(QLatin1Char(' ')));
            return false;
        }
        at = found;
    }
    return true;
}

// Controls inside another control (a list's viewport, a combo box's parts) belong to it.
bool IsPartOfAnother(const QWidget* widget, const QWidget* window)
{
    // Scroll bars are left out wherever they sit; they come with the area they scroll and need no
    // name of their own.
    if (qobject_cast<const QScrollBar*>(widget))
        return true;
    // The walk begins at the parent, so a list placed straight in the window does not count as
    // part of itself, while its viewport finds the list one step up. It ends at the window or at
    // the top of the parent chain.
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

// Only a word character counts as text. A button that shows just "+" says nothing when read aloud
// and so still needs an accessible name.
bool HasVisibleText(const QWidget* widget)
{
    static const QRegularExpression word(QStringLiteral("\\w"));
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().contains(word);
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().contains(word);
    return false;
}

// Every control that takes the focus has a visible text, a label that names it, or an accessible name.
QStringList UnnamedControls(QWidget* window)
{
    // The buddies are gathered in a pass of their own, because a label may come after its control
    // among the children. A label without a word character names nothing.
    QSet<const QWidget*> labelled;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && label->text().contains(QRegularExpression(QStringLiteral("\\w"))))
            labelled.insert(label->buddy());
    QStringList missing;
    // Visibility is not asked, so controls on hidden pages and in a window that was never shown
    // are checked as well. The window itself is not among its children.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Qt::TabFocus is one bit of the policy, which StrongFocus and WheelFocus contain too. A
        // control that takes the focus by click only is passed over.
        if (!(widget->focusPolicy() & Qt::TabFocus) || IsPartOfAnother(widget, window))
            continue;
        if (HasVisibleText(widget) || labelled.contains(widget) || !widget->accessibleName().isEmpty())
            continue;
        // The class name helps to find a control that has no object name either.
        missing << QStringLiteral("%1 (%2)").arg(widget->objectName(), widget->metaObject()->className());
    }
    return missing;
}

// An access key in a label's caption needs a buddy to go to.
QStringList LabelsWithDeadAccessKeys(QWidget* window)
{
    QStringList dead;
    // Matches an ampersand followed by something other than a second ampersand or a blank:
    // "&Games:" has an access key, "Save & exit" has none.
    static const QRegularExpression key(QStringLiteral("&[^&\\s]"));
    // In rich text an ampersand can begin an HTML entity, so labels set to that format are not
    // judged.
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->textFormat() != Qt::RichText && label->text().contains(key) && !label->buddy())
            dead << label->objectName();
    return dead;
}

} // namespace

// Each test builds its own Program, so no folder, settings or window is shared between rows. A
// slot ending in _data fills the table for the slot of the same name, which Qt Test then runs once
// for each row.
class KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup()
    {
        test::CloseModalWindows();
        test::ClearStandInSettings();
    }

    void mainWindowTabOrderFollowsTheLayout()
    {
        Program program;
        MainWindow& window = program.start();
        // Tab passes over disabled widgets, so a game is selected before the walk expects the
        // buttons that act on it.
        window.lstGames->setCurrentRow(0);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QStringList chain = TabChain(window.optGames[0]);
        QString why;
        QVERIFY2(InOrder(chain,
                         {QStringLiteral("optGames0"), QStringLiteral("lstGames"),
                          QStringLiteral("cmdConfGame"), QStringLiteral("cmdPlay")},
                         &why),
                 qPrintable(why));
        // From PLAY! the next Tab comes round to the filter again.
        window.cmdPlay->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.cmdPlay, Qt::Key_Tab);
        // Either of the first two filter buttons will do: the check is that Tab comes back to the
        // filter, not which button of it takes the focus.
        QVERIFY(QApplication::focusWidget() == window.optGames[0] ||
                QApplication::focusWidget() == window.optGames[1]);
    }

    // The page number becomes part of the page button's object name, so 3 stands for optOPT3. Save
    // and Cancel are expected before the controls of the page.
    void optionsTabOrderFollowsThePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("expected");
        // Tab visits the checked page button of the group; arrow keys move within the group.
        const QStringList top{QStringLiteral("cmdSave"), QStringLiteral("btnCancel")};
        QTest::newRow("audio") << 0 << top + QStringList{"chkAudio0",  "hslVolume0",    "chkAudio1",
                                                         "hslVolume1", "chkFlipStereo", "hslBalance"};
        QTest::newRow("video") << 1 << top + QStringList{"cmbRes",        "chkCustRes",  "chkFullscreen",
                                                         "chkWidescreen", "chkThrottle", "chkFPS",
                                                         "chkVsync"};
        QTest::newRow("machine") << 3 << top + QStringList{"chkMulti", "hslPPC"};
        QTest::newRow("folders") << 4 << top + QStringList{"Drive1",      "Dir1",        "lstFolders0",
                                                           "cmdAddPath0", "lstFolders1", "cmdAddPath1",
                                                           "lstFolders2", "cmdAddPath2", "lstFolders3",
                                                           "cmdAddPath3", "lstFolders4", "cmdAddPath4"};
    }

    void optionsTabOrderFollowsThePage()
    {
        QFETCH(int, page);
        QFETCH(QStringList, expected);
        Program program;
        MainWindow& window = program.start();
        OptionsDialog dialog(program.state, kGlobalTarget, &window);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* pageButton = dialog.findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(page));
        // The click both opens the page and makes its button the checked one, which is where the
        // Tab walk has to begin.
        QTest::mouseClick(pageButton, Qt::LeftButton);
        const QStringList chain = TabChain(pageButton);
        QString why;
        QVERIFY2(InOrder(chain, expected, &why), qPrintable(why));
        // Controls of the pages not shown are not visited.
        for (const char* other : {"chkAudio0", "cmbRes", "chkMulti", "Drive1"})
            if (!expected.contains(QLatin1String(other)))
                QVERIFY2(!chain.contains(QLatin1String(other)), other);
    }

    // Each row starts with Amber Quay selected, so "x", which begins no title, must leave that
    // selection alone.
    void typingSelectsTheFirstMatchingTitle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::newRow("first letter") << "b"
                                      << "Brass Lantern";
        // "b" and "br" both stop at Brass Lantern; only the third letter moves on to Brine
        // Harbour. The row fails if each letter is searched for on its own.
        QTest::newRow("three letters") << "bri"
                                       << "Brine Harbour";
        QTest::newRow("capital") << "C"
                                 << "Cobalt Spire";
        QTest::newRow("later title") << "du"
                                     << "Dune Quartet";
        QTest::newRow("no title") << "x"
                                  << "Amber Quay";
    }

    void typingSelectsTheFirstMatchingTitle()
    {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        Program program;
        MainWindow& window = program.start();
        // Makes sure the whole list was loaded; with a title missing, a wrong selection below
        // would say nothing about the search.
        QCOMPARE(window.lstGames->count(), 5);
        window.lstGames->setCurrentRow(0);
        window.lstGames->setFocus();
        // The letters follow each other without a pause, so that they can be taken as one prefix.
        QTest::keyClicks(window.lstGames, typed);
        QCOMPARE(window.lstGames->currentItem()->text(), selected);
        // The selection handler ran: the details panel shows the title, PLAY! can start it.
        QCOMPARE(window.lblGameTitle->text(), selected);
        QVERIFY(window.cmdPlay->isEnabled());
    }

    void enterInTheListPlaysTheSelectedGame()
    {
        Program program;
        MainWindow& window = program.start();
        // Row 2 is Brine Harbour, whose ROM name is expected at the end.
        window.lstGames->setCurrentRow(2);
        window.lstGames->setFocus();
        QString played;
        // Must be set up before the key press. The gaming window is modal and lives entirely
        // within the keyClick call, so code after that call would come too late to close it.
        test::OnNextModal<GamingWindow>([&](GamingWindow& gaming) {
            played = gaming.launchData().RomName;
            // The stand-in ends at once; the window may then be closed.
            QTRY_VERIFY(!gaming.isRunning());
            gaming.reject();
        });
        QTest::keyClick(window.lstGames, Qt::Key_Return);
        QCOMPARE(played, QStringLiteral("brineh"));
    }

    void escEndsTheLauncherWithoutStoring()
    {
        // Emptied first, so that a key found after Esc can only come from this run.
        test::UserStore().clear();
        Program program;
        MainWindow& window = program.start();
        window.lstGames->setFocus();
        QTest::keyClick(window.lstGames, Qt::Key_Escape);
        QCOMPARE(program.ended, 1);
        QCOMPARE(test::UserStore().allKeys(), QStringList());
    }

    // The names pick the dialog in the test body. The last branch there takes whatever is not
    // matched before, so a new row needs a branch of its own.
    void escClosesEachDialogWithoutStoring_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("options") << "Form2";
        QTest::newRow("about") << "Form3";
        QTest::newRow("error") << "Form4";
        QTest::newRow("input chooser") << "frmInput2";
        QTest::newRow("advanced options") << "frmFF";
    }

    void escClosesEachDialogWithoutStoring()
    {
        QFETCH(QString, window);
        Program program;
        MainWindow& main = program.start();
        OptionsSession session; // the advanced options' own opening of the options dialog
        // Declared after program and session and so destroyed before them: the dialog goes while
        // its parent window and the session still exist.
        std::unique_ptr<QDialog> dialog;
        if (window == QLatin1String("Form2"))
            dialog = std::make_unique<OptionsDialog>(program.state, kGlobalTarget, &main);
        else if (window == QLatin1String("Form3"))
            dialog = std::make_unique<AboutDialog>(program.state, main.windowIcon(), &main);
        else if (window == QLatin1String("Form4"))
            dialog = std::make_unique<ErrorReportDialog>(QStringLiteral("Board did not answer.\r\n"),
                                                         program.state.Language, &main);
        else if (window == QLatin1String("frmInput2"))
            dialog = std::make_unique<InputChooserDialog>(program.state, &main);
        else
            dialog = std::make_unique<AdvancedOptionsDialog>(program.state, session, quint8(0), &main);
        // A copy taken before the dialog is shown, to prove that Esc leaves the pending values as
        // they were.
        const auto pendingBefore = session.PendingValues;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The key is sent to the control that holds the focus within the dialog, since that
        // control sees Esc first and could swallow it. A dialog without such a control gets the
        // key itself.
        QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(session.PendingValues == pendingBefore);
        // Opening the program must not write this file either, or the check would fail for a
        // reason other than Esc.
        QVERIFY(!QFile::exists(program.state.Path(QStringLiteral("Config/Quorvantix.ini"))));
    }

    void enterInTheOptionsDialogSaves()
    {
        Program program;
        MainWindow& main = program.start();
        OptionsDialog dialog(program.state, kGlobalTarget, &main);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* check = dialog.findChild<QAbstractButton*>(QStringLiteral("chkFullscreen"));
        // The focus is on an option and not on the Save button, so Enter has to work for the
        // dialog as a whole.
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Return);
        QTRY_VERIFY(!dialog.isVisible());
        QVERIFY(dialog.settingsChanged());
        QVERIFY(QFile::exists(program.state.Path(QStringLiteral("Config/Quorvantix.ini"))));
    }

    // The key follows the caption of the language, while the menu's object name stays the same:
    // Archivo opens with A but is still mFile, and Herramientas answers to T, not H.
    void menuAccessKeysOpenTheirMenus_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("File") << 0 << QChar('F') << "mFile";
        QTest::newRow("Tools") << 0 << QChar('T') << "mTools";
        QTest::newRow("Help") << 0 << QChar('H') << "mHelp";
        QTest::newRow("Archivo") << 1 << QChar('A') << "mFile";
        QTest::newRow("Herramientas") << 1 << QChar('T') << "mTools";
    }

    void menuAccessKeysOpenTheirMenus()
    {
        QFETCH(int, language);
        QFETCH(QChar, key);
        QFETCH(QString, menu);
        Program program;
        MainWindow& window = program.start(quint8(language));
        // Access keys are answered only in the active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.lstGames->setFocus();
        QTest::keyClick(window.lstGames, key.toLatin1(), Qt::AltModifier);
        auto* opened = window.findChild<QMenu*>(menu);
        QTRY_VERIFY(opened->isVisible());
        opened->close();
        // Shows that the key opened the menu without setting off an entry that ends the program.
        QCOMPARE(program.ended, 0);
    }

    void buttonAccessKeysOfTheOptionsDialog()
    {
        // "&Save" and "&Exit": Alt+E leaves without storing, Alt+S saves.
        for (const char key : {'E', 'S'}) {
            // A new program for each key, so that what Alt+S stores cannot colour the Alt+E round.
            Program program;
            MainWindow& main = program.start();
            OptionsDialog dialog(program.state, kGlobalTarget, &main);
            dialog.show();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(&dialog, key, Qt::AltModifier);
            QTRY_VERIFY(!dialog.isVisible());
            QCOMPARE(dialog.settingsChanged(), key == 'S');
        }
    }

    // Eight windows in three languages make 24 rows, tagged like "Form3 2". Captions differ by
    // language, so a name or an access key may be lost in just one of them.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        const QStringList windows = {"Form1", "Form2 global", "Form2 game", "Form3",
                                     "Form4", "frmGaming",    "frmInput2",  "frmFF"};
        for (const QString& window : windows)
            for (int language = 0; language < 3; ++language)
                QTest::addRow("%s %d", qPrintable(window), language) << window << language;
    }

    void everyControlHasAName()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        Program program;
        MainWindow& main = program.start(quint8(language));
        OptionsSession session;
        std::unique_ptr<QWidget> shown;
        // "Form1" matches no branch below, so the main window itself is checked for it.
        QWidget* checked = &main;
        // Both rows of the options dialog come here; the ending "game" opens it for game 0 instead
        // of the global settings.
        if (window.startsWith(QLatin1String("Form2"))) {
            shown = std::make_unique<OptionsDialog>(
                program.state, window.endsWith(QLatin1String("game")) ? 0 : kGlobalTarget, &main);
        } else if (window == QLatin1String("Form3")) {
            shown = std::make_unique<AboutDialog>(program.state, main.windowIcon(), &main);
        } else if (window == QLatin1String("Form4")) {
            shown = std::make_unique<ErrorReportDialog>(QStringLiteral("Board did not answer.\r\n"),
                                                        program.state.Language, &main);
        } else if (window == QLatin1String("frmInput2")) {
            shown = std::make_unique<InputChooserDialog>(program.state, &main);
        } else if (window == QLatin1String("frmFF")) {
            shown = std::make_unique<AdvancedOptionsDialog>(program.state, session, quint8(0), &main);
        } else if (window == QLatin1String("frmGaming")) {
            // Empty launch data and an empty picture are enough, as this window is never shown
            // here.
            shown = std::make_unique<GamingWindow>(program.state, LaunchData{}, QStringLiteral("Amber Quay"),
                                                   QPixmap(), &main);
        }
        if (shown) {
            checked = shown.get();
            // The gaming window would start a game when shown; its controls are there before.
            if (!qobject_cast<GamingWindow*>(shown.get())) {
                shown->show();
                QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
            }
        }
        const QStringList missing = UnnamedControls(checked);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        const QStringList dead = LabelsWithDeadAccessKeys(checked);
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QStringLiteral(", "))));
    }

    void theNameCheckFindsAnUnnamedControl()
    {
        // The check itself: a list without label or name is reported, a named one is not.
        QWidget window;
        // Its viewport and scroll bars are children too, but must not turn up in the result beside
        // the list.
        auto* list = new QListWidget(&window);
        list->setObjectName(QStringLiteral("lstNameless"));
        auto* button = new QPushButton(QStringLiteral("+"), &window);
        button->setObjectName(QStringLiteral("cmdPlus"));
        QCOMPARE(UnnamedControls(&window), QStringList({QStringLiteral("lstNameless (QListWidget)"),
                                                        QStringLiteral("cmdPlus (QPushButton)")}));
        // The label names nothing yet: without a buddy its access key leads nowhere.
        auto* label = new QLabel(QStringLiteral("&Games:"), &window);
        label->setObjectName(QStringLiteral("lblGames"));
        QCOMPARE(LabelsWithDeadAccessKeys(&window), QStringList{QStringLiteral("lblGames")});
        // One buddy settles both checks: it gives the list its name and the access key its target.
        label->setBuddy(list);
        button->setAccessibleName(QStringLiteral("Add"));
        QVERIFY(UnnamedControls(&window).isEmpty());
        QVERIFY(LabelsWithDeadAccessKeys(&window).isEmpty());
    }
};

QVX_TEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
