// The main window as a desktop application: keys every Linux application knows, exclusive language
// entries, its size and position remembered, and titles sorted as readers of the language expect.
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "app/core/TitleOrder.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QCollator>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace qvx;

namespace {

// A program folder with the stand-in emulator listing the given games (all with a ROM archive).
struct Launcher {
    QTemporaryDir dir;
    AppState state;
    std::unique_ptr<MainWindow> window;
    int ended = 0;

    explicit Launcher(const QStringList& titles = {QStringLiteral("One Game")})
    {
        test::InstallStandIn(dir.path());
        QStringList games;
        for (int i = 0; i < titles.size(); ++i) {
            games << QStringLiteral("rom%1|%2").arg(i).arg(titles[i]);
            test::WriteFile(dir.filePath(QStringLiteral("roms/rom%1.zip").arg(i)), "zip");
        }
        qputenv("QVX_STANDIN_GAMES", games.join(QLatin1Char(';')).toUtf8());
    }
    MainWindow& start(quint8 language = 0)
    {
        if (language != 0)
            test::WriteFile(
                dir.filePath(QStringLiteral("Config/Quorvantix.ini")),
                QStringLiteral(";Quorvantix UI\u00AE\r\n;QFELanguage=%1\r\n").arg(language).toUtf8());
        state.ProgramFolder = dir.path();
        window = std::make_unique<MainWindow>(state);
        window->EndProgram = [this] { ++ended; };
        window->Form_Load();
        return *window;
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->lstGames->count(); ++i)
            out << window->lstGames->item(i)->text();
        return out;
    }
};

} // namespace

class DesktopWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init()
    {
        test::UserStore().clear();
        MessageBox::clearLastShown();
    }
    void cleanup()
    {
        test::CloseModalWindows();
        test::ClearStandInSettings();
    }

    // Ctrl+Q ends the program as the close box does: the preferences and the geometry are stored.
    void ctrlQClosesLikeTheCloseBox()
    {
        Launcher l;
        MainWindow& w = l.start();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.mLang[2]->trigger();
        QTest::keyClick(w.lstGames, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(l.ended, 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(test::UserStore().value(QStringLiteral("General/Language")).toString(), QStringLiteral("1"));
        QVERIFY(!test::UserStore().value(QStringLiteral("MainWindow/Geometry")).toByteArray().isEmpty());
    }

    void f1OpensTheAboutBox()
    {
        Launcher l;
        MainWindow& w = l.start();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        bool seen = false;
        test::OnNextModal<AboutDialog>([&seen](AboutDialog& about) {
            seen = true;
            about.reject();
        });
        QTest::keyClick(w.lstGames, Qt::Key_F1);
        QTRY_VERIFY(seen);
        QCOMPARE(l.ended, 0);
    }

    // Radio items: always exactly one checked, also after choosing the checked one again.
    void languageEntriesAreExclusive()
    {
        Launcher l;
        MainWindow& w = l.start();
        QActionGroup* group = w.mLang[0]->actionGroup();
        QVERIFY(group);
        QVERIFY(group->isExclusive());
        for (int entry : {1, 1, 2, 0}) {
            w.mLang[entry]->trigger();
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(w.mLang[i]->actionGroup(), group);
                QCOMPARE(w.mLang[i]->isChecked(), i == entry);
            }
        }
    }

    // The next start shows the window where and as large as the user left it.
    void geometryIsRemembered()
    {
        const QRect placed(QPoint(140, 90), QSize(1010, 700));
        {
            Launcher l;
            MainWindow& w = l.start();
            w.setGeometry(placed);
            QTRY_COMPARE(w.geometry(), placed);
            w.close();
        }
        Launcher l;
        MainWindow& w = l.start();
        QCOMPARE(w.size(), placed.size());
        QCOMPARE(w.geometry().topLeft(), placed.topLeft());
    }

    // Qt's own texts follow the launcher's language: the standard buttons of message boxes and the
    // context menu of text boxes.
    void qtTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QList<int>>("entries");  // Language menu entries chosen in turn
        QTest::addColumn<QStringList>("buttons"); // Yes, No, Cancel
        QTest::addColumn<QString>("undo");        // the text box's Undo entry
        QTest::newRow("English") << QList<int>{0} << QStringList{"&Yes", "&No", "Cancel"} << "&Undo";
        QTest::newRow("Portuguese") << QList<int>{1} << QStringList{"&Sim", "&Não", "Cancelar"}
                                    << "&Desfazer";
        QTest::newRow("Spanish") << QList<int>{2} << QStringList{"&Sí", "&No", "Cancelar"} << "&Deshacer";
        QTest::newRow("Spanish, then English")
            << QList<int>{2, 0} << QStringList{"&Yes", "&No", "Cancel"} << "&Undo";
    }
    void qtTextsFollowTheLanguage()
    {
        QFETCH(QList<int>, entries);
        QFETCH(QStringList, buttons);
        QFETCH(QString, undo);
        Launcher l;
        MainWindow& w = l.start();
        for (int entry : entries)
            w.mLang[entry]->trigger();
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        const QStringList shown{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                                box.button(QMessageBox::Cancel)->text()};
        QCOMPARE(shown, buttons);
        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QCOMPARE(menu->actions().first()->text().section(QLatin1Char('\t'), 0, 0), undo);
    }

    // The tooltip of a title shown again follows the label's font and width as they are now.
    void titleShownAgainKeepsItsToolTipRight()
    {
        QString longTitle;
        while (longTitle.size() < 120)
            longTitle += QStringLiteral("Neon Harbour Championship ");
        longTitle = longTitle.left(120).trimmed();
        Launcher l({QStringLiteral("Short"), longTitle});
        MainWindow& w = l.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.lstGames->setCurrentRow(0);
        QVERIFY(w.lblGameTitle->isElided());
        QCOMPARE(w.lblGameTitle->toolTip(), longTitle);
        w.lstGames->setCurrentRow(1);
        QVERIFY(w.lblGameTitle->toolTip().isEmpty());
        w.lstGames->setCurrentRow(0);
        QCOMPARE(w.lblGameTitle->toolTip(), longTitle);
        // In a small enough font the whole title fits its two lines: no tooltip.
        QFont small = w.lblGameTitle->font();
        small.setPixelSize(3);
        w.lblGameTitle->setFont(small);
        w.lstGames->setCurrentRow(1);
        w.lstGames->setCurrentRow(0);
        QVERIFY(!w.lblGameTitle->isElided());
        QVERIFY(w.lblGameTitle->toolTip().isEmpty());
        // In a large font it is cut again.
        QFont large = small;
        large.setPixelSize(40);
        w.lblGameTitle->setFont(large);
        w.lstGames->setCurrentRow(1);
        w.lstGames->setCurrentRow(0);
        QVERIFY(w.lblGameTitle->isElided());
        QCOMPARE(w.lblGameTitle->toolTip(), longTitle);
    }

    // A long title takes two lines at most, ends in "...", and is whole in the tooltip and for
    // screen readers; the snapshot, icon and statistics stay where a short title leaves them.
    void longTitleStaysOnTwoLines_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cut"); // two lines do not hold it
        QTest::newRow("60 characters") << 60 << false;
        QTest::newRow("120 characters") << 120 << true;
        QTest::newRow("270 characters") << 270 << true;
    }
    void longTitleStaysOnTwoLines()
    {
        QFETCH(int, length);
        QFETCH(bool, cut);
        QString title = QStringLiteral("Short");
        QString longTitle;
        while (longTitle.size() < length)
            longTitle += QStringLiteral("Neon Harbour Championship ");
        longTitle = longTitle.left(length).trimmed();
        Launcher l({title, longTitle});
        MainWindow& w = l.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.lstGames->setCurrentRow(0);
        QCOMPARE(w.lblGameTitle->text(), longTitle);
        const QRect snapshotAt = w.imgGames->geometry();
        const QPoint snapshotTop = w.imgGames->mapTo(&w, QPoint(0, 0));
        const QPoint iconAt = w.imgIcon->mapTo(&w, QPoint(0, 0));
        QCOMPARE(w.lblGameTitle->isElided(), cut);
        QCOMPARE(w.lblGameTitle->shownLines().size(), 2);
        QCOMPARE(w.lblGameTitle->shownLines().last().endsWith(QChar(0x2026)), cut);
        QCOMPARE(w.lblGameTitle->toolTip(), cut ? longTitle : QString());
        QCOMPARE(w.lblGameTitle->accessibleName().isEmpty() ? w.lblGameTitle->text()
                                                            : w.lblGameTitle->accessibleName(),
                 longTitle);
        // The statistics and the icon lie below the snapshot, not over it.
        QVERIFY(w.imgIcon->mapTo(&w, QPoint(0, 0)).y() >= snapshotTop.y() + w.imgGames->height());
        QVERIFY(w.lblTP->mapTo(&w, QPoint(0, 0)).y() >= snapshotTop.y() + w.imgGames->height());

        w.lstGames->setCurrentRow(1);
        QCOMPARE(w.lblGameTitle->text(), title);
        QVERIFY(!w.lblGameTitle->isElided());
        QVERIFY(w.lblGameTitle->toolTip().isEmpty());
        QCOMPARE(w.imgGames->geometry(), snapshotAt);
        QCOMPARE(w.imgGames->mapTo(&w, QPoint(0, 0)), snapshotTop);
        QCOMPARE(w.imgIcon->mapTo(&w, QPoint(0, 0)), iconAt);
    }

    // The details panel grows with the window; the snapshot keeps its 4:3 shape and is decoded
    // at the size shown.
    void snapshotGrowsWithTheWindow()
    {
        Launcher l({QStringLiteral("Nebula Drift")});
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(QDir(l.dir.path()).mkpath(QStringLiteral("Snaps")));
        QVERIFY(picture.save(l.dir.filePath(QStringLiteral("Snaps/rom0.jpg"))));
        MainWindow& w = l.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.lstGames->setCurrentRow(0);
        const QSize before = w.imgGames->size();
        QVERIFY(before.width() >= 384 && before.height() >= 288);
        w.resize(w.width() + 500, w.height() + 400);
        QTRY_VERIFY(w.imgGames->width() > before.width() + 150);
        const QSize after = w.imgGames->size();
        QVERIFY2(qAbs(after.width() * 3 - after.height() * 4) <= 4,
                 qPrintable(QStringLiteral("%1x%2").arg(after.width()).arg(after.height())));
        QCOMPARE(w.imgGames->pixmap().size(), after);
        // Every part of the snapshot lies inside the window.
        QVERIFY(w.rect().contains(QRect(w.imgGames->mapTo(&w, QPoint(0, 0)), after)));
    }

    void titlesSortAsReadersExpect_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QStringList>("listed");
        const QStringList mixed{"Zebra Run", "Éclair Attack", "eagle Eye",
                                "Apple Jam", "Eagle eye",     "ångström"};
        const QStringList sorted{"ångström",  "Apple Jam",     "eagle Eye",
                                 "Eagle eye", "Éclair Attack", "Zebra Run"};
        for (int language = 0; language < 3; ++language)
            QTest::addRow("language %d", language) << language << mixed << sorted;
        // Spanish sorts ñ as a letter of its own, after n.
        QTest::newRow("Spanish ñ") << 1 << QStringList{"Ñandú Race", "Oasis", "Nube"}
                                   << QStringList{"Nube", "Ñandú Race", "Oasis"};
    }
    void titlesSortAsReadersExpect()
    {
        QFETCH(int, language);
        QFETCH(QStringList, catalogue);
        QFETCH(QStringList, listed);
        Launcher l(catalogue);
        l.start(quint8(language));
        QCOMPARE(l.state.Language, quint8(language));
        QCOMPARE(l.listed(), listed);
        // The order itself: equal titles are neither before nor after each other.
        const TitleOrder before{quint8(language)};
        QVERIFY(!before(QStringLiteral("eagle Eye"), QStringLiteral("Eagle eye")));
        QVERIFY(!before(QStringLiteral("Eagle eye"), QStringLiteral("eagle Eye")));
        QVERIFY(before(QStringLiteral("Eagle"), QStringLiteral("Éclair")));
        QVERIFY(before(QStringLiteral("Éclair"), QStringLiteral("Zebra")));
    }

    // Titles of printable ASCII alone are ordered without the collator; the order must be the
    // collator's own, for every pair of characters and for titles of several words.
    void plainTitlesSortAsTheCollatorDoes()
    {
        QStringList plain;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            plain << QString(QChar(c));
        QRandomGenerator random(20261218);
        const QString alphabet = QStringLiteral("  aAbBeEnNoOzZ09_-.,'!&:()/+~$");
        for (int i = 0; i < 3000; ++i) {
            QString title;
            const int length = random.bounded(9);
            for (int k = 0; k < length; ++k)
                title += random.bounded(4) == 0 ? QChar(char16_t(0x20 + random.bounded(0x5F)))
                                                : alphabet[random.bounded(alphabet.size())];
            plain << title;
        }
        for (int language = 0; language < 3; ++language) {
            QCollator collator(language == 1   ? QLocale(QLocale::Spanish, QLocale::Spain)
                               : language == 2 ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                               : QLocale(QLocale::English, QLocale::UnitedStates));
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            const TitleOrder before{quint8(language)};
            for (int i = 0; i < plain.size(); ++i)
                for (int j = i < 95 ? 0 : i - 40; j < (i < 95 ? 95 : i + 1); ++j) {
                    const QString& a = plain[i];
                    const QString& b = plain[j];
                    QVERIFY2(before(a, b) == (collator.compare(a, b) < 0) &&
                                 before(b, a) == (collator.compare(b, a) < 0),
                             qPrintable(QStringLiteral("%1: \"%2\" \"%3\"").arg(language).arg(a, b)));
                }
        }
    }
};

QVX_TEST_MAIN(DesktopWindowTest)
#include "test_desktop_window.moc"
