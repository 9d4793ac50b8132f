// What main begins before the application object is made (the program's folder, the font
// configuration, the folder reads) and the window that takes the reads over.
#include "app/MainWindow.h"
#include "platform/core/FontConfiguration.h"
#include "platform/core/ProcessInfo.h"
#include "support/ProgramFolder.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTest>
#include <memory>

using namespace qvx;

namespace {

struct BeforeApplication {
    QString programFolder;
    std::future<void> fonts;
    std::unique_ptr<test::ProgramFolder> folder;
    std::future<EarlyListings> listings;
};

// An emulator that lists two games, and the archive of the first.
void LayOut(test::ProgramFolder& folder)
{
    test::WriteFile(folder.path("catalogue.txt"), test::Catalogue({{"one", "One"}, {"two", "Two"}}));
    const QString script = folder.path("Quorvantix");
    test::WriteFile(script, "#!/bin/sh\ncat catalogue.txt\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    test::WriteFile(folder.path("roms/one.zip"), "data");
}

bool Available(const AppState& state, const QString& rom)
{
    for (const GameEntry& game : state.GameList)
        if (game.RomName == rom)
            return game.Available;
    return false;
}

} // namespace

class EarlyStartTest : public QObject {
    Q_OBJECT
  public:
    explicit EarlyStartTest(BeforeApplication& before) : m_before(before) {}

  private slots:
    void programFolderIsTheOneQtGives()
    {
        QVERIFY(!m_before.programFolder.isEmpty());
        QCOMPARE(m_before.programFolder, QCoreApplication::applicationDirPath());
    }

    void fontConfigurationReadEarlyServesQt()
    {
#ifdef Q_OS_LINUX
        QVERIFY(m_before.fonts.valid());
#endif
        if (m_before.fonts.valid())
            m_before.fonts.wait();
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    }

    // An archive added after the reads began, before the load handler, is found all the same.
    void foldersReadEarlyAndChangedSinceAreSeen()
    {
        test::ProgramFolder& folder = *m_before.folder;
        test::WriteFile(folder.path("roms/two.zip"), "data");
        folder.failWhenEnded = true;
        folder.start(std::move(m_before.listings));
        QCOMPARE(folder.listed(), (QStringList{"One", "Two"}));
        QVERIFY(Available(folder.state, QStringLiteral("one")));
        QVERIFY(Available(folder.state, QStringLiteral("two")));
    }

  private:
    BeforeApplication& m_before;
};

int main(int argc, char* argv[])
{
    BeforeApplication before;
    before.programFolder = ProgramFolderBeforeApplication();
    before.fonts = BeginReadingFontConfiguration();
    before.folder = std::make_unique<test::ProgramFolder>();
    LayOut(*before.folder);
    before.listings = BeginReadingFolders(before.folder->dir.path());
    QApplication app(argc, argv);
    EarlyStartTest test(before);
    const int failures = QTest::qExec(&test, argc, argv);
    before.folder.reset(); // its window goes before the application object
    return failures;
}

#include "test_early_start.moc"
