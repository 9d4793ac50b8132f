// The folder listing answers every look-up from one directory read, by the same rules as a
// look-up on the disk: exact name first, else another letter case, files and folders apart.
#include "platform/core/FileLookup.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <sys/stat.h>

using namespace qvx;

// Each test fills a temporary folder and compares the answers with the real paths. Where a listing
// is narrowed by a suffix, by keepOnly or by a postponed index, it must answer like the fuller one
// for the names it still covers. Like the look-ups, the tests rely on a file system that tells
// letter cases apart.
class TestFolderListing : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives the files in the folder, the name asked for and the spelling that must come
    // back.
    void findsByLetterCase_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found"); // empty: not found

        QTest::newRow("exact") << QStringList{"Game.zip"} << "Game.zip"
                               << "Game.zip";
        QTest::newRow("other case") << QStringList{"GaMe.ZiP"} << "game.zip"
                                    << "GaMe.ZiP";
        QTest::newRow("exact among several") << QStringList{"GAME.zip", "game.zip", "Game.zip"} << "game.zip"
                                             << "game.zip";
        // No file has the exact spelling, so the smallest name wins and the answer does not depend
        // on the order in which the folder is read. Capitals sort before small letters, which puts
        // GAme.zip before gAME.zip and gamE.zip.
        QTest::newRow("smallest of the others")
            << QStringList{"gAME.zip", "GAme.zip", "gamE.zip"} << "Game.zip"
            << "GAme.zip";
        QTest::newRow("accented letters") << QStringList{"ÉCLAIR.jpg"} << "éclair.JPG"
                                          << "ÉCLAIR.jpg";
        // One name is a letter longer and the other a letter shorter than the one asked for, so a
        // comparison that stops at the shorter length would go wrong.
        QTest::newRow("missing") << QStringList{"games.zip", "gam.zip"} << "game.zip"
                                 << "";
        QTest::newRow("prefix is no match") << QStringList{"game.zip.bak"} << "game.zip"
                                            << "";
    }

    void findsByLetterCase()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const QString& name : files)
            test::WriteFile(dir.filePath(name), "x");
        const FolderListing listing(dir.path());
        QCOMPARE(listing.findFile(asked), found.isEmpty() ? QString() : dir.filePath(found));
        // A listing kept to the asked name's suffix answers the same.
        const FolderListing kept(dir.path(), asked.mid(asked.lastIndexOf(QLatin1Char('.'))));
        // The suffix comes from the request, not from the files: éclair.JPG gives .JPG while the
        // file ends in .jpg, so the filter must ignore case too.
        QCOMPARE(kept.findFile(asked), found.isEmpty() ? QString() : dir.filePath(found));
    }

    // The suffix alone does not let an entry in; it must also be a regular file or a link to one.
    // The folder e.zip, the FIFO f.zip and the dangling link h.zip have the right ending and still
    // stay out.
    void keptToASuffixHoldsOnlySuchFiles()
    {
        QTemporaryDir dir;
        for (const char* name : {"a.zip", "B.ZIP", "c.txt", "zip", "d.zip.txt"})
            test::WriteFile(dir.filePath(QLatin1String(name)), "x");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("e.zip")));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("f.zip"))).constData(), 0600), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.zip")), dir.filePath(QStringLiteral("G.Zip"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("h.zip"))));
        const FolderListing kept(dir.path(), QStringLiteral(".zip"));
        QCOMPARE(kept.count(), std::size_t(3)); // a.zip, B.ZIP and the link to a file
        QCOMPARE(kept.findFile(QStringLiteral("A.ZIP")), dir.filePath(QStringLiteral("a.zip")));
        QCOMPARE(kept.findFile(QStringLiteral("b.zip")), dir.filePath(QStringLiteral("B.ZIP")));
        QCOMPARE(kept.findFile(QStringLiteral("g.zip")), dir.filePath(QStringLiteral("G.Zip")));
        for (const char* none : {"c.txt", "zip", "d.zip.txt", "e.zip", "f.zip", "h.zip"})
            QVERIFY2(kept.findFile(QLatin1String(none)).isEmpty(), none);
        // A listing kept to a suffix holds files only, so it does not know the folder even though
        // its name ends in .zip.
        QVERIFY(kept.findFolder(QStringLiteral("e.zip")).isEmpty());
        // The whole listing knows the folder, and no more counts the FIFO as a file.
        const FolderListing whole(dir.path());
        QCOMPARE(whole.findFolder(QStringLiteral("E.ZIP")), dir.filePath(QStringLiteral("e.zip")));
        QVERIFY(whole.findFile(QStringLiteral("f.zip")).isEmpty());
        QCOMPARE(whole.findFile(QStringLiteral("C.TXT")), dir.filePath(QStringLiteral("c.txt")));
    }

    // keepOnly must keep every spelling of a wanted name, not just the one that matches now.
    // Otherwise StarVane.jpg would lose its exact match or starvane.jpg its smallest one.
    void keptForSomeNamesAnswersThemAsBefore()
    {
        QTemporaryDir dir;
        const QStringList files{"StarVane.jpg", "starvane.JPG", "STARVANE.jpg", "Café.jpg", "vex.jpg", "vex.txt"};
        for (const QString& name : files)
            test::WriteFile(dir.filePath(name), "x");
        for (int i = 0; i < 2000; ++i)
            test::WriteFile(dir.filePath(QStringLiteral("other%1.jpg").arg(i)), "x");
        // vex.txt exists but fails the .jpg suffix, and the empty name matches nothing; keepOnly
        // has to accept both without adding anything.
        const QStringList names{"starvane.jpg", "StarVane.jpg", "CAFÉ.JPG", "missing.jpg", "vex.txt", ""};
        const FolderListing whole(dir.path(), QStringLiteral(".jpg"));
        FolderListing kept(dir.path(), QStringLiteral(".jpg"));
        kept.keepOnly(names);
        for (const QString& name : names)
            QVERIFY2(kept.findFile(name) == whole.findFile(name), qPrintable(name));
        // These files are in the folder but were not asked to be kept: the narrowed listing must
        // have lost them while the whole one still finds them.
        for (const char* gone : {"vex.jpg", "other7.jpg", "OTHER1999.JPG"})
            QVERIFY2(kept.findFile(QLatin1String(gone)).isEmpty() && !whole.findFile(QLatin1String(gone)).isEmpty(),
                     gone);
        // None of the three files is spelled starvane.jpg, so the smallest, STARVANE.jpg, is the
        // answer.
        QCOMPARE(kept.findFile(QStringLiteral("starvane.jpg")), dir.filePath(QStringLiteral("STARVANE.jpg")));
        QCOMPARE(kept.findFile(QStringLiteral("café.jpg")), dir.filePath(QStringLiteral("Café.jpg")));
        QCOMPARE(kept.count(), std::size_t(4)); // the three StarVanes and Café
        // The whole listing holds 2005 names and the narrowed one 4, so less than a twentieth of
        // the memory is a loose bound that fails if the old storage is kept.
        QVERIFY2(kept.bytesUsed() * 20 < whole.bytesUsed(), "the memory of the others is given back");
        // Kept for no name: nothing answers, and nothing breaks.
        kept.keepOnly({});
        QCOMPARE(kept.count(), std::size_t(0));
        QVERIFY(kept.findFile(QStringLiteral("starvane.jpg")).isEmpty());
    }

    // A listing can put off its index. Its answers, one by one or for a whole list of names, must
    // be the same before the index is built, after it is built and after keepOnly.
    void aListingWithoutIndexAnswersAsWithIt()
    {
        QTemporaryDir dir;
        for (const char* name : {"a.zip", "B.ZIP", "Café.ZIP", "x.txt", "a.zip.zip"})
            test::WriteFile(dir.filePath(QString::fromUtf8(name)), "x");
        for (int i = 0; i < 300; ++i)
            test::WriteFile(dir.filePath(QStringLiteral("other%1.zip").arg(i)), "x");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("d.zip")));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("f.zip"))).constData(), 0600), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.zip")), dir.filePath(QStringLiteral("G.Zip"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("h.zip"))));
        const QStringList names{"A.zip",       "b.zip", "CAFÉ.zip", "café.zip", "d.zip",      "f.zip",
                                "g.zip",       "h.zip", "x.txt",    "",         "missing.zip", "other17.ZIP",
                                "a.zip.zip",   ".zip",  "A.ZIP",    "other299.zip"};
        const FolderListing indexed(dir.path(), QStringLiteral(".zip"));
        std::vector<char> expected;
        for (const QString& name : names)
            expected.push_back(indexed.hasFile(name));
        // Guards against two listings that agree only because both find nothing. The nine hits are
        // A.zip, b.zip, both spellings of café, g.zip, other17.ZIP, a.zip.zip, A.ZIP and
        // other299.zip.
        QCOMPARE(std::count(expected.begin(), expected.end(), 1), 9);
        // findFiles returns one entry for each name, in the order asked, and nonzero means found.
        QCOMPARE(indexed.findFiles(names), expected);

        FolderListing later(dir.path(), QStringLiteral(".zip"), FolderListing::Index::Later);
        QVERIFY(!later.indexed());
        QCOMPARE(later.findFiles(names), expected);
        for (const QString& name : names)
            QVERIFY2(later.findFile(name) == indexed.findFile(name), qPrintable(name));
        // Checked after the look-ups, so it also shows that they did not bring the listing up to
        // the size of an indexed one.
        QVERIFY(later.bytesUsed() < indexed.bytesUsed());
        later.index();
        QVERIFY(later.indexed());
        QCOMPARE(later.findFiles(names), expected);

        FolderListing kept(dir.path(), QStringLiteral(".zip"), FolderListing::Index::Later);
        kept.keepOnly(names);
        // Nine hits come from seven files, because A.zip and A.ZIP share one file and so do the
        // two spellings of café.
        QCOMPARE(kept.count(), std::size_t(7)); // a, B, Café, G, a.zip.zip and the two others named
        for (const QString& name : names)
            QVERIFY2(kept.findFile(name) == indexed.findFile(name), qPrintable(name));
    }

    // The names given to the cache apply to listings it already holds, to those it prefetches
    // later and to those it reads again after refreshFolder.
    void aCacheKeptForSomeNamesReadsLaterFoldersSo()
    {
        QTemporaryDir first, second;
        for (const QTemporaryDir* dir : {&first, &second})
            for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
                test::WriteFile(dir->filePath(QLatin1String(name)), "x");
        FolderListingCache cache(QStringLiteral(".jpg"));
        QCOMPARE(cache.get(first.path()).count(), std::size_t(3));
        // The first folder was read whole, so its listing has to shrink from three files to one
        // here, and B.JPG must keep b.jpg.
        cache.keepOnly({"B.JPG"});
        QCOMPARE(cache.get(first.path()).count(), std::size_t(1));
        QCOMPARE(cache.get(first.path()).findFile(QStringLiteral("b.jpg")), first.filePath(QStringLiteral("b.jpg")));
        cache.prefetch({second.path()});
        QCOMPARE(cache.get(second.path()).count(), std::size_t(1));
        // Reading the folder from the disk again must not bring a.jpg and c.jpg back.
        cache.refreshFolder(first.path());
        QCOMPARE(cache.get(first.path()).count(), std::size_t(1));
    }

    // SNAPS matches both the file snaps and the folder Snaps when case is ignored, so the kind of
    // entry asked for has to decide.
    void keepsFilesAndFoldersApart()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Snaps")));
        test::WriteFile(dir.filePath(QStringLiteral("snaps")), "a file named like the folder");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Snaps")), dir.filePath(QStringLiteral("Linked"))));
        const FolderListing listing(dir.path());
        QCOMPARE(listing.findFile(QStringLiteral("SNAPS")), dir.filePath(QStringLiteral("snaps")));
        QCOMPARE(listing.findFolder(QStringLiteral("SNAPS")), dir.filePath(QStringLiteral("Snaps")));
        // A link counts as what it points to.
        QCOMPARE(listing.findFolder(QStringLiteral("linked")), dir.filePath(QStringLiteral("Linked")));
        QVERIFY(listing.findFile(QStringLiteral("linked")).isEmpty());
    }

    void readsLargeFolderWhole()
    {
        QTemporaryDir dir;
        // The temporary QFile creates an empty file and closes it at the end of the statement, so
        // 3000 files do not use up the descriptors.
        for (int i = 0; i < 3000; ++i)
            QVERIFY(QFile(dir.filePath(QStringLiteral("Rom%1.ZIP").arg(i))).open(QIODevice::WriteOnly));
        const FolderListing listing(dir.path());
        // The first two, a middle and the last number are enough to notice a folder that was read
        // only in part.
        for (int i : {0, 1, 1499, 2999})
            QCOMPARE(listing.findFile(QStringLiteral("rom%1.zip").arg(i)),
                     dir.filePath(QStringLiteral("Rom%1.ZIP").arg(i)));
        // One past the last number, and also longer than the real name Rom300.ZIP, which must not
        // match by its beginning.
        QVERIFY(listing.findFile(QStringLiteral("rom3000.zip")).isEmpty());
        QCOMPARE(listing.filesWithSuffix(QStringLiteral(".zip")).size(), 3000);
        // Kept to the suffix, the names (3 to 7 bytes without it) and their index take little room.
        const FolderListing kept(dir.path(), QStringLiteral(".zip"));
        for (int i : {0, 1, 1499, 2999})
            QCOMPARE(kept.findFile(QStringLiteral("rom%1.zip").arg(i)),
                     dir.filePath(QStringLiteral("Rom%1.ZIP").arg(i)));
        QCOMPARE(kept.count(), std::size_t(3000));
        // The limit is 48,000 bytes, or 16 for each name with its share of the index.
        QVERIFY2(kept.bytesUsed() < 3000 * 16, qPrintable(QString::number(kept.bytesUsed())));
    }

    void namesOfEveryLengthAreFound()
    {
        // Names are read and compared several bytes at a time: every length, from one byte to the
        // longest a folder holds, ends at another place within those words.
        QTemporaryDir dir;
        QStringList names;
        for (int length = 1; length <= 255; ++length) {
            QString name;
            // Capitals and small letters alternate, and the start shifts with the length. For
            // length 3 the offsets 3, 4 and 5 give E, e and G, so the name is EeG. The letters
            // stay within B to U and a to t.
            for (int i = 0; i < length; ++i)
                name += QLatin1Char(char((i % 2 ? 'a' : 'B') + (length + i) % 20));
            names << name;
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
        }
        const FolderListing whole(dir.path());
        QCOMPARE(whole.count(), std::size_t(255));
        for (const QString& name : names) {
            QCOMPARE(whole.findFile(name), dir.filePath(name));
            QCOMPARE(whole.findFile(name.toUpper()), dir.filePath(name));
            // An x never occurs in the names, so the longer name cannot be a file. For the longest
            // name this asks for 256 characters, more than an entry can have.
            QVERIFY(whole.findFile(name + QLatin1Char('x')).isEmpty());
            // Skips a shortened name that is itself in the folder when case is ignored. For the
            // one-letter name this asks for the empty name, which must find nothing.
            if (!names.contains(name.chopped(1), Qt::CaseInsensitive))
                QVERIFY(whole.findFile(name.chopped(1)).isEmpty());
        }
        // Kept to a suffix, the stem is four bytes shorter than the name.
        QTemporaryDir kept;
        // names[length - 5] has length - 4 characters, and .ZiP brings it back to length. So the
        // stems run from 1 to 251 characters and the full names from 5 to 255.
        for (int length = 5; length <= 255; ++length)
            QVERIFY(QFile(kept.filePath(names[length - 5] + QStringLiteral(".ZiP"))).open(QIODevice::WriteOnly));
        const FolderListing zips(kept.path(), QStringLiteral(".zip"));
        QCOMPARE(zips.count(), std::size_t(251));
        for (int length = 5; length <= 255; ++length) {
            const QString& stem = names[length - 5];
            QCOMPARE(zips.findFile(stem.toLower() + QStringLiteral(".zip")),
                     kept.filePath(stem + QStringLiteral(".ZiP")));
            QVERIFY(zips.hasFile(stem + QStringLiteral(".ZIP")));
            // The suffix is right but the stem is one letter too long, so the stem must be
            // compared to its end.
            QVERIFY(!zips.hasFile(stem + QStringLiteral("x.zip")));
        }
    }

    void namesBeyondAsciiAmongManyOthers()
    {
        // Names beyond ASCII keep their lower-case form too; among thousands of plain names they
        // fall inside and at the edges of each batch the folder is read in.
        QTemporaryDir dir;
        for (int i = 0; i < 4000; ++i) {
            // Every seventh name, beginning with number 3, has accents: 3, 10, 17 and so on, 571
            // of the 4000.
            const QString name = i % 7 == 3 ? QStringLiteral("\u00C9t\u00E9%1.Zip").arg(i)
                                            : QStringLiteral("plain-Name-%1.zip").arg(i);
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
        }
        for (const QString& suffix : {QString(), QStringLiteral(".zip")}) {
            const FolderListing listing(dir.path(), suffix);
            QCOMPARE(listing.count(), std::size_t(4000));
            for (int i = 0; i < 4000; ++i) {
                const QString real = i % 7 == 3 ? QStringLiteral("\u00C9t\u00E9%1.Zip").arg(i)
                                                : QStringLiteral("plain-Name-%1.zip").arg(i);
                // Asking in capitals makes each look-up go through the case folding, since no file
                // is spelled entirely in capitals.
                QCOMPARE(listing.findFile(real.toUpper()), dir.filePath(real));
            }
            QVERIFY(listing.findFile(QStringLiteral("\u00C9t\u00E94.zip")).isEmpty());
        }
    }

    // Cutting .zip off .ZIP leaves an empty stem, which must still count as a name and be found.
    void suffixAloneIsAName()
    {
        QTemporaryDir dir;
        for (const char* name : {".ZIP", "a.zip", ".zip.zip"})
            test::WriteFile(dir.filePath(QLatin1String(name)), "x");
        const FolderListing kept(dir.path(), QStringLiteral(".zip"));
        QCOMPARE(kept.count(), std::size_t(3));
        QCOMPARE(kept.findFile(QStringLiteral(".zip")), dir.filePath(QStringLiteral(".ZIP")));
        QCOMPARE(kept.findFile(QStringLiteral("A.ZIP")), dir.filePath(QStringLiteral("a.zip")));
        // Only the last suffix is cut off, so the stem here is .zip and must not be mixed up with
        // the empty one.
        QCOMPARE(kept.findFile(QStringLiteral(".ZIP.zip")), dir.filePath(QStringLiteral(".zip.zip")));
        // This request is shorter than the suffix itself, so there is no stem to compare.
        QVERIFY(kept.findFile(QStringLiteral("zip")).isEmpty());
        QCOMPARE(kept.filesWithSuffix(QStringLiteral(".zip")).size(), 3);
    }

    // A folder that cannot be found gives a usable listing: exists() is false and every look-up
    // here comes back empty.
    void missingFolderAnswersNothing()
    {
        QTemporaryDir dir;
        const FolderListing listing(dir.filePath(QStringLiteral("absent")));
        QVERIFY(!listing.exists());
        QVERIFY(listing.findFile(QStringLiteral("a.zip")).isEmpty());
        QVERIFY(listing.filesWithSuffix(QStringLiteral(".zip")).isEmpty());
    }
};

QVX_TEST_MAIN(TestFolderListing)
#include "test_folder_listing.moc"
