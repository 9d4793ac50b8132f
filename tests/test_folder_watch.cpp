#include "app/MainWindow.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace qvx;

namespace {

// A program folder with three games, one of them available, and a second ROM folder in slot 1.
struct Launcher {
    QTemporaryDir dir;
    QTemporaryDir extraRoms;
    AppState state;
    std::unique_ptr<MainWindow> window;
    QByteArray romPaths; // the configured ROM folders; empty: extraRoms alone

    MainWindow& start()
    {
        test::WriteFile(
            dir.path() + "/catalogue.txt",
            "Quorvantix: A Retro 3D-Era Arcade Emulator (Version 0.3a)\r\n\r\n"
            "ROM Set         Title\r\n-------         -----\r\n"
            "starvane        Star Vane\r\nvexbricks       Vex Bricks\r\nneonkeel        Neon Keel\r\n");
        const QString script = dir.path() + "/Quorvantix";
        test::WriteFile(script, "#!/bin/sh\ncat catalogue.txt\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        test::WriteFile(dir.path() + "/ROMs/starvane.zip", "data");
        test::WriteFile(
            dir.path() + "/Config/Quorvantix.ini",
            ";Quorvantix UI\xC2\xAE\r\n;GameListPref=1\r\n;ROMpaths=" +
                (romPaths.isEmpty() ? extraRoms.path().toUtf8() : romPaths) + "\r\n");
        state.ProgramFolder = dir.path();
        window = std::make_unique<MainWindow>(state);
        window->EndProgram = [] {};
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

QImage Picture(const QLabel* label)
{
    return label->pixmap().toImage();
}

} // namespace

class FolderWatchTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { test::UserStore().clear(); }
    void cleanup() { test::CloseModalWindows(); }

    void listFollowsTheRomFoldersKeepingTheSelection()
    {
        Launcher l;
        MainWindow& w = l.start();
        QVERIFY(w.optGames[1]->isChecked());
        QCOMPARE(l.listed(), QStringList{"Star Vane"});
        // An archive copied into the launcher's own folder (its name in another letter case) and one
        // into the configured second folder.
        test::WriteFile(l.dir.path() + "/ROMs/VEXBRICKS.zip", "data");
        QTRY_COMPARE(l.listed(), (QStringList{"Star Vane", "Vex Bricks"}));
        w.lstGames->setCurrentRow(1);
        test::WriteFile(l.extraRoms.path() + "/neonkeel.zip", "data");
        QTRY_COMPARE(l.listed(), (QStringList{"Neon Keel", "Star Vane", "Vex Bricks"}));
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("Vex Bricks"));
        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("Vex Bricks"));
        QCOMPARE(w.lblInfo->text().trimmed().left(1), QStringLiteral("3"));
        // Removed again: the game leaves the list of available games.
        QVERIFY(QFile::remove(l.extraRoms.path() + "/neonkeel.zip"));
        QTRY_COMPARE(l.listed(), (QStringList{"Star Vane", "Vex Bricks"}));
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("Vex Bricks"));
        // With all games listed, PLAY! follows the archive of the selected game.
        w.optGames[0]->click();
        w.lstGames->setCurrentRow(0); // Neon Keel
        QVERIFY(!w.cmdPlay->isEnabled());
        test::WriteFile(l.dir.path() + "/ROMs/neonkeel.zip", "data");
        QTRY_VERIFY(w.cmdPlay->isEnabled());
    }

    void aChangeBeforeTheWatchesBeginIsSeen()
    {
        // The kernel takes a while to watch a folder of many entries (it marks each one): the
        // ROM folder watched after such a one changes before its own watch is in place (without
        // the stamps compared once the watches are in, the change is never seen).
        // Made in memory where there is a file system there: making the entries takes long enough.
        auto big = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/qvx-XXXXXX"));
        if (!big->isValid())
            big = std::make_unique<QTemporaryDir>();
        QVERIFY(big->isValid());
        Launcher l;
        l.romPaths = QFile::encodeName(big->path()) + "*" + QFile::encodeName(l.extraRoms.path());
        const QByteArray many = QFile::encodeName(big->path() + "/other");
        for (int i = 0; i < 100000; ++i) {
            const int fd = ::open((many + QByteArray::number(i)).constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        MainWindow& w = l.start();
        test::WriteFile(l.extraRoms.path() + "/neonkeel.zip", "data");
        QTRY_COMPARE(l.listed(), (QStringList{"Neon Keel", "Star Vane"}));
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("Star Vane"));
    }

    void detailsFollowTheSnapshotAndIconFolders()
    {
        Launcher l;
        MainWindow& w = l.start();
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("Star Vane"));
        const QImage defaultSnapshot = Picture(w.imgGames);
        const QImage defaultIcon = Picture(w.imgIcon);
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        QDir(l.dir.path()).mkpath("Snaps");
        QVERIFY(red.save(l.dir.path() + "/Snaps/starvane.tmp", "JPG"));
        // Renamed into place, as a download or a copy tool finishes a file.
        QVERIFY(QFile::rename(l.dir.path() + "/Snaps/starvane.tmp", l.dir.path() + "/Snaps/starvane.jpg"));
        QTRY_VERIFY(Picture(w.imgGames) != defaultSnapshot);
        const QRgb middle = Picture(w.imgGames).pixel(w.imgGames->width() / 2, w.imgGames->height() / 2);
        QVERIFY2(qRed(middle) > 200 && qGreen(middle) < 60, "the new snapshot is shown");

        QImage blue(32, 32, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        QDir(l.dir.path()).mkpath("Icons");
        QVERIFY(blue.save(l.dir.path() + "/Icons/starvane.ico", "ICO"));
        QTRY_VERIFY(Picture(w.imgIcon) != defaultIcon);

        QVERIFY(QFile::remove(l.dir.path() + "/Snaps/starvane.jpg"));
        QTRY_COMPARE(Picture(w.imgGames), defaultSnapshot);
        QCOMPARE(w.lstGames->currentItem()->text(), QStringLiteral("Star Vane"));
    }
};

QVX_TEST_MAIN(FolderWatchTest)
#include "test_folder_watch.moc"
