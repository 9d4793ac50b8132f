// Every window, in every language and at its own size, shows its texts whole and its controls apart.
#include "TestPaths.h"
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "input/AdvancedOptionsDialog.h"
#include "input/InputChooserDialog.h"
#include "launch/ErrorReportDialog.h"
#include "launch/GamingWindow.h"
#include "options/OptionsDialog.h"
#include "platform/WindowPlacement.h"
#include "support/ProgramFolder.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace qvx;

namespace {

// Each entry is rom|title, with semicolons between entries. The second title is the long one, and
// start() selects row 1 so that the windows are measured with it. The three ROM names are repeated
// in start() and must stay in step with this list.
const char kGames[] = "amberq|Amber Quay;brassl|Brass Lantern of the Seventh Harbour;cobalt|Cobalt Spire";

// Holds the running program for one test row. The reference that start() returns is good only as
// long as this object lives, so each test keeps its Program in a local variable declared before
// any dialog that has the window as its parent.
struct Program : test::ProgramFolder {
    MainWindow& start(quint8 language)
    {
        qputenv("QVX_STANDIN_GAMES", kGames);
        test::InstallStandIn(dir.path());
        // Each listed game gets a ROM file named after it, such as ROMs/brassl.zip; the content is
        // just the word "zip".
        for (const char* rom : {"amberq", "brassl", "cobalt"})
            test::WriteFile(dir.path() + QStringLiteral("/ROMs/%1.zip").arg(QLatin1String(rom)), "zip");
        // The qualified name is needed: start(quint8) hides the base class's start(), so a bare
        // start() would not compile.
        ProgramFolder::start();
        // The window exists by now, so the language is chosen in a running program, before any
        // dialog of the test is built.
        chooseLanguage(language);
        window->lstGames->setCurrentRow(1);
        return *window;
    }
};

// Gives one line such as: lblNarrow "A caption": needs 190 px, has 60. The three values go in by a
// single arg() call, so a percent sign and digit inside a widget's text is not taken for a place
// to fill.
QString Describe(const QWidget* widget, const QString& text, const QString& why)
{
    return QStringLiteral("%1 \"%2\": %3").arg(widget->objectName(), text, why);
}

// isVisible() is false while any ancestor is hidden, so texts on the hidden pages of a stack are
// left out. It is false as well for everything in a window that has not been shown, which is why
// the checks come after ShowAndSettle().
bool Shown(const QWidget* widget, const QWidget* window)
{
    return widget->isVisible() && widget->isVisibleTo(window);
}

// The part of a button where its text goes, from the style that draws it.
int ButtonTextRoom(const QAbstractButton* button)
{
    // initFrom() fills in what every widget has, such as rectangle, font metrics and state. The
    // text belongs to the button, so it is set separately.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Push buttons are the default case. Check boxes and radio buttons ask for their own contents
    // element, which leaves out the indicator; tool buttons return early with their width less a
    // flat 4 px, so a width of 60 gives 56.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QToolButton*>(button))
        return button->width() - 4;
    int room = button->style()->subElementRect(element, &option, button).width();
    // The icon shares the contents with the text: with 100 px of contents and a 16 px icon, 80 px
    // remain for the text, 4 px being the gap.
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    return room;
}

// Texts that do not fit their label or button: wider or taller than the room the widget gives them.
QStringList CutTexts(QWidget* window)
{
    // One entry is added for each failed measure, so a widget can appear several times, for
    // instance once for its width and once for its height.
    QStringList cut;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // Font metrics would measure markup as if its tags were drawn, so rich text is skipped.
        // Testing textFormat() alone is not enough, because a label left at automatic format
        // decides by looking at the text.
        if (!Shown(label, window) || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label->text()))
            continue;
        // contentsRect() already leaves out the frame; the label's own margin comes off on all
        // four sides as well.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        // A wrapping label breaks its lines to the width it has, so only the height can tell
        // whether the text fits. The line by line measuring below does not apply to it.
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                cut << Describe(label, label->text(),
                                QStringLiteral("needs %1 px height, has %2")
                                    .arg(label->heightForWidth(label->width()))
                                    .arg(label->height()));
            continue;
        }
        const QFontMetrics metrics = label->fontMetrics();
        // A negative indent tells QLabel to work it out itself: half the width of an "x" when
        // there is a frame, otherwise nothing. The same rule is followed here.
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        // Resolves the alignment for the layout direction first. The indent takes width only from
        // text aligned to the left or right; centred text keeps the full room.
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        const int width = room.width() - ((align & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0);
        // Only a label with a buddy turns "&" into a shortcut underline. Without one the character
        // is drawn and needs its width.
        const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
        // Lines are measured one at a time so that the message names the line that is too long.
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            const int needed = metrics.size(flags, line).width();
            if (needed > width)
                cut << Describe(label, line, QStringLiteral("needs %1 px, has %2").arg(needed).arg(width));
        }
        const int height = metrics.size(flags, label->text()).height();
        if (height > room.height())
            cut << Describe(label, label->text(),
                            QStringLiteral("needs %1 px height, has %2").arg(height).arg(room.height()));
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!Shown(button, window) || button->text().isEmpty())
            continue;
        // With this flag the "&" of a shortcut takes no width, so "&Play" is measured as "Play".
        const int needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        const int room = ButtonTextRoom(button);
        if (needed > room)
            cut << Describe(button, button->text(),
                            QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
        // Catches a button squeezed vertically, which the width test above cannot see.
        if (button->height() < button->minimumSizeHint().height())
            cut << Describe(button, button->text(), QStringLiteral("lower than its text"));
    }
    return cut;
}

