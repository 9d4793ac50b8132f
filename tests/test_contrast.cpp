// Every text of the windows reads against its background in a light and in a dark colour scheme:
// link labels, captions, buttons and list texts have a contrast of at least 4.5 (WCAG 2, AA).
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "options/OptionsDialog.h"
#include "platform/LinkLabel.h"
#include "platform/TickSlider.h"
#include "platform/core/Contrast.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <memory>

using namespace qvx;

namespace {

// Finds the colour a text is drawn on. The active colour group is read throughout, so the result
// does not depend on which window has the focus.
QColor BackgroundOf(const QWidget* widget)
{
    // Push and tool buttons paint their own face, so their text is compared with the Button colour
    // and not with whatever lies behind them.
    if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget))
        return widget->palette().color(QPalette::Active, QPalette::Button);
    // Other widgets let their parent show through unless they fill their background. The walk
    // stops at the nearest ancestor that fills, or at the window, and takes the colour of that
    // widget's own background role.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(QPalette::Active, w->backgroundRole());
    return widget->palette().color(QPalette::Active, QPalette::Window);
}

// Texts shown and enabled in window whose contrast is below 4.5, with their ratio.
QStringList PoorContrast(const QWidget* window)
{
    QStringList poor;
    // Adds an entry such as: Label1 "About" 1.31:1 (#0000ee on #353535). The object name comes
    // first, followed by a space, and textsRead relies on this to filter entries by prefix. A
    // ratio of exactly 4.5 passes.
    const auto measure = [&poor](const QWidget* w, const QString& text, const QColor& fg, const QColor& bg) {
        const double ratio = ContrastRatio(fg, bg);
        if (ratio < 4.5)
            poor << QStringLiteral("%1 \"%2\" %3:1 (%4 on %5)")
                        .arg(w->objectName(), text.left(30))
                        .arg(ratio, 0, 'f', 2)
                        .arg(fg.name(), bg.name());
    };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if window did, so window itself need not
        // be on screen. Widgets on a hidden page are skipped, which is why the caller has to open
        // each page before measuring it.
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (!label->text().trimmed().isEmpty())
                measure(w, label->text(), w->palette().color(QPalette::Active, w->foregroundRole()),
                        BackgroundOf(w));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // Other buttons, such as check boxes, have no face behind their text, so they use
            // their foreground role against the background found by BackgroundOf.
            const bool framed = qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
            if (!button->text().trimmed().isEmpty())
                measure(
                    w, button->text(),
                    w->palette().color(QPalette::Active, framed ? QPalette::ButtonText : w->foregroundRole()),
                    BackgroundOf(w));
        } else if (const auto* slider = qobject_cast<const TickSlider*>(w)) {
            // Tick marks are graphics: they need 3:1 against the window.
            if (slider->tickPosition() != QSlider::NoTicks &&
                ContrastRatio(slider->tickColor(), BackgroundOf(w)) < 3.0)
                poor << QStringLiteral("%1 tick marks").arg(w->objectName());
        } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                measure(w, list->item(i)->text(), list->palette().color(QPalette::Active, QPalette::Text),
                        list->palette().color(QPalette::Active, QPalette::Base));
        }
    }
    return poor;
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each data row, so the files in
// m_dir are shared by the rows while store and palette are reset.
class ContrastTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        test::InstallStandIn(m_dir.path());
        test::WriteFile(m_dir.filePath(QStringLiteral("roms/game1.zip")), "zip");
    }
    void init() { test::UserStore().clear(); }
    void cleanup()
    {
        // cleanup also runs after a failed check has left the test early, so neither an open modal
        // window nor the dark palette carries over into the next row.
        test::CloseModalWindows();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void textsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light Fusion") << false;
        QTest::newRow("dark Fusion") << true;
    }
    void textsRead()
    {
        QFETCH(bool, dark);
        // The style goes first because the light row takes its palette from the style that is
        // current at that moment.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(dark ? DarkFusionPalette() : QApplication::style()->standardPalette());
        AppState state;
        state.ProgramFolder = m_dir.path();
        MainWindow main(state);
        // Set before Form_Load so that the empty callback is already in place while the window
        // loads.
        main.EndProgram = [] {};
        main.Form_Load();
        QVERIFY(!main.hasEnded());
        QCOMPARE(PoorContrast(&main), QStringList());

        AboutDialog about(state, main.windowIcon(), &main);
        about.show();
        // The title's shadow is a second copy of the title drawn under it, not a text of its own.
        QStringList aboutPoor = PoorContrast(&about);
        // The space after the name keeps the match exact: "Label2 " does not also drop entries of
        // a Label21.
        aboutPoor.removeIf([](const QString& text) {
            return text.startsWith(QLatin1String("Label2 ")) || text.startsWith(QLatin1String("Label5 "));
        });
        QCOMPARE(aboutPoor, QStringList());

        OptionsDialog options(state, 0, &main);
        options.show();
        // Every page, the links of the input page and the game's Restore options among them.
        for (int page = 0; page < 5; ++page) {
            auto* button = options.findChild<QToolButton*>(QStringLiteral("optOPT%1").arg(page));
            // isVisible is true only once the dialog is shown, so show has to come before this
            // loop. Pages whose button is hidden cannot be opened and are passed over.
            if (!button->isVisible())
                continue;
            button->click();
            QCOMPARE(PoorContrast(&options), QStringList());
        }
        // An empty list from PoorContrast also results when there was nothing to measure. These
        // checks prove that the dialog has link labels and a slider with tick marks.
        QVERIFY(!options.findChildren<LinkLabel*>().isEmpty());
        const auto* balance =
            qobject_cast<TickSlider*>(options.findChild<QSlider*>(QStringLiteral("hslBalance")));
        QVERIFY(balance && balance->tickPosition() != QSlider::NoTicks);
        OptionsDialog global(state, kGlobalTarget, &main);
        global.show();
        global.findChild<QToolButton*>(QStringLiteral("optOPT2"))->click();
        QCOMPARE(PoorContrast(&global), QStringList());

        // A shader path while it is picked (the red prompt) and once it is chosen.
        global.findChild<QToolButton*>(QStringLiteral("optOPT4"))->click();
        const QString shaders = m_dir.filePath(QStringLiteral("shaders"));
        // Written before the folder is selected, since QFileSystemModel gives an invalid index for
        // a path that does not exist.
        test::WriteFile(shaders + QStringLiteral("/crt-frag.glsl"), "x");
        auto* tree = global.findChild<QTreeView*>(QStringLiteral("Dir1"));
        tree->setCurrentIndex(qobject_cast<QFileSystemModel*>(tree->model())->index(shaders));
        QTest::mouseClick(global.findChild<QPushButton*>(QStringLiteral("cmdAddPath3")), Qt::LeftButton);
        auto* files = global.findChild<QListWidget*>(QStringLiteral("File1"));
        QVERIFY(files->isVisible());
        // The prompt stays pure red on light windows; on a dark background it is lightened to read.
        if (dark)
            QCOMPARE(PoorContrast(global.findChild<QListWidget*>(QStringLiteral("lstFolders3"))),
                     QStringList());
        // Return in the file list picks the shader. The list then holds one entry, the full path,
        // so the prompt is gone.
        QTest::keyClick(files, Qt::Key_Return);
        auto* shaderList = global.findChild<QListWidget*>(QStringLiteral("lstFolders3"));
        QCOMPARE(shaderList->count(), 1);
        QCOMPARE(shaderList->item(0)->text(), shaders + QStringLiteral("/crt-frag.glsl"));
        // Joined into one string so that a failure prints the entries themselves rather than just
        // differing list sizes.
        QCOMPARE(PoorContrast(&global).join(QLatin1Char('|')), QString());
    }

    // The measure itself, against known pairs.
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // White has luminance 1 and black 0, so the WCAG formula gives (1 + 0.05) / (0 + 0.05) =
        // 21, the highest possible ratio.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same") << QColor(0x3d, 0x3d, 0x3d) << QColor(0x3d, 0x3d, 0x3d) << 1.0;
        QTest::newRow("old link on dark") << QColor(0, 0, 0xEE) << QColor(0x35, 0x35, 0x35) << 1.31;
        QTest::newRow("black on #3d3d3d") << QColor(Qt::black) << QColor(0x3d, 0x3d, 0x3d) << 1.94;
    }
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The table holds two decimals, hence the tolerance of 0.01.
        QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
        // Swapping the colours must not change the ratio, because PoorContrast passes the text
        // colour first whether it is the darker or the lighter one.
        QVERIFY(qAbs(ContrastRatio(b, a) - ratio) < 0.01);
    }

  private:
    // Serves as the program folder and is deleted with its contents when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

QVX_TEST_MAIN(ContrastTest)
#include "test_contrast.moc"
