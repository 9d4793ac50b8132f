#include "platform/core/FileLookup.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace qvx;

class FileLookupTest : public QObject {
    Q_OBJECT
private slots:
    void fileExistsCollapsesDoubledSeparatorsAndIgnoresCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("ROMs/Game1.ZIP")), "x");
        QString path = dir.path() + QStringLiteral("/roms//game1.zip");
        QVERIFY(FileExists(path));
        QCOMPARE(path, dir.path() + QStringLiteral("/roms/game1.zip"));
        QString plain = dir.path() + QStringLiteral("/ROMs/Game1.ZIP");
        QVERIFY(FileExists(plain));
        QCOMPARE(plain, dir.path() + QStringLiteral("/ROMs/Game1.ZIP"));
        QCOMPARE(FindFileNoCase(dir.path() + QStringLiteral("/roms/GAME1.zip")),
                 dir.path() + QStringLiteral("/ROMs/Game1.ZIP"));
    }

    void foldersAndMissingPathsAreNoFiles()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("sub/inner"));
        QString folder = dir.path() + QStringLiteral("/sub");
        QVERIFY(!FileExists(folder));
        QString missing = dir.path() + QStringLiteral("/nope/file.zip");
        QVERIFY(!FileExists(missing));
        QString empty;
        QVERIFY(!FileExists(empty));
    }

    void exactNameWinsOverOtherCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("a.jpg")), "lower");
        test::WriteFile(dir.filePath(QStringLiteral("A.jpg")), "upper");
        FolderListing listing(dir.path());
        QCOMPARE(listing.findFile(QStringLiteral("A.jpg")), dir.filePath(QStringLiteral("A.jpg")));
        QCOMPARE(listing.findFile(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("a.jpg")));
        QVERIFY(!listing.findFile(QStringLiteral("a.JPG")).isEmpty());
    }

    void cacheReadsAFolderOnceAndFindsItInOtherCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("ROMs/one.zip")), "x");
        FolderListingCache cache;
        QString path = dir.path() + QStringLiteral("/roms/ONE.zip");
        QVERIFY(FileExists(path, &cache));
        // A file added after the listing was read is not seen within the same scan.
        test::WriteFile(dir.filePath(QStringLiteral("ROMs/two.zip")), "x");
        QString second = dir.path() + QStringLiteral("/roms/two.zip");
        QVERIFY(!FileExists(second, &cache));
        FolderListingCache fresh;
        QVERIFY(FileExists(second, &fresh));
    }
};

QVX_TEST_MAIN(FileLookupTest)
#include "test_file_lookup.moc"
