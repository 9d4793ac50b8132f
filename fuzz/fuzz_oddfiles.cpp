// The launcher's file reading over a program folder whose files may be of any type: regular,
// empty, FIFO, folder, links to a file, a folder, a FIFO or nothing. Start-up's folder creation,
// the configuration reading, the error log, NVRAM clearing and the ROM scan never hang (a FIFO is
// never opened), read exactly the regular files (or links to them) that a lookup in any letter
// case chooses, treat everything else as missing, and never change what a link points to outside.
#include "FuzzSupport.h"

#include "app/core/GameCatalogue.h"
#include "app/core/MainWindowOps.h"
#include "launch/core/ErrorLog.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace qvx;

namespace {

// Names the fuzzer's records may take, in the letter cases the launcher must see through.
const char* const kNames[] = {"Config",
                              "config",
                              "Config/Quorvantix.ini",
                              "Config/quorvantix.INI",
                              "config/Quorvantix.ini",
                              "Config/Quorvantix.ini.bak",
                              "error.log",
                              "ERROR.LOG",
                              "NVRAM",
                              "NVRAM/game.nv",
                              "NVRAM/Other.NV",
                              "ROMs",
                              "ROMs/game.zip",
                              "roms/GAME.ZIP"};
constexpr int kNameCount = int(sizeof kNames / sizeof kNames[0]);

enum Type {
    Regular,
    Empty,
    Fifo,
    Folder,
    LinkToFile,
    LinkToFolder,
    Dangling,
    LinkToFifo,
    LinkToTop,
    TypeCount
};

const QByteArray kOutsideText = "[ Global ]\r\nFullscreen = 1\r\n";
const QByteArray kOutsideIni = "; no marker\r\n[ game ]\r\nFullscreen = 0\r\n";

enum class Kind { File, Folder, Other };

Kind KindOf(const QString& path)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::Other;
    return S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

bool IsLink(const QString& path)
{
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Exists(const QString& path)
{
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The entry a lookup in any letter case must choose in folder: the exact name when it is of the
// wanted kind, else the smallest real name (as bytes) of the same lower-case form and kind.
// Read with the kernel's answers, independent of the lookup under test.
QString Choose(const QString& folder, const QString& name, Kind wanted)
{
    if (folder.isEmpty() || KindOf(folder) != Kind::Folder)
        return {};
    QString best;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : names) {
        if (entry.toLower() != name.toLower() || KindOf(folder + QLatin1Char('/') + entry) != wanted)
            continue;
        if (entry == name)
            return folder + QLatin1Char('/') + entry;
        if (best.isEmpty() || QFile::encodeName(entry) < QFile::encodeName(best))
            best = entry;
    }
    return best.isEmpty() ? QString() : folder + QLatin1Char('/') + best;
}

QByteArray ReadRegular(const QString& path)
{
    if (KindOf(path) != Kind::File)
        fuzz::Fail("only regular files are read by the check", path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fuzz::Fail("a regular file opens", path);
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::Fail("fixture file written", path);
}

// Beside the program folder: what links point to. A file, a FIFO, a folder with files of the
// launcher's names, an NVRAM folder, and a name that must never come to exist.
class Outside {
  public:
    explicit Outside(const QString& base) : m_path(base + QStringLiteral("/outside"))
    {
        QDir().mkpath(m_path + QStringLiteral("/folder"));
        QDir().mkpath(m_path + QStringLiteral("/nvram"));
        WriteFile(file(), kOutsideText);
        WriteFile(m_path + QStringLiteral("/folder/Quorvantix.ini"), kOutsideIni);
        WriteFile(m_path + QStringLiteral("/folder/error.log"), "1\n2\n3\n4\n5\n6\n7\nfailed\n");
        WriteFile(m_path + QStringLiteral("/folder/game.zip"), "zip");
        if (mkfifo(QFile::encodeName(fifo()).constData(), 0600) != 0)
            fuzz::Fail("outside FIFO made", fifo());
        m_folderEntries = Entries(folder());
    }

    QString file() const { return m_path + QStringLiteral("/file.txt"); }
    QString fifo() const { return m_path + QStringLiteral("/fifo"); }
    QString folder() const { return m_path + QStringLiteral("/folder"); }
    QString nvram() const { return m_path + QStringLiteral("/nvram"); }
    QString missing() const { return m_path + QStringLiteral("/missing"); }

    // Refills the NVRAM folder a linked NVRAM points to, should a run have emptied it.
    void Refill() const
    {
        WriteFile(nvram() + QStringLiteral("/a.nv"), "nv");
        WriteFile(nvram() + QStringLiteral("/keep.txt"), "keep");
    }

    // Nothing outside changed through a link: the file's bytes, the FIFO, the folder's files
    // (new files there may come from a linked Config folder and are cleared), nothing created
    // where a dangling link points, the files of a linked NVRAM folder (left alone as a whole).
    void Check(const QString& detail) const
    {
        FUZZ_CHECK(!Exists(missing()), detail);
        FUZZ_CHECK(KindOf(file()) == Kind::File && ReadRegular(file()) == kOutsideText, detail);
        FUZZ_CHECK(KindOf(fifo()) == Kind::Other && Exists(fifo()), detail);
        FUZZ_CHECK(KindOf(nvram() + QStringLiteral("/keep.txt")) == Kind::File, detail);
        FUZZ_CHECK(KindOf(nvram() + QStringLiteral("/a.nv")) == Kind::File, detail);
        const QStringList now = Entries(folder());
        for (const QString& entry : m_folderEntries)
            FUZZ_CHECK(now.contains(entry), entry + QStringLiteral(" gone: ") + detail);
        FUZZ_CHECK(ReadRegular(folder() + QStringLiteral("/Quorvantix.ini")) == kOutsideIni, detail);
        for (const QString& entry : now)
            if (!m_folderEntries.contains(entry))
                QFile::remove(folder() + QLatin1Char('/') + entry);
    }

  private:
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString m_path;
    QStringList m_folderEntries;
};

// In memory where there is such a file system: every backup the reader writes is synced to disk,
// which on a disk took most of a run.
QString FixtureRoot()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

struct Fixture {
    QTemporaryDir base{FixtureRoot() + QStringLiteral("/qvx-fuzz-odd-XXXXXX")};
    Outside outside{base.path()};
    QString program = base.path() + QStringLiteral("/program");
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Every folder above name inside the program folder is a real folder (made when missing), so no
// record is ever made through a link.
bool MakeParents(const QString& program, const QString& name)
{
    QString path = program;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        if (!Exists(path) && !QDir().mkdir(path))
            return false;
        if (IsLink(path) || KindOf(path) != Kind::Folder)
            return false;
    }
    return true;
}

void MakeEntry(const Fixture& fixture, const QString& name, Type type, const QByteArray& content)
{
    const QString path = fixture.program + QLatin1Char('/') + name;
    if (Exists(path) || !MakeParents(fixture.program, name))
        return;
    const QByteArray native = QFile::encodeName(path);
    const Outside& outside = fixture.outside;
    const QString folderTarget = name == QLatin1String("NVRAM") ? outside.nvram() : outside.folder();
    switch (type) {
    case Regular:
    case Empty:
        WriteFile(path, type == Regular ? content : QByteArray());
        break;
    case Fifo:
        mkfifo(native.constData(), 0600);
        break;
    case Folder:
        QDir().mkdir(path);
        break;
    case LinkToFile:
        symlink(QFile::encodeName(outside.file()).constData(), native.constData());
        break;
    case LinkToFolder:
        symlink(QFile::encodeName(folderTarget).constData(), native.constData());
        break;
    case Dangling:
        symlink(QFile::encodeName(outside.missing()).constData(), native.constData());
        break;
    case LinkToFifo:
        symlink(QFile::encodeName(outside.fifo()).constData(), native.constData());
        break;
    case LinkToTop:
        symlink(".", native.constData());
        break;
    case TypeCount:
        break;
    }
}

// Records: a name byte, a type byte, and for a regular file a length byte and that many bytes.
QString MakeProgramFolder(const Fixture& fixture, const uint8_t* data, size_t size)
{
    QString layout;
    size_t at = 0;
    for (int records = 0; records < 12 && at + 2 <= size; ++records) {
        const QString name = QString::fromLatin1(kNames[data[at] % kNameCount]);
        const Type type = Type(data[at + 1] % TypeCount);
        at += 2;
        QByteArray content;
        if (type == Regular && at < size) {
            const size_t length = qMin<size_t>(data[at], size - at - 1);
            content = QByteArray(reinterpret_cast<const char*>(data + at + 1), qsizetype(length));
            at += 1 + length;
        }
        MakeEntry(fixture, name, type, content);
        layout += QStringLiteral("%1:%2 ").arg(name).arg(int(type));
    }
    return layout;
}

// What the configuration reading must give: the chosen regular file parsed, or, with none, the
// default inputs.
QString ExpectedConfig(const QString& program)
{
    AppState expected = fuzz::FreshState(program);
    const QString folder = Choose(program, QStringLiteral("Config"), Kind::Folder);
    const QString file = Choose(folder, QStringLiteral("Quorvantix.ini"), Kind::File);
    QString text;
    if (file.isEmpty())
        RestoreDefaultInputs(expected);
    else if (ReadTextFileLines(file, text))
        ParseConfigText(expected, text);
    return BuildConfigText(expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& fixture = TheFixture();
    const QString program = fixture.program;
    QDir(program).removeRecursively(); // removes links, never what they point to
    QDir().mkdir(program);
    fixture.outside.Refill();
    const QString layout = MakeProgramFolder(fixture, data, size);

    AppState state = fuzz::FreshState(program);
    state.RomPaths[0] = state.Path(QStringLiteral("roms"));
    CreateFolders(state);

    // Decided before anything reads: what each step must find.
    const QString expectedConfig = ExpectedConfig(program);
    const QString log = Choose(program, QStringLiteral("error.log"), Kind::File);
    QString expectedReport;
    const bool expectError = !log.isEmpty() && ParseErrorLog(ReadRegular(log), expectedReport);
    const QString roms = Choose(program, QStringLiteral("roms"), Kind::Folder);
    const bool expectRom = !Choose(roms, QStringLiteral("game.zip"), Kind::File).isEmpty();
    QStringList otherLogs;
    for (const char* name : {"error.log", "ERROR.LOG"})
        if (Exists(program + QLatin1Char('/') + QLatin1String(name)) &&
            program + QLatin1Char('/') + QLatin1String(name) != log)
            otherLogs << program + QLatin1Char('/') + QLatin1String(name);

    LoadConfigFile(state);
    FUZZ_CHECK(BuildConfigText(state) == expectedConfig, layout);
    fixture.outside.Check(QStringLiteral("after the configuration reading: ") + layout);

    const std::optional<QString> report = ReadErrorLog(state.ProgramFolder, state.Language);
    FUZZ_CHECK(report.has_value() == expectError, layout);
    FUZZ_CHECK(!report || *report == expectedReport, layout);
    FUZZ_CHECK(log.isEmpty() || !Exists(log), layout); // a regular log is deleted once read
    for (const QString& other : otherLogs)
        FUZZ_CHECK(Exists(other), other + QStringLiteral(" deleted: ") + layout); // anything else stays

    ClearNvramFiles(state);
    const QString nvram = Choose(program, QStringLiteral("NVRAM"), Kind::Folder);
    if (!nvram.isEmpty())
        FUZZ_CHECK(Choose(nvram, QStringLiteral("game.nv"), Kind::File).isEmpty() &&
                       Choose(nvram, QStringLiteral("other.nv"), Kind::File).isEmpty(),
                   layout);

    state.GameList = {GameEntry{QStringLiteral("Game"), QStringLiteral("game")}};
    ScanRomFolders(state);
    FUZZ_CHECK(state.GameList[0].Available == expectRom, layout);

    fixture.outside.Check(QStringLiteral("at the end: ") + layout);
    return 0;
}