// Controls laid over one another or reaching out of their parent.
QStringList Overlaps(QWidget* window)
{
    QStringList found;
    // findChildren() does not return the window itself, so it is put in front; otherwise its
    // direct children would go unchecked.
    QList<QWidget*> parents{window};
    parents += window->findChildren<QWidget*>();
    for (QWidget* parent : parents) {
        // Lists, combo boxes and stacks place their own parts; the About title lays its shadow on purpose.
        if (!Shown(parent, window) || qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) ||
            qobject_cast<QAbstractScrollArea*>(parent) || qobject_cast<QComboBox*>(parent) ||
            qobject_cast<QStackedWidget*>(parent) || parent->objectName() == QLatin1String("titleArea"))
            continue;
        QList<QWidget*> children;
        // Only siblings are compared, since geometry() is relative to the parent and a child
        // naturally lies on top of its parent. Children that are windows, such as dialogs, are
        // placed on the screen and not inside the parent.
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (Shown(child, window) && !child->isWindow())
                children << child;
        for (int i = 0; i < children.size(); ++i) {
            // Both rectangles count from the parent's top left corner. Neighbours that merely
            // touch do not intersect: one covering x 0 to 59 and one starting at x 60 pass.
            const QRect a = children[i]->geometry();
            if (!parent->rect().contains(a))
                found << QStringLiteral("%1 reaches out of %2")
                             .arg(children[i]->objectName(), parent->objectName());
            // Starting at i + 1 reports a pair once, with the earlier child named first. The
            // self-check at the end of the class relies on that order.
            for (int j = i + 1; j < children.size(); ++j)
                if (a.intersects(children[j]->geometry()))
                    found << QStringLiteral("%1 overlaps %2")
                                 .arg(children[i]->objectName(), children[j]->objectName());
        }
    }
    return found;
}

// Labels and buttons with a text that are on screen: the texts the checks below look at.
int ShownTexts(QWidget* window)
{
    // Each condition adds 0 or 1. Rich text labels count here too, although CutTexts() does not
    // measure them.
    int count = 0;
    for (const QLabel* label : window->findChildren<QLabel*>())
        count += Shown(label, window) && !label->text().isEmpty();
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        count += Shown(button, window) && !button->text().isEmpty();
    return count;
}

// A failing QVERIFY2 marks the test as failed but returns only from this helper; the calling test
// carries on with its next line.
void CheckNoOverlaps(QWidget* window, const char* what)
{
    const QStringList overlaps = Overlaps(window);
    QVERIFY2(overlaps.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(
                                     QLatin1String(what), overlaps.join(QStringLiteral("; ")))));
}

