// Faults of the launcher's folders and pictures: damaged snapshots and icons, ROM folders that are
// missing or are files, with the stand-in emulator printing the catalogue.
#include "TestPaths.h"
#include "app/MainWindow.h"
#include "platform/MessageBox.h"
#include "support/ProgramFolder.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QtEndian>
#include <memory>

using namespace qvx;

namespace {

QByteArray Encoded(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A JPEG whose frame header claims 65000 by 65000 pixels and that ends right after it.
QByteArray HugeJpegHeader()
{
    return QByteArray::fromHex("FFD8FFC0000B08FDE8FDE8011100FFD9");
}

// An ICO whose single directory entry points far past the end of the file.
QByteArray IcoPointingPastTheEnd()
{
    return QByteArray::fromHex("000001000100"
                               "2020000001002000E8030000A0860100");
}

// An ICO that announces 65535 images and holds none.
QByteArray IcoWithManyMissingImages()
{
    return QByteArray::fromHex("00000100FFFF");
}

// A program folder with the real stand-in emulator listing the games red, blue and plain.
struct Launcher : test::ProgramFolder {
    Launcher()
    {
        failWhenEnded = true;
        test::InstallStandIn(dir.path());
        qputenv("QVX_STANDIN_GAMES", "red|A Red Game;blue|B Blue Game;plain|C Plain Game");
    }
    ~Launcher() { test::ClearStandInSettings(); }
    QString path(const char* tail) const { return ProgramFolder::path(QLatin1String(tail)); }

    QImage snapshot() const { return window->imgGames->pixmap().toImage(); }
    QImage icon() const { return window->imgIcon->pixmap().toImage(); }
    QImage defaultSnapshot() const { return window->defaultSnapshot().toImage(); }
    QImage windowIcon() const { return window->windowIcon().pixmap(48, 48).toImage(); }
};

} // namespace

class FaultsFilesTest : public QObject {
    Q_OBJECT
  private slots:
    // A damaged picture shows the default snapshot or the window icon, never the previous game's.
    void damagedPictures_data()
    {
        QTest::addColumn<QByteArray>("snapshot");
        QTest::addColumn<QByteArray>("icon");
        QTest::newRow("JPEG start, then text") << QByteArray("\xFF\xD8\xFF\xE0 no picture here", 20)
                                               << QByteArray("\x00\x00\x01\x00 no icon", 10);
        QTest::newRow("empty files") << QByteArray() << QByteArray();
        QTest::newRow("frame of 65000 by 65000, no data") << HugeJpegHeader() << IcoPointingPastTheEnd();
        QTest::newRow("ICO announcing 65535 images")
            << Encoded({64, 48}, "JPG").left(40) << IcoWithManyMissingImages();
        QTest::newRow("PNG icon cut short") << QByteArray(4096, '\0') << Encoded({32, 32}, "ICO").left(60);
    }
    void damagedPictures()
    {
        QFETCH(QByteArray, snapshot);
        QFETCH(QByteArray, icon);
        Launcher l;
        test::WriteFile(l.path("snaps/red.jpg"), Encoded({320, 240}, "JPG"));
        test::WriteFile(l.path("icons/red.ico"), Encoded({32, 32}, "ICO"));
        test::WriteFile(l.path("snaps/blue.jpg"), snapshot);
        test::WriteFile(l.path("icons/blue.ico"), icon);
        l.start();
        l.select(0);
        QVERIFY(l.snapshot() != l.defaultSnapshot());
        QCOMPARE(l.icon().size(), QSize(32, 32));
        l.select(1);
        QCOMPARE(l.window->lblGameTitle->text(), QStringLiteral("B Blue Game"));
        QCOMPARE(l.snapshot(), l.defaultSnapshot());
        QCOMPARE(l.icon(), l.windowIcon());
        QCOMPARE(test::ReadFile(l.path("snaps/blue.jpg")), snapshot);
    }

    // A JPEG cut in half may show what could be decoded, at the size shown; nothing worse.
    void truncatedJpegShowsAtTheShownSize()
    {
        Launcher l;
        const QByteArray full = Encoded({800, 600}, "JPG");
        test::WriteFile(l.path("snaps/blue.jpg"), full.left(full.size() / 2));
        l.start();
        l.select(1);
        QVERIFY(!l.snapshot().isNull());
        QCOMPARE(l.snapshot().size(), l.window->imgGames->size());
    }

    // ROM folders that are missing or are files: the games are listed but not playable, archives
    // in the good folders still count, and nothing is written over the blocking files.
    void romFolderFaults_data()
    {
        QTest::addColumn<bool>("ownFolderIsAFile");
        QTest::addColumn<QString>("slot1"); // "missing", "file"
        QTest::newRow("own roms folder is a file, slot 1 missing") << true << "missing";
        QTest::newRow("own roms folder is a file, slot 1 is a file") << true << "file";
        QTest::newRow("slot 1 missing") << false << "missing";
        QTest::newRow("slot 1 is a file") << false << "file";
    }
    void romFolderFaults()
    {
        QFETCH(bool, ownFolderIsAFile);
        QFETCH(QString, slot1);
        Launcher l;
        const QByteArray blocker = "I am a file, not a folder\n";
        if (ownFolderIsAFile)
            test::WriteFile(l.path("roms"), blocker);
        else
            test::WriteFile(l.path("roms/blue.zip"), "zip");
        if (slot1 == QLatin1String("file"))
            test::WriteFile(l.path("extra"), blocker);
        test::WriteFile(l.path("good/plain.zip"), "zip");
        const QByteArray config =
            ";*** Configuration file generated by Quorvantix UI\xC2\xAE (v0.9 build 151)\r\n"
            ";ROMpaths=" +
            QFile::encodeName(l.path("extra") + QLatin1Char('*') + l.path("good")) + "\r\n";
        test::WriteFile(l.path("Config/Quorvantix.ini"), config);

        MainWindow& w = l.start();
        QCOMPARE(l.state.RomPaths[1], l.path("extra"));
        QCOMPARE(l.state.GameList.size(), 3);
        QCOMPARE(w.lstGames->count(), 3);
        QVERIFY(!l.state.GameList[0].Available);
        QCOMPARE(l.state.GameList[1].Available, !ownFolderIsAFile);
        QVERIFY(l.state.GameList[2].Available);
        QCOMPARE(int(l.state.GameList[2].FolderIndex), 2);
        l.select(0);
        QVERIFY(!w.cmdPlay->isEnabled());
        l.select(2);
        QVERIFY(w.cmdPlay->isEnabled());
        if (ownFolderIsAFile)
            QCOMPARE(test::ReadFile(l.path("roms")), blocker);
        if (slot1 == QLatin1String("file"))
            QCOMPARE(test::ReadFile(l.path("extra")), blocker);
        else
            QVERIFY(!QFileInfo::exists(l.path("extra")));
        QCOMPARE(test::ReadFile(l.path("Config/Quorvantix.ini")), config);
    }
};

QVX_TEST_MAIN(FaultsFilesTest)
#include "test_faults_files.moc"
