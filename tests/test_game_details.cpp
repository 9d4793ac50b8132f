/*
 * Checks which picture, icon and play statistics the main window shows for the selected game. Two
 * data-driven tests call FindGameFile() and PlayStatsText() directly, with rows from the matching
 * _data slots. The others build a window over a temporary program folder, change files there and
 * read back its labels, pixmaps or game list. Decoded pictures and folder listings can be kept
 * between selections, so several tests set file and folder times by hand: whether a change is
 * noticed then does not hang on the clock. The catalogue must be written before the window is
 * constructed, and the window constructed before it loads.
 */
#include "app/MainWindow.h"
#include "app/core/GameCatalogue.h"
#include "support/ProgramFolder.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <memory>

using namespace qvx;

namespace {

// The format is passed apart from the path, so a test can store a PNG under a .jpg name. A failed
// QVERIFY returns from this helper alone; the calling test is marked as failed but runs on.
void SavePicture(const QString& path, QColor colour, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // QImage::save() creates no folders, so the path is first laid down as an empty file, which
    // the save then overwrites.
    test::WriteFile(path, "");
    QVERIFY(image.save(path, format));
}

// Compares the middle pixel alone, with less than 40 of difference per channel, because JPEG
// coding and scaling shift colours a little. For Qt::red (255, 0, 0) a pixel of (216, 39, 39)
// passes and (215, 0, 0) does not.
bool IsColour(const QImage& image, QColor colour)
{
    const QColor got = image.pixelColor(image.width() / 2, image.height() / 2);
    return qAbs(got.red() - colour.red()) < 40 && qAbs(got.green() - colour.green()) < 40 &&
           qAbs(got.blue() - colour.blue()) < 40;
}

// Main window over a program folder whose fake emulator lists the games red, blue and plain.
struct Details : test::ProgramFolder {
    MainWindow& start()
    {
        construct();
        window->Form_Load();
        return *window;
    }

    // The window built, not yet loaded.
    MainWindow& construct()
    {
        // The catalogue order gives the rows used below: red is 0, blue is 1, plain is 2. The
        // titles start with A, B and C, so sorting by title keeps that order.
        test::WriteFile(
            dir.path() + "/catalogue.txt",
            "-------         -----\r\nred             A Red Game\r\nblue            B Blue Game\r\n"
            "plain           C Plain Game\r\n");
        const QString script = dir.path() + "/Quorvantix";
        // The script names catalogue.txt without a folder, so it prints the list only when run
        // with the program folder as its working directory.
        test::WriteFile(script, "#!/bin/sh\ncat catalogue.txt\n");
        // The owner's execute bit is added to the permissions the file already has; without it the
        // script could not be started as a program.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        return ProgramFolder::construct();
    }
};

} // namespace

class GameDetailsTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows pin the search rule: slots 0 to 3 are tried in order, an empty slot ends the walk,
    // and letter case does not matter.
    void findGameFileWalksTheSlots_data()
    {
        QTest::addColumn<QStringList>("slotFolders"); // "" ends the list
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected"); // relative real path or ""
        QTest::newRow("only in slot 1") << QStringList{"snaps", "user", "", "", ""} << "user/game.jpg"
                                        << "user/game.jpg";
        // The expected path has a single separator, so the one the slot ends with must not be
        // doubled.
        QTest::newRow("slot ending with a separator")
            << QStringList{"snaps", "user/", "", "", ""} << "user/game.jpg"
            << "user/game.jpg";
        // The slot says "snaps" and the search is for "game.jpg", yet the result must carry the
        // spelling found on disk.
        QTest::newRow("other letter case") << QStringList{"snaps", "", "", "", ""} << "Snaps/GAME.JPG"
                                           << "Snaps/GAME.JPG";
        QTest::newRow("none anywhere") << QStringList{"snaps", "user", "", "", ""} << "other/game.jpg"
                                       << "";
        // The file does exist in the folder of slot 2, but the empty slot 1 stops the walk before
        // it gets there.
        QTest::newRow("after an empty slot") << QStringList{"snaps", "", "user", "", ""} << "user/game.jpg"
                                             << "";
        // Slots 0 to 3 name folders that do not exist. They are passed over without ending the
        // walk, and the match in slot 4 still does not count.
        QTest::newRow("slot 4 not looked at")
            << QStringList{"snaps", "a", "b", "c", "user"} << "user/game.jpg"
            << "";
    }

    void findGameFileWalksTheSlots()
    {
        QFETCH(QStringList, slotFolders);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        test::WriteFile(dir.path() + '/' + file, "picture");
        FolderSlots folders;
        // An empty entry stays an empty string; with the temporary folder put before it, it would
        // no longer mark the end of the list. A row must supply at least kFolderSlots entries, as
        // they are read by index.
        for (int j = 0; j < kFolderSlots; ++j)
            folders[j] = slotFolders[j].isEmpty() ? QString() : dir.path() + '/' + slotFolders[j];
        // A new cache per row, so no listing read for an earlier row can answer this one.
        FolderListingCache cache;
        const QString found = FindGameFile(folders, "game", ".jpg", cache);
        QCOMPARE(found, expected.isEmpty() ? QString() : dir.path() + '/' + expected);
    }

    void playStatsText_data()
    {
        QTest::addColumn<QStringList>("log"); // game,count,seconds per entry
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("time");
        // 725 seconds are 12 minutes (720) and 5 seconds. Hours are written without a leading
        // zero, minutes and seconds with two digits.
        QTest::newRow("725 seconds") << QStringList{"other,1,5", "game,4,725"} << "4"
                                     << "0:12:05";
        // 360000 / 3600 = 100: hours neither roll over into days nor stop at two digits.
        QTest::newRow("one hundred hours") << QStringList{"game,9,360000"} << "9"
                                           << "100:00:00";
        QTest::newRow("no entry") << QStringList{"other,3,30"} << "0"
                                  << "0:00:00";
        // Unlike the picture files, play-log names must match in letter case.
        QTest::newRow("other letter case") << QStringList{"GAME,3,30"} << "0"
                                           << "0:00:00";
        // The entry ",," splits into three empty fields. An empty name ends the search, so the
        // matching entry behind it is not counted.
        QTest::newRow("after the first empty entry") << QStringList{"other,1,1", ",,", "game,2,60"} << "0"
                                                     << "0:00:00";
        // Count and time are read independently: a field that is no number becomes 0 and leaves
        // the other one intact.
        QTest::newRow("time not a number") << QStringList{"game,2,abc"} << "2"
                                           << "0:00:00";
        QTest::newRow("count not a number") << QStringList{"game,x,61"} << "0"
                                            << "0:01:01";
        // The search goes on after a match, so the second entry replaces the first: 3661 = 3600 +
        // 60 + 1 gives 1:01:01.
        QTest::newRow("last match wins") << QStringList{"game,1,10", "game,2,3661"} << "2"
                                         << "1:01:01";
    }

    void playStatsText()
    {
        QFETCH(QStringList, log);
        QFETCH(QString, count);
        QFETCH(QString, time);
        AppState state;
        for (int i = 0; i < log.size(); ++i) {
            const QStringList f = log[i].split(',');
            state.PlayLog[i] = {f[0], f[1], f[2]};
        }
        // The first comparison ties the labels to the message catalogue; the second pins their
        // English wording, so a changed catalogue text fails here too.
        QCOMPARE(PlayStatsText(state, "game"), LocalText(0, msg::PlayCountLabel) + count + "\r\n" +
                                                   LocalText(0, msg::PlayTimeLabel) + time);
        QCOMPARE(PlayStatsText(state, "game"), "Play Count: " + count + "\r\nPlay Time: " + time);
    }

    void detailsPanelShowsTheSelectedGame()
    {
        Details d;
        MainWindow& w = d.start();
        // Larger than needed, so that the size check below shows the picture was fitted to the
        // label.
        SavePicture(d.dir.path() + "/user/red.jpg", Qt::red, {1000, 700}, "JPG");
        SavePicture(d.dir.path() + "/Icons/red.ico", Qt::green, {32, 32}, "ICO");
        d.state.SnapPaths[1] = d.dir.path() + "/user/"; // a folder entry ending with a separator
        d.state.PlayLog[0] = {"red", "4", "725"};
        // The window has already loaded, and the files and state were changed behind its back;
        // filling the list again brings the details up to date.
        w.FillGameList();

        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("A Red Game"));
        const QImage snapshot = w.imgGames->pixmap().toImage();
        QCOMPARE(snapshot.size(), w.imgGames->size()); // decoded at the size shown
        QVERIFY(IsColour(snapshot, Qt::red));
        const QImage icon = w.imgIcon->pixmap().toImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        QVERIFY(IsColour(icon, Qt::green));
        // The label holds plain "\n" line ends, whereas PlayStatsText() returns "\r\n".
        QCOMPARE(w.lblTP->text(), QStringLiteral("Play Count: 4\nPlay Time: 0:12:05"));

        d.select(2); // the plain game has neither picture nor play-log entry
        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("C Plain Game"));
        QCOMPARE(w.imgGames->pixmap().toImage(), w.defaultSnapshot().toImage());
        QCOMPARE(w.imgIcon->pixmap().toImage(), w.windowIcon().pixmap(48, 48).toImage());
        QCOMPARE(w.lblTP->text(), QStringLiteral("Play Count: 0\nPlay Time: 0:00:00"));
    }

    void damagedPicturesShowTheDefaults()
    {
        Details d;
        MainWindow& w = d.start();
        SavePicture(d.dir.path() + "/Snaps/red.jpg", Qt::red, {200, 150}, "JPG");
        // The bytes begin with the JPEG start marker FF D8, so a glance at the first bytes would
        // accept the file; it is the decoding that has to fail.
        test::WriteFile(d.dir.path() + "/Snaps/blue.jpg", QByteArray("\xFF\xD8 not really a picture", 24));
        test::WriteFile(d.dir.path() + "/Icons/blue.ico", "broken icon");
        // The intact picture is shown first. If the failed decode of the next game left the label
        // untouched, red would still be there and the comparison with the default would fail.
        d.select(0);
        QVERIFY(IsColour(w.imgGames->pixmap().toImage(), Qt::red));
        d.select(1);
        QCOMPARE(w.lblGameTitle->text(), QStringLiteral("B Blue Game"));
        QCOMPARE(w.imgGames->pixmap().toImage(), w.defaultSnapshot().toImage());
        QCOMPARE(w.imgIcon->pixmap().toImage(), w.windowIcon().pixmap(48, 48).toImage());
        QVERIFY(w.lblTP->text().startsWith(QStringLiteral("Play Count: 0")));
    }

    void snapshotIsToldByItsContentsAtAnySize()
    {
        Details d;
        MainWindow& w = d.start();
        // A PNG under a JPEG name, and a picture larger than a file read whole before its decode.
        SavePicture(d.dir.path() + "/Snaps/red.jpg", Qt::red, {200, 150}, "PNG");
        const QString large = d.dir.path() + "/Snaps/blue.jpg";
        SavePicture(large, Qt::blue, {200, 150}, "PNG");
        {
            QFile file(large);
            QVERIFY(file.open(QIODevice::Append));
            // 9 << 20 is 9 MiB of zero bytes. A PNG ends at its own end chunk, so the padding
            // makes the file large without harming the picture. Leaving the block closes the file,
            // which flushes it before the window reads it.
            QVERIFY(file.write(QByteArray(9 << 20, '\0')) == 9 << 20); // after the picture's end
        }
        d.select(0);
        QVERIFY(IsColour(w.imgGames->pixmap().toImage(), Qt::red));
        d.select(1);
        const QImage shown = w.imgGames->pixmap().toImage();
        QCOMPARE(shown.size(), w.imgGames->size());
        QVERIFY(IsColour(shown, Qt::blue));
    }

    void snapshotChangedOnDiskIsShownAnew()
    {
        Details d;
        MainWindow& w = d.start();
        const QString path = d.dir.path() + "/Snaps/red.jpg";
        SavePicture(path, Qt::red, {200, 150}, "JPG");
        d.select(0);
        QVERIFY(IsColour(w.imgGames->pixmap().toImage(), Qt::red));
        // Taken before the file is overwritten, since the new time is counted from the old one.
        const QDateTime redTime = QFileInfo(path).lastModified();
        SavePicture(path, Qt::blue, {200, 150}, "JPG");
        {
            // Both pictures have one size, and two saves may share a time stamp; a real change is later.
            QFile changed(path);
            // ReadWrite keeps the contents; WriteOnly alone would cut the file to nothing.
            // setFileTime() needs the file open.
            QVERIFY(changed.open(QIODevice::ReadWrite));
            QVERIFY(changed.setFileTime(redTime.addSecs(2), QFileDevice::FileModificationTime));
        }
        d.select(0);
        QVERIFY(IsColour(w.imgGames->pixmap().toImage(), Qt::blue));
        // With the file gone, the picture decoded earlier must not be shown in its place.
        QFile::remove(path);
        d.select(0);
        QCOMPARE(w.imgGames->pixmap().toImage(), w.defaultSnapshot().toImage());
    }

    void iconChangedOnDiskIsShownAnew()
    {
        Details d;
        MainWindow& w = d.start();
        const QString path = d.dir.path() + "/Icons/red.ico";
        SavePicture(path, Qt::green, {32, 32}, "ICO");
        // A second icon, so that red is left and then selected again while its file is unchanged.
        SavePicture(d.dir.path() + "/Icons/blue.ico", Qt::yellow, {32, 32}, "ICO");
        d.select(0);
        QVERIFY(IsColour(w.imgIcon->pixmap().toImage(), Qt::green));
        d.select(1);
        QVERIFY(IsColour(w.imgIcon->pixmap().toImage(), Qt::yellow));
        d.select(0); // shown again from what was decoded
        QVERIFY(IsColour(w.imgIcon->pixmap().toImage(), Qt::green));
        const QDateTime greenTime = QFileInfo(path).lastModified();
        SavePicture(path, Qt::blue, {32, 32}, "ICO");
        {
            // Both icons have one size, and two saves may share a time stamp; a real change is later.
            QFile changed(path);
            QVERIFY(changed.open(QIODevice::ReadWrite));
            QVERIFY(changed.setFileTime(greenTime.addSecs(2), QFileDevice::FileModificationTime));
        }
        d.select(0);
        QVERIFY(IsColour(w.imgIcon->pixmap().toImage(), Qt::blue));
        // Replaced by a rename with a file of the same size and time: another file all the same.
        const QString other = d.dir.path() + "/Icons/other.ico";
        SavePicture(other, Qt::red, {32, 32}, "ICO");
        {
            QFile same(other);
            QVERIFY(same.open(QIODevice::ReadWrite));
            // The same two seconds as for the file being replaced, so size and time cannot tell
            // the two apart and the file's identity has to.
            QVERIFY(same.setFileTime(greenTime.addSecs(2), QFileDevice::FileModificationTime));
        }
        // QFile::rename() does not overwrite an existing file, so the old icon is removed first.
        QVERIFY(QFile::remove(path) && QFile::rename(other, path));
        d.select(0);
        QVERIFY(IsColour(w.imgIcon->pixmap().toImage(), Qt::red));
        test::WriteFile(path, "broken icon");
        {
            QFile broken(path);
            QVERIFY(broken.open(QIODevice::ReadWrite));
            // Four seconds, to be later than the two given to the icon before it.
            QVERIFY(broken.setFileTime(greenTime.addSecs(4), QFileDevice::FileModificationTime));
        }
        d.select(0);
        QCOMPARE(w.imgIcon->pixmap().toImage(), w.windowIcon().pixmap(48, 48).toImage());
        QVERIFY(QFile::remove(path));
        d.select(0);
        QCOMPARE(w.imgIcon->pixmap().toImage(), w.windowIcon().pixmap(48, 48).toImage());
        // The icon comes back after having been broken and then missing; neither of those results
        // may stick.
        SavePicture(path, Qt::green, {32, 32}, "ICO");
        d.select(0);
        QVERIFY(IsColour(w.imgIcon->pixmap().toImage(), Qt::green));
    }

    void selectionLooksInTheFoldersAsLastReadUntilOneChanges()
    {
        Details d;
        // Named as the launcher names them, so that no other folder is read to find them.
        const QString snaps = d.dir.path() + "/snaps", icons = d.dir.path() + "/icons";
        QVERIFY(QDir().mkpath(snaps) && QDir().mkpath(icons));
        // An hour back, well away from the present, so that a folder time stamped by a write
        // during the test differs from it.
        const QDateTime then = QDateTime::currentDateTime().addSecs(-3600);
        test::SetFolderTime(snaps, then);
        test::SetFolderTime(icons, then);
        MainWindow& w = d.start();
        // Pictures laid in after the start-up read, each folder's time as it was: none is read again.
        SavePicture(snaps + "/red.jpg", Qt::red, {200, 150}, "JPG");
        SavePicture(icons + "/red.ico", Qt::green, {32, 32}, "ICO");
        // Adding a file moves its folder's modification time, so the times are put back after the
        // saves, not before.
        test::SetFolderTime(snaps, then);
        test::SetFolderTime(icons, then);
        const QImage windowIcon = w.windowIcon().pixmap(48, 48).toImage();
        d.select(0);
        QCOMPARE(w.imgGames->pixmap().toImage(), w.defaultSnapshot().toImage());
        QCOMPARE(w.imgIcon->pixmap().toImage(), windowIcon);
        // Word of a change in one folder: that folder alone is read again.
        w.refreshFolder(snaps);
        // The red picture now appears while the icon is still the window's, which shows that the
        // icon folder was not read along with it.
        d.select(0);
        QVERIFY(IsColour(w.imgGames->pixmap().toImage(), Qt::red));
        QCOMPARE(w.imgIcon->pixmap().toImage(), windowIcon);
        // The icon folder's time moves: it is read again.
        test::SetFolderTime(icons, then.addSecs(5));
        d.select(0);
        QVERIFY(IsColour(w.imgIcon->pixmap().toImage(), Qt::green));
        QVERIFY(IsColour(w.imgGames->pixmap().toImage(), Qt::red));
    }

    // The folders are read while the window is built; what changes before it loads is seen.
    void folderChangedBeforeTheLoadIsReadAgain()
    {
        Details d;
        const QString roms = d.dir.path() + "/roms";
        test::WriteFile(roms + "/red.zip", "PK");
        const QDateTime then = QDateTime::currentDateTime().addSecs(-3600);
        test::SetFolderTime(roms, then);
        MainWindow& w = d.construct();
        QVERIFY(QFile::remove(roms + "/red.zip"));
        test::WriteFile(roms + "/blue.zip", "PK");
        // Removing and adding files has already moved the folder's time; setting it ten seconds
        // past the first one makes the difference certain whatever the clock gave.
        test::SetFolderTime(roms, then.addSecs(10));
        w.Form_Load();
        // The catalogue still lists three games; the ROM folder decides which are available. Red
        // (0) lost its archive and blue (1) gained one after the window was built.
        QCOMPARE(d.state.GameList.size(), 3);
        QVERIFY(!d.state.GameList[0].Available);
        QVERIFY(d.state.GameList[1].Available);
    }

    void defaultSnapshotIsAPictureOfItsOwn()
    {
        Details d;
        MainWindow& w = d.start();
        const QImage image = w.defaultSnapshot().toImage();
        // The default has the label's size, which lets other tests compare it pixel for pixel with
        // what is shown.
        QCOMPARE(image.size(), w.imgGames->size());
        QVERIFY(!image.isNull());
        QVERIFY(!w.windowIcon().isNull());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it.
QVX_TEST_MAIN(GameDetailsTest)
#include "test_game_details.moc"