// Stops at the first kind of failure, so overlaps are reported only once no text is cut.
void CheckFits(QWidget* window, const char* what)
{
    // A window that shows no text would pass every check below.
    QVERIFY2(ShownTexts(window) > 0, what);
    const QStringList cut = CutTexts(window);
    QVERIFY2(cut.isEmpty(),
             qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), cut.join(QStringLiteral("; ")))));
    CheckNoOverlaps(window, what);
}

// Layouts give the widgets their final sizes when the window is shown. The extra processEvents()
// handles what is still queued after exposure, so measuring does not start on a half-arranged
// window.
void ShowAndSettle(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
}

void AddLanguages()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Spanish") << 1;
    QTest::newRow("Portuguese") << 2;
}

} // namespace

class LayoutFitTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this after each data row, failed ones included, so what one row leaves behind
    // does not reach the next.
    void cleanup()
    {
        test::CloseModalWindows();
        test::ClearStandInSettings();
    }

    void mainWindowFits_data() { AddLanguages(); }
    void mainWindowFits()
    {
        QFETCH(int, language);
        Program program;
        MainWindow& window = program.start(quint8(language));
        ShowAndSettle(window);
        CheckFits(&window, "Form1");
        // The radio buttons and the count line also fit with no game selected.
        window.optGames[1]->click();
        CheckFits(&window, "Form1 only available");
    }

    // Six rows: each of the three languages with the global target and with a single game as
    // target.
    void optionsDialogFits_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("global");
        for (int language = 0; language < 3; ++language) {
            QTest::addRow("global %d", language) << language << true;
            QTest::addRow("game %d", language) << language << false;
        }
    }
    void optionsDialogFits()
    {
        QFETCH(int, language);
        QFETCH(bool, global);
        Program program;
        MainWindow& window = program.start(quint8(language));
        OptionsDialog dialog(program.state, global ? kGlobalTarget : 1, &window);
        ShowAndSettle(dialog);
        for (int page = 0; page < 5; ++page) {
            auto* button = dialog.findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(page));
            // isHidden() is true only for a button that is itself hidden, which means the page is
            // not offered for this target. The remaining pages are opened by a real click, as a
            // user would.
            if (button->isHidden())
                continue;
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            CheckFits(&dialog, qPrintable(QStringLiteral("Form2 page %1").arg(page)));
        }
    }

    void smallWindowsFit_data() { AddLanguages(); }
    void smallWindowsFit()
    {
        QFETCH(int, language);
        Program program;
        MainWindow& window = program.start(quint8(language));
        AboutDialog about(program.state, window.windowIcon(), &window);
        ShowAndSettle(about);
        CheckFits(&about, "Form3");
        ErrorReportDialog report(
            QStringLiteral("Lost sync with the video board.\r\nAddress 0x0040 did not answer.\r\n"),
            program.state.Language, &window);
        ShowAndSettle(report);
        // CheckFits() would fail here, because it demands at least one label or button with text.
        CheckNoOverlaps(&report, "Form4");
        // The report is only its text box: a short report shows whole, without scrolling.
        auto* text = report.findChild<QPlainTextEdit*>(QStringLiteral("tbxError"));
        QVERIFY(text && text->isVisible());
        // The text box holds lines as blocks and gives them back joined by a plain newline, hence
        // \n here although the report was passed with \r\n.
        QCOMPARE(text->toPlainText(),
                 QStringLiteral("Lost sync with the video board.\nAddress 0x0040 did not answer.\n"));
        // A scroll bar whose maximum is 0 has nowhere to go, so the whole text is in view.
        QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
        InputChooserDialog chooser(program.state, &window);
        ShowAndSettle(chooser);
        CheckFits(&chooser, "frmInput2");
    }

    void advancedOptionsFit_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("method");
        for (int language = 0; language < 3; ++language)
            for (int method = 0; method < 3; ++method)
                QTest::addRow("language %d method %d", language, method) << language << method;
    }
    void advancedOptionsFit()
    {
        QFETCH(int, language);
        QFETCH(int, method);
        Program program;
        MainWindow& window = program.start(quint8(language));
        // Declared before the dialog that is built on it, so it is destroyed after the dialog.
        OptionsSession session;
        AdvancedOptionsDialog dialog(program.state, session, quint8(method), &window);
        ShowAndSettle(dialog);
        int panels = 0;
        for (int panel = 0; panel < 3; ++panel) {
            if (!dialog.optADV[panel]->isEnabled())
                continue;
            QTest::mouseClick(dialog.optADV[panel], Qt::LeftButton);
            QApplication::processEvents();
            CheckFits(&dialog, qPrintable(QStringLiteral("frmFF panel %1").arg(panel)));
            ++panels;
        }
        // Disabled panels are skipped above; without this count a dialog with all panels disabled
        // would pass unchecked.
        QVERIFY(panels >= 2);
    }

    void gamingWindowFits_data() { AddLanguages(); }
    void gamingWindowFits()
    {
        QFETCH(int, language);
        // Set before the program starts; it makes the run short enough for the wait below.
        qputenv("QVX_STANDIN_RUN_SECONDS", "1");
        Program program;
        MainWindow& window = program.start(quint8(language));
        bool checked = false;
        // Must be registered before the click on Play, as the window is handled while that click
        // is still being processed. The texts are measured first, then the callback waits for the
        // run to end and closes the window.
        test::OnNextModal<GamingWindow>([&](GamingWindow& gaming) {
            CheckFits(&gaming, "frmGaming");
            checked = true;
            QTRY_VERIFY(!gaming.isRunning());
            gaming.reject();
        });
        window.cmdPlay->click();
        // Fails if the gaming window did not appear, in which case the callback and its checks
        // would not have run.
        QVERIFY(checked);
    }

    void theFitCheckFindsACutText()
    {
        // The check itself: a label and a button too narrow for their texts, and two labels on one spot.
        QWidget window;
        // Positions are set by hand and there is no layout to correct them, so the faults stay as
        // placed.
        window.resize(300, 200);
        auto* label = new QLabel(QStringLiteral("A caption far too long for its place"), &window);
        label->setObjectName(QStringLiteral("lblNarrow"));
        label->setGeometry(0, 0, 60, 20);
        auto* button = new QPushButton(QStringLiteral("Configure the selected title"), &window);
        button->setObjectName(QStringLiteral("cmdNarrow"));
        button->setGeometry(0, 40, 70, 30);
        auto* wrapped =
            new QLabel(QStringLiteral("Many words that wrap onto several lines of a small label"), &window);
        wrapped->setObjectName(QStringLiteral("lblWrapped"));
        wrapped->setWordWrap(true);
        wrapped->setGeometry(100, 0, 80, 20);
        auto* below = new QLabel(QStringLiteral("x"), &window);
        below->setObjectName(QStringLiteral("lblBelow"));
        // Covers 10 to 29 both ways, inside lblNarrow's 0 to 59 by 0 to 19, yet has room for its
        // single letter: an overlap without a cut text.
        below->setGeometry(10, 10, 20, 20);
        ShowAndSettle(window);
        const QString cut = CutTexts(&window).join(QLatin1Char('|'));
        QVERIFY2(cut.contains(QLatin1String("lblNarrow")), qPrintable(cut));
        QVERIFY2(cut.contains(QLatin1String("cmdNarrow")), qPrintable(cut));
        QVERIFY2(cut.contains(QLatin1String("lblWrapped")), qPrintable(cut));
        QVERIFY2(!cut.contains(QLatin1String("lblBelow")), qPrintable(cut));
        QVERIFY(Overlaps(&window).contains(QStringLiteral("lblNarrow overlaps lblBelow")));
        // Now everything has room and lies apart within 300 by 200: rows 0 to 29, 40 to 69 and 80
        // to 189, with lblBelow starting right of the wrapped label's last column, 179. Both
        // checks must stay silent, which shows they do not report sound layouts.
        label->setGeometry(0, 0, 290, 30);
        button->setGeometry(0, 40, 290, 30);
        wrapped->setGeometry(100, 80, 80, 110);
        below->setGeometry(200, 170, 20, 20);
        QVERIFY2(CutTexts(&window).isEmpty(), qPrintable(CutTexts(&window).join(QLatin1Char('|'))));
        QVERIFY(Overlaps(&window).isEmpty());
    }
};

QVX_TEST_MAIN(LayoutFitTest)
#include "test_layout_fit.moc"
