// Lays out a demo program folder: ROM archives, snapshots, icons, NVRAM files and the stand-in's settings.
#include "DemoFiles.h"

#include "platform/core/FileLookup.h"
#include "standin/StandinSettings.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

using qvx::standin::StandinGame;

// What the demo gives each game; the file name's letter case shows the launcher's case-free look-up.
struct DemoGame {
    // Matched exactly against the catalogue to find the title; with ".bin" added it also names the
    // file inside the ROM archive.
    QString RomName;
    QString RomFile;  // empty: no ROM archive, so the game is listed but cannot be played
    QString SnapFile; // empty: the default picture shows
    QString IconFile; // empty: the window icon shows
};

// The order of the rows matters: LayOutDemoFolder() takes a game's seed from its position,
// counting from 1. A row inserted in the middle shifts the seeds of the rows after it, and so
// changes their pictures and ROM bytes.
const QList<DemoGame>& DemoGames()
{
    static const QList<DemoGame> games = {
        {QStringLiteral("starvane"), QStringLiteral("starvane.zip"), QStringLiteral("starvane.jpg"),
         QStringLiteral("starvane.ico")},
        {QStringLiteral("cobaltrun"), QStringLiteral("CobaltRun.ZIP"), QStringLiteral("cobaltrun.jpg"),
         QStringLiteral("CobaltRun.ico")},
        {QStringLiteral("hexaquill"), QStringLiteral("hexaquill.zip"), QStringLiteral("hexaquill.jpg"),
         QString()},
        {QStringLiteral("mirelords"), QStringLiteral("mirelords.zip"), QString(),
         QStringLiteral("mirelords.ico")},
        {QStringLiteral("brasspilot"), QStringLiteral("brasspilot.zip"), QStringLiteral("brasspilot.jpg"),
         QStringLiteral("brasspilot.ico")},
        {QStringLiteral("neonkeel"), QStringLiteral("NeonKeel.Zip"), QStringLiteral("neonkeel.jpg"),
         QString()},
        {QStringLiteral("glimmerfox"), QString(), QStringLiteral("glimmerfox.jpg"),
         QStringLiteral("glimmerfox.ico")},
        {QStringLiteral("thunderloom"), QStringLiteral("thunderloom.zip"), QStringLiteral("thunderloom.jpg"),
         QString()},
        {QStringLiteral("polarhaze"), QStringLiteral("polarhaze.zip"), QStringLiteral("PolarHaze.JPG"),
         QStringLiteral("polarhaze.ico")},
        {QStringLiteral("vexbricks"), QStringLiteral("vexbricks.zip"), QStringLiteral("vexbricks.jpg"),
         QString()},
        {QStringLiteral("orbitcafe"), QStringLiteral("orbitcafe.zip"), QStringLiteral("orbitcafe.jpg"),
         QStringLiteral("orbitcafe.ico")},
        {QStringLiteral("zephyrcoil"), QString(), QString(), QString()},
    };
    return games;
}

// Lines end in \r\n. In the error example the doubled backslash puts a backslash and the letter n
// into the file, not a line break, so the whole message stays on one settings line.
const char* const kStandinIni =
    "; Settings of the stand-in emulator. Environment variables QVX_STANDIN_<NAME>\r\n"
    "; win over these keys. Remove the ';' before a line to use it.\r\n"
    "[standin]\r\n"
    "version=0.3a\r\n"
    "; End every game by itself after a few seconds instead of showing its window:\r\n"
    "; run_seconds=5\r\n"
    "; Report an error after every game (\\n separates lines):\r\n"
    "; error=Sound device lost.\\nEmulation stopped.\r\n";

// Returns false in every case, so a caller can report and give up in one statement: return
// Fail(...).
bool Fail(const QString& message)
{
    std::fprintf(stderr, "make-demo-folder: %s\n", qPrintable(message));
    return false;
}

// An existing sub-folder in any letter case, else a new one with the given name.
QString EnsureFolder(const QString& parent, const QString& name)
{
    // The look-up comes first because on a case-sensitive file system creating "ROMs" beside an
    // existing "roms" would leave two folders.
    const QString existing = qvx::FolderListing(parent).findFolder(name);
    if (!existing.isEmpty())
        return existing;
    const QString path = QDir(parent).filePath(name);
    // An empty string means the folder could not be made; the caller has to test for it before
    // using the path.
    return QDir().mkpath(path) ? path : QString();
}

// Writes bytes to the file of that name in any letter case already there, else under the given name.
bool WriteDemoFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    // Reusing the name already on disk keeps a rerun from adding a second file that differs only
    // in letter case.
    QString path = qvx::FolderListing(folder).findFile(name);
    if (path.isEmpty())
        path = QDir(folder).filePath(name);
    // QSaveFile collects the bytes in a temporary file and replaces the target only in commit().
    // When opening, writing or committing fails, an earlier file of that name stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

