/*
 * Checks the look-up of files and folders that ignores letter case, on real folders in temporary
 * directories. FileExists tidies the path it is given and says whether a file is there, while the
 * FindFileNoCase and FindFolderNoCase calls return the name as it is on the disk. A FolderListing
 * answers from a folder read earlier, and a FolderListingCache holds such listings between
 * look-ups. The cache tests therefore depend on order: look up first, change the disk next, then
 * ask again. The tests need a file system that tells letter cases apart.
 */
#include "platform/core/FileLookup.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qvx;

class FileLookupTest : public QObject {
    Q_OBJECT
  private slots:
    // FileExists changes its argument, but only to collapse the separators: roms//game1.zip
    // becomes roms/game1.zip and does not take on the real spelling ROMs/Game1.ZIP. A caller that
    // needs the name on the disk has to use FindFileNoCase.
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

    // A path counts only if it names a file: an existing folder, a path below a missing folder and
    // an empty path all give false.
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

    // With both spellings in one folder, each exact request has to return its own file.
    void exactNameWinsOverOtherCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("a.jpg")), "lower");
        test::WriteFile(dir.filePath(QStringLiteral("A.jpg")), "upper");
        FolderListing listing(dir.path());
        QCOMPARE(listing.findFile(QStringLiteral("A.jpg")), dir.filePath(QStringLiteral("A.jpg")));
        QCOMPARE(listing.findFile(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("a.jpg")));
        // This spelling matches neither file exactly, so the check asks just that one of the two
        // is found, not which.
        QVERIFY(!listing.findFile(QStringLiteral("a.JPG")).isEmpty());
    }

    // Case folding has to cover letters outside ASCII: É and é are the same letter in two cases.
    void namesBeyondAsciiAreFoundInOtherCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("\u00C9clair.zip")), "x");
        test::WriteFile(dir.filePath(QStringLiteral("Plain.ZIP")), "x");
        FolderListing listing(dir.path());
        QCOMPARE(listing.findFile(QStringLiteral("\u00E9CLAIR.zip")),
                 dir.filePath(QStringLiteral("\u00C9clair.zip")));
        QCOMPARE(listing.findFile(QStringLiteral("plain.zip")), dir.filePath(QStringLiteral("Plain.ZIP")));
        // Ignoring case does not mean ignoring accents, so a plain e does not match É; nor is the
        // beginning of a name enough, as plain.zi shows.
        QVERIFY(listing.findFile(QStringLiteral("eclair.zip")).isEmpty());
        QVERIFY(listing.findFile(QStringLiteral("plain.zi")).isEmpty());
    }

    void cacheReadsAFolderOnceAndFindsItInOtherCase()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("ROMs/one.zip")), "x");
        FolderListingCache cache;
        QString path = dir.path() + QStringLiteral("/roms/ONE.zip");
        // This look-up makes the cache read the folder, so the file written next comes too late
        // for that listing.
        QVERIFY(FileExists(path, &cache));
        // A file added after the listing was read is not seen within the same scan.
        test::WriteFile(dir.filePath(QStringLiteral("ROMs/two.zip")), "x");
        QString second = dir.path() + QStringLiteral("/roms/two.zip");
        QVERIFY(!FileExists(second, &cache));
        // An empty cache has to read the disk and finds two.zip, which proves that the refusal
        // before came from the old listing and not from a missing file.
        FolderListingCache fresh;
        QVERIFY(FileExists(second, &fresh));
    }

    void prefetchedListingsAnswerAsListingsReadOnDemand()
    {
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("ROMs/one.zip")), "x");
        test::WriteFile(dir.filePath(QStringLiteral("more/Two.ZIP")), "x");
        test::WriteFile(dir.filePath(QStringLiteral("extra/three.zip")), "x");
        const QString roms = dir.path() + QStringLiteral("/roms"); // other letter case
        const QString more = dir.path() + QStringLiteral("/more");
        const QString extra = dir.path() + QStringLiteral("/extra");
        const QString missing = dir.path() + QStringLiteral("/missing");
        FolderListingCache cache;
        // The request names one folder twice and one that does not exist; neither may disturb the
        // listings of the others.
        cache.prefetch({roms, more, roms, missing, extra});
        // Read before the files below were added, so every answer comes from the prefetch.
        test::WriteFile(dir.filePath(QStringLiteral("ROMs/late.zip")), "x");
        QCOMPARE(cache.get(roms).findFile(QStringLiteral("ONE.zip")),
                 dir.filePath(QStringLiteral("ROMs/one.zip")));
        QCOMPARE(cache.get(more).findFile(QStringLiteral("two.zip")),
                 dir.filePath(QStringLiteral("more/Two.ZIP")));
        QCOMPARE(cache.get(extra).findFile(QStringLiteral("three.zip")),
                 dir.filePath(QStringLiteral("extra/three.zip")));
        QVERIFY(cache.get(roms).findFile(QStringLiteral("late.zip")).isEmpty());
        // A missing folder still gets a listing, whose exists() is false, so callers can use the
        // result of get without a check for null.
        QVERIFY(!cache.get(missing).exists());
        QString viaLookup = roms + QStringLiteral("/one.zip");
        QVERIFY(FileExists(viaLookup, &cache));
    }

    // A cache kept between look-ups reads a folder again only once its modification time moved,
    // or when the listing was read so soon after a change that a second change could share the
    // time stamp.
    void keptCacheReadsAFolderAgainOnlyWhenItChanged_data()
    {
        QTest::addColumn<int>("folderAgeSeconds"); // of the folder's time when it is first read
        QTest::addColumn<bool>("sameTimeChangeSeen");
        QTest::newRow("changed an hour before") << 3600 << false;
        // With an age of 0 the folder's time is about the moment it is read, so an unchanged time
        // proves nothing and the listing must be read again. After an hour an equal time is taken
        // as no change.
        QTest::newRow("changed just before") << 0 << true;
    }

    // One cache goes through four changes in turn, and each step builds on the folders and times
    // left by the one before.
    void keptCacheReadsAFolderAgainOnlyWhenItChanged()
    {
        QFETCH(int, folderAgeSeconds);
        QFETCH(bool, sameTimeChangeSeen);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("ROMs"));
        test::WriteFile(real + QStringLiteral("/one.zip"), "x");
        const QDateTime then = QDateTime::currentDateTime().addSecs(-folderAgeSeconds);
        test::SetFolderTime(real, then);
        // The parent gets the same age, because roms is found as ROMs by listing the parent, and
        // that listing is checked for changes too.
        test::SetFolderTime(dir.path(), then);
        const QString asked = dir.filePath(QStringLiteral("roms")); // found in other letter case
        FolderListingCache cache(QStringLiteral(".zip"));
        QVERIFY(!cache.get(asked).findFile(QStringLiteral("ONE.zip")).isEmpty());

        // Entries changed, the time as it was: only a listing that could not be trusted is read again.
        test::WriteFile(real + QStringLiteral("/two.zip"), "x");
        // Writing two.zip moved the folder's time, so it is put back to make the change invisible
        // by time alone.
        test::SetFolderTime(real, then);
        // The cache compares times here; without this call get would go on answering from the
        // listing it holds.
        cache.dropChanged();
        QCOMPARE(!cache.get(asked).findFile(QStringLiteral("two.zip")).isEmpty(), sameTimeChangeSeen);

        test::WriteFile(real + QStringLiteral("/three.zip"), "x");
        // One second more than the recorded time is enough to count as a change, so both rows must
        // now see three.zip.
        test::SetFolderTime(real, then.addSecs(1));
        cache.dropChanged();
        QCOMPARE(cache.get(asked).findFile(QStringLiteral("three.zip")), real + QStringLiteral("/three.zip"));

        // The folder listed to find the other letter case counts too: the exact name now wins.
        test::WriteFile(asked + QStringLiteral("/four.zip"), "x");
        // The write above made a second folder, spelled roms, beside ROMs. The cached match from
        // roms to ROMs is now out of date although ROMs itself did not change.
        cache.dropChanged();
        QCOMPARE(cache.get(asked).findFile(QStringLiteral("four.zip")), asked + QStringLiteral("/four.zip"));
        // one.zip lies in ROMs only, so its absence shows that the answers now come from the new
        // folder.
        QVERIFY(cache.get(asked).findFile(QStringLiteral("one.zip")).isEmpty());

        // A folder that was missing is found once it is made.
        const QString later = dir.filePath(QStringLiteral("later"));
        // Asking now makes the cache remember that the folder is missing, which dropChanged must
        // undo once Later exists.
        QVERIFY(!cache.get(later).exists());
        test::WriteFile(dir.filePath(QStringLiteral("Later/five.zip")), "x");
        cache.dropChanged();
        QCOMPARE(cache.get(later).findFile(QStringLiteral("five.zip")),
                 dir.filePath(QStringLiteral("Later/five.zip")));
    }

    void refreshFolderForgetsJustThatFolder()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
        const QDateTime then = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString& folder : {a, b}) {
            test::WriteFile(folder + QStringLiteral("/x.jpg"), "x");
            // An hour-old time keeps dropChanged from reading the folders again merely because
            // they are recent.
            test::SetFolderTime(folder, then);
        }
        FolderListingCache cache(QStringLiteral(".jpg"));
        QVERIFY(cache.get(a).exists() && cache.get(b).exists());
        for (const QString& folder : {a, b}) {
            test::WriteFile(folder + QStringLiteral("/y.jpg"), "y");
            // Both folders hide their new file behind the old time, so only refreshFolder can
            // bring y.jpg to light.
            test::SetFolderTime(folder, then);
        }
        // The trailing slash must not matter: the listing was stored under the path without it.
        cache.refreshFolder(a + QLatin1Char('/'));
        cache.dropChanged();
        QCOMPARE(cache.get(a).findFile(QStringLiteral("Y.JPG")), a + QStringLiteral("/y.jpg"));
        QVERIFY(cache.get(b).findFile(QStringLiteral("y.jpg")).isEmpty());
        // The old listing of b still knows x.jpg, so the missing y.jpg above is not just the
        // result of an empty listing.
        QCOMPARE(cache.get(b).findFile(QStringLiteral("x.jpg")), b + QStringLiteral("/x.jpg"));
    }

    // Only regular files, or links to them, are files: a FIFO would block whoever opens it, and
    // sockets, devices and dangling links hold nothing to read.
    void onlyRegularFilesCount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("found");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("link to a regular file") << "link" << true;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("socket") << "socket" << false;
        QTest::newRow("link to a device") << "device" << false;
        QTest::newRow("dangling link") << "dangling" << false;
    }
    void onlyRegularFilesCount()
    {
        QFETCH(QString, kind);
        QFETCH(bool, found);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("Snaps/Game.jpg"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Snaps"))));
        // The POSIX calls below take the name as bytes in the file system's encoding, not as a
        // QString.
        const QByteArray encoded = QFile::encodeName(real);
        if (kind == QLatin1String("file")) {
            test::WriteFile(real, "jpg");
        } else if (kind == QLatin1String("link")) {
            test::WriteFile(dir.filePath(QStringLiteral("elsewhere.jpg")), "jpg");
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere.jpg")), real));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(encoded.constData(), 0600), 0);
        } else if (kind == QLatin1String("socket")) {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The strict comparison leaves room for the terminating zero, which the zeroed
            // structure already holds behind the copied bytes.
            QVERIFY(size_t(encoded.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
            const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            // Closed before the result is compared, because a failing QCOMPARE returns at once and
            // would leave the descriptor open. The socket's entry stays in the folder after the
            // close.
            close(fd);
            QCOMPARE(bound, 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), real));
        } else {
            // The target gone.jpg is never made, so the link exists but leads nowhere.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.jpg")), real));
        }
        const QString expected = found ? real : QString();
        // Both the exact spelling and another case are asked, since an exact match might take a
        // different way to the answer; the rule on regular files must hold for each, with a cache
        // and without.
        for (const QString& asked : {real, dir.filePath(QStringLiteral("snaps/game.JPG"))}) {
            QCOMPARE(FindFileNoCase(asked), expected);
            FolderListingCache cache;
            QCOMPARE(FindFileNoCase(asked, &cache), expected);
            QString path = asked;
            QCOMPARE(FileExists(path), found);
        }
        QCOMPARE(FolderListing(dir.filePath(QStringLiteral("Snaps"))).findFile(QStringLiteral("Game.jpg")),
                 expected);
    }

    // A folder list entry of 100,000 parts (a 200 KB line in the configuration file) is longer than
    // any path can be: it names nothing, and looking it up costs no more than reading it.
    void overlongPathsNameNothing_data()
    {
        QTest::addColumn<int>("parts");
        QTest::newRow("100,000 parts") << 100000;
        QTest::newRow("20,000 parts") << 20000;
        // 2048 times "/a" makes 4096 characters, one more than Linux's PATH_MAX of 4096 allows
        // once the terminating zero is counted.
        QTest::newRow("just over the limit") << 2048;
    }
    void overlongPathsNameNothing()
    {
        QFETCH(int, parts);
        const QString folder = QStringLiteral("/a").repeated(parts);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(FindFolderNoCase(folder).isEmpty());
        QVERIFY(FindFileNoCase(folder + QStringLiteral("/game.zip")).isEmpty());
        FolderListingCache cache;
        // The doubled separator sends the long path through the collapsing as well.
        QString path = folder + QStringLiteral("//game.zip");
        QVERIFY(!FileExists(path, &cache));
        QVERIFY(!cache.get(folder).exists());
        // The time is only reported, not checked, so a slow machine does not fail the test.
        qInfo("%d parts looked up in %lld ms", parts, timer.elapsed());
    }

    // A deep folder whose every part is written in another letter case is still found, part by part.
    void deepFolderInOtherCaseIsFound()
    {
        QTemporaryDir dir;
        QString real = dir.path();
        QString asked = dir.path();
        // The 300 parts add 600 characters, which stays well below the path limit, so the depth
        // alone must not make the look-up give up.
        for (int i = 0; i < 300; ++i) {
            real += QStringLiteral("/D");
            asked += QStringLiteral("/d");
        }
        QVERIFY(QDir().mkpath(real));
        test::WriteFile(real + QStringLiteral("/Game.zip"), "zip");
        QCOMPARE(FindFolderNoCase(asked), real);
        QCOMPARE(FindFileNoCase(asked + QStringLiteral("/GAME.ZIP")), real + QStringLiteral("/Game.zip"));
    }
};

QVX_TEST_MAIN(FileLookupTest)
#include "test_file_lookup.moc"