// A readable header line with the ROM name, then 2048 bytes of a pattern that depends on the seed
// alone, so reruns give equal content. The mask keeps the low byte: with seed 1, i = 0 gives 7, i
// = 8 gives 255, and i = 9 gives 286, which is stored as 30.
QByteArray RomContent(const QString& romName, int seed)
{
    QByteArray content = QByteArrayLiteral("QUORVANTIX DEMO ROM ") + romName.toUtf8() + '\n';
    for (int i = 0; i < 2048; ++i)
        content += char((i * 31 + seed * 7) & 0xFF);
    return content;
}

// A ROM name that the catalogue lacks serves as its own title, so a picture can still be drawn for
// it.
QString TitleOf(const QList<StandinGame>& catalogue, const QString& romName)
{
    for (const StandinGame& game : catalogue) {
        if (game.RomName == romName)
            return game.Title;
    }
    return romName;
}

// Stops at the first failure and returns false; files written before that point stay in place. The
// demo folder must exist before the EnsureFolder() calls, because they list its content.
bool LayOutDemoFolder(const QString& demoFolder)
{
    if (!QDir().mkpath(demoFolder))
        return Fail(QStringLiteral("cannot create %1").arg(demoFolder));
    const QString roms = EnsureFolder(demoFolder, QStringLiteral("ROMs"));
    const QString snaps = EnsureFolder(demoFolder, QStringLiteral("Snaps"));
    const QString icons = EnsureFolder(demoFolder, QStringLiteral("Icons"));
    const QString nvram = EnsureFolder(demoFolder, QStringLiteral("NVRAM"));
    // The four results are tested together, before any file is written, since an empty path would
    // make the later writes go to the wrong place.
    if (roms.isEmpty() || snaps.isEmpty() || icons.isEmpty() || nvram.isEmpty())
        return Fail(QStringLiteral("cannot create the folders in %1").arg(demoFolder));

    const QList<StandinGame> catalogue = qvx::standin::StandinSettings::BuiltInGames();
    int seed = 0;
    for (const DemoGame& game : DemoGames()) {
        // Counted for each game, even one without files, so that a seed depends only on the row:
        // glimmerfox has no ROM archive but still uses up 7, and thunderloom gets 8.
        ++seed;
        const QString title = TitleOf(catalogue, game.RomName);
        if (!game.RomFile.isEmpty() &&
            !WriteDemoFile(roms, game.RomFile,
                           qvx::demo::MakeStoredZip(game.RomName + QStringLiteral(".bin"),
                                                    RomContent(game.RomName, seed))))
            return false;
        if (!game.SnapFile.isEmpty()) {
            // The picture is encoded in memory first, so an encoder failure is reported on its own
            // and leaves the file on disk untouched. The byte array is declared before the buffer
            // that writes into it and therefore outlives it.
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!qvx::demo::DrawSnapshot(title, seed).save(&buffer, "JPEG", 88))
                return Fail(QStringLiteral("cannot encode a JPEG picture (is the jpeg plugin installed?)"));
            if (!WriteDemoFile(snaps, game.SnapFile, jpeg))
                return false;
        }
        if (!game.IconFile.isEmpty() &&
            !WriteDemoFile(icons, game.IconFile, qvx::demo::MakeIco(qvx::demo::DrawIcon(title, seed))))
            return false;
    }

    // Each NVRAM file is 256 zero bytes followed by the ROM name, which makes 264 bytes for
    // starvane and 266 for brasspilot.
    const QStringList nvFiles = {QStringLiteral("starvane"), QStringLiteral("brasspilot")};
    for (const QString& rom : nvFiles) {
        if (!WriteDemoFile(nvram, rom + QStringLiteral(".nv"), QByteArray(256, '\0') + rom.toUtf8()))
            return false;
    }

    // The user's own changes to the stand-in's settings survive a second run.
    const QString ini = qvx::FolderListing(demoFolder).findFile(QStringLiteral("standin.ini"));
    // The look-up ignores letter case, so a file named "Standin.INI" also counts as present and is
    // kept.
    if (ini.isEmpty() && !WriteDemoFile(demoFolder, QStringLiteral("standin.ini"), QByteArray(kStandinIni)))
        return false;
    return true;
}

} // namespace

// Exit codes: 0 when the folder is complete, 1 when a step failed, 2 for a wrong number of
// arguments.
int main(int argc, char** argv)
{
    // Drawing needs fonts but never a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this line, because the constructor loads the
    // platform plugin. The constructor also removes Qt's own options from argc, which is why the
    // arguments are counted afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-demo-folder <demo folder>\n");
        return 2;
    }
    return LayOutDemoFolder(QDir(QString::fromLocal8Bit(argv[1])).absolutePath()) ? 0 : 1;
}
