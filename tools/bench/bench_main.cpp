// Measures the launcher's start-up, rescan, selection change and configuration file against the
// unavoidable work of each, measured in the same run, and prints one table.
#include "BenchCommon.h"
#include "BenchData.h"
#include "ChildRun.h"

#include "model/AppState.h"
#include "platform/core/TextCodec.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <dirent.h>
#include <functional>

#include "app/Form1.h"
#include "app/core/GameCatalogue.h"
#include <QListWidget>

using namespace qvx;
using namespace qvx::bench;

namespace {

struct Options {
    int runs = 7;
    int warmups = 1;
    int files = 20000;
    bool keep = false;
    int only = 0; // 0: every figure, else just this one (for profiling)
    QString binDir;
};

struct Row {
    QString name;
    double value = -1; // negative: not measured
    double floor = -1;
    QString unit = QStringLiteral("ms");
    double goal = 0;
    QString note;
};

double ElapsedMs(const std::function<void()>& work)
{
    const std::int64_t start = MonotonicNs();
    work();
    return (MonotonicNs() - start) / 1e6;
}

// The floor of every scan: each folder's listing read once, the names decoded into texts.
qsizetype ReadListings(const QStringList& folders)
{
    qsizetype count = 0;
    for (const QString& folder : folders) {
        QStringList names;
        names.reserve(32768);
        DIR* dir = opendir(QFile::encodeName(folder).constData());
        if (!dir)
            continue;
        while (dirent* entry = readdir(dir))
            names << QFile::decodeName(entry->d_name);
        closedir(dir);
        count += names.size();
    }
    return count;
}

void PrintTable(const QVector<Row>& rows)
{
    std::printf("\n%-44s %14s %14s %8s %8s\n", "figure (median)", "launcher", "floor", "ratio", "goal");
    std::printf("%s\n", QString(92, QLatin1Char('-')).toLatin1().constData());
    for (const Row& row : rows) {
        auto cell = [&](double v) {
            return v < 0 ? QStringLiteral("n/a")
                         : QStringLiteral("%1 %2").arg(v, 0, 'f', v < 10 ? 3 : 1).arg(row.unit);
        };
        const bool both = row.value >= 0 && row.floor > 0;
        const QString ratio = both ? QString::number(row.value / row.floor, 'f', 2) : QStringLiteral("n/a");
        const QString goal = row.goal > 0 ? QStringLiteral("<= %1").arg(row.goal, 0, 'f', 1) : QString();
        const QString verdict = !both || row.goal <= 0              ? QString()
                                : row.value / row.floor <= row.goal ? QStringLiteral("  met")
                                                                    : QStringLiteral("  MISSED");
        std::printf("%-44s %14s %14s %8s %8s%s\n", row.name.toUtf8().constData(),
                    cell(row.value).toUtf8().constData(), cell(row.floor).toUtf8().constData(),
                    ratio.toLatin1().constData(), goal.toLatin1().constData(),
                    verdict.toLatin1().constData());
        if (!row.note.isEmpty())
            std::printf("    %s\n", row.note.toUtf8().constData());
    }
    std::fflush(stdout);
}

// Figure 1: start-up against a bare program, one catalogue run and one read of the listings.
void MeasureStartup(const Options& options, const BenchData& data, QVector<Row>& rows)
{
    const QString bare = options.binDir + QStringLiteral("/qvx-bench-bare");
    const QString startup = options.binDir + QStringLiteral("/qvx-bench-startup");
    const QString emulator = data.ProgramFolder + QStringLiteral("/Quorvantix");
    QVector<double> launcherMs, bareMs, catalogueMs, listingMs, floorMs, launcherRss, bareRss;
    QString failure;
    for (int r = 0; r < options.warmups + options.runs; ++r) {
        const ChildRun b = RunChild(bare, {}, data.ProgramFolder);
        const ChildRun s = RunChild(startup, {data.ProgramFolder}, data.ProgramFolder);
        const ChildRun c = RunChild(emulator, {QStringLiteral("-print-games")}, data.ProgramFolder);
        const double l = ElapsedMs([&] { ReadListings(data.RomFolders); });
        if (b.exposedMs <= 0 || s.exposedMs <= 0 || !c.ok) {
            failure = QStringLiteral("a child run failed (bare %1, start-up %2, catalogue %3)")
                          .arg(b.exposedMs > 0)
                          .arg(s.exposedMs > 0)
                          .arg(c.ok);
            continue;
        }
        if (r < options.warmups)
            continue;
        launcherMs << s.exposedMs;
        bareMs << b.exposedMs;
        catalogueMs << c.endedMs;
        listingMs << l;
        floorMs << b.exposedMs + c.endedMs + l;
        launcherRss << s.maxRssKb / 1024.0;
        bareRss << b.maxRssKb / 1024.0;
    }
    Row time{QStringLiteral("1 start-up to main window shown"), -1, -1, QStringLiteral("ms"), 1.3, failure};
    Row memory{QStringLiteral("1 peak memory (max RSS)"), -1, -1, QStringLiteral("MB"), 1.3, {}};
    if (!launcherMs.isEmpty()) {
        time.value = Median(launcherMs);
        time.floor = Median(floorMs);
        time.note = QStringLiteral("floor = bare window %1 ms + catalogue run %2 ms + four listings %3 ms")
                        .arg(Median(bareMs), 0, 'f', 1)
                        .arg(Median(catalogueMs), 0, 'f', 1)
                        .arg(Median(listingMs), 0, 'f', 1);
        memory.value = Median(launcherRss);
        memory.floor = Median(bareRss);
        memory.note = QStringLiteral("floor = the bare program's max RSS");
    }
    rows << time << memory;
}

// Figure 4: the configuration file written and read against the same bytes through the same I/O.
void MeasureConfigFile(const Options& options, const BenchData& data, QVector<Row>& rows)
{
    auto freshState = [&](AppState& state) {
        state.ProgramFolder = data.ProgramFolder;
        state.Settings.Reset();
        LoadBuiltInDefaults(state);
    };
    const QString path = data.ConfigFile;
    QVector<double> readMs, readFloorMs, writeMs, writeFloorMs;
    qsizetype sink = 0;
    const int runs = options.warmups + options.runs * 3;
    for (int r = 0; r < runs; ++r) {
        AppState state;
        freshState(state);
        QString text;
        QByteArray bytes; // what the launcher writes, once it has read the file
        // Whichever of a pair runs first after other work pays about 0.2 ms more (the first write
        // after the reads, measured both ways), so the two take turns at going first.
        const bool launcherFirst = r % 2 == 0;
        double read = 0, readFloor = 0, write = 0, writeFloor = 0;
        const auto launcherRead = [&] {
            read = ElapsedMs([&] {
                ReadTextFileLines(path, text);
                ParseConfigText(state, text);
            });
        };
        const auto floorRead = [&] {
            readFloor = ElapsedMs([&] {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    sink += SplitLines(DecodeText(file.readAll())).size();
            });
        };
        const auto launcherWrite = [&] { write = ElapsedMs([&] { WriteConfigFile(state); }); };
        const auto floorWrite = [&] {
            writeFloor = ElapsedMs([&] {
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                    file.commit();
            });
        };
        if (launcherFirst) {
            launcherRead();
            floorRead();
        } else {
            floorRead();
            launcherRead();
        }
        bytes = BuildConfigText(state).toUtf8();
        if (launcherFirst) {
            launcherWrite();
            floorWrite();
        } else {
            floorWrite();
            launcherWrite();
        }
        if (r < options.warmups)
            continue;
        readMs << read;
        readFloorMs << readFloor;
        writeMs << write;
        writeFloorMs << writeFloor;
    }
    QFile file(path);
    const qint64 size = file.open(QIODevice::ReadOnly) ? file.size() : 0;
    rows << Row{QStringLiteral("4 WriteConfigFile (254 sections)"),
                Median(writeMs),
                Median(writeFloorMs),
                QStringLiteral("ms"),
                1.2,
                QStringLiteral("floor = the same %1 bytes through QSaveFile").arg(size)};
    rows << Row{QStringLiteral("4 configuration read + ParseConfigText"),
                Median(readMs),
                Median(readFloorMs),
                QStringLiteral("ms"),
                3.0,
                QStringLiteral("floor = the same bytes read, decoded, split into lines")};
    Q_UNUSED(sink);
}

// Figures 2 and 3 on the launcher's main window, loaded in this process from the same folder.
void MeasureMainWindow(const Options& options, const BenchData& data, QVector<Row>& rows)
{
    AppState state;
    state.ProgramFolder = data.ProgramFolder;
    Form1 window(state);
    window.Form_Load();
    if (window.hasEnded()) {
        rows << Row{QStringLiteral("2/3 main window"),           -1, -1, QStringLiteral("ms"), 0,
                    QStringLiteral("start-up ended the program")};
        return;
    }
    window.show();
    QCoreApplication::processEvents();

    QVector<double> scanMs, listingMs;
    for (int r = 0; r < options.warmups + options.runs * 2; ++r) {
        const double scan = ElapsedMs([&] {
            ScanRomFolders(state);
            window.FillGameList();
        });
        const double listing = ElapsedMs([&] { ReadListings(data.RomFolders); });
        if (r < options.warmups)
            continue;
        scanMs << scan;
        listingMs << listing;
    }
    rows << Row{QStringLiteral("2 rescan (ScanRomFolders + FillGameList)"),
                Median(scanMs),
                Median(listingMs),
                QStringLiteral("ms"),
                1.5,
                QStringLiteral("floor = the four folder listings read once")};

    auto* list = window.findChild<QListWidget*>(QStringLiteral("lstGames"));
    auto* image = window.findChild<QWidget*>(QStringLiteral("imgGames"));
    if (!list || !image || list->count() == 0) {
        rows << Row{QStringLiteral("3 selection change (lstGames_Click)"), -1, -1, QStringLiteral("ms"), 1.3,
                    QStringLiteral("lstGames or imgGames not found")};
        return;
    }
    const QSize shown = image->size();
    QVector<double> clickMs, decodeMs;
    qsizetype sink = 0;
    for (int r = 0; r < options.warmups + 2; ++r) {
        for (int row = 0; row < list->count(); ++row) {
            const double click = ElapsedMs([&] { list->setCurrentRow(row); });
            const QString snap = data.SnapshotFiles[row % data.SnapshotFiles.size()];
            const double decode = ElapsedMs([&] {
                QImageReader reader(snap);
                reader.setScaledSize(shown);
                sink += reader.read().width();
            });
            if (r < options.warmups)
                continue;
            clickMs << click;
            decodeMs << decode;
        }
    }
    rows << Row{QStringLiteral("3 selection change (lstGames_Click)"),
                Median(clickMs),
                Median(decodeMs),
                QStringLiteral("ms"),
                1.3,
                QStringLiteral("floor = one 1920x1080 JPEG decoded at %1x%2 (imgGames), over all %3 entries")
                    .arg(shown.width())
                    .arg(shown.height())
                    .arg(list->count())};
    Q_UNUSED(sink);
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            options.runs = qMax(1, QByteArray(argv[++i]).toInt());
        else if (arg == "--files" && i + 1 < argc)
            options.files = qMax(300, QByteArray(argv[++i]).toInt());
        else if (arg == "--figure" && i + 1 < argc)
            options.only = QByteArray(argv[++i]).toInt();
        else if (arg == "--keep")
            options.keep = true;
        else {
            std::fprintf(stderr, "usage: qvx-bench [--runs N] [--files N] [--figure 1-4] [--keep]\n");
            return 2;
        }
    }
    // Both start-up programs and this one draw on the same platform; per-user files go to the
    // temporary folder.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/qvx-bench-XXXXXX"));
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    temp.setAutoRemove(!options.keep);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        const QString dir = temp.path() + QStringLiteral("/home/") + QLatin1String(name);
        QDir().mkpath(dir);
        qputenv(name, QFile::encodeName(dir));
    }
    const QString runtime = temp.path() + QStringLiteral("/home/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    QApplication app(argc, argv);
    options.binDir = QCoreApplication::applicationDirPath();

    std::printf("Quorvantix UI benchmark: platform %s, %d runs after %d warm-up, data in %s\n",
                qgetenv("QT_QPA_PLATFORM").constData(), options.runs, options.warmups,
                temp.path().toLocal8Bit().constData());
    std::fflush(stdout);
    BenchData data;
    BenchDataSize size;
    size.filesPerRomFolder = options.files;
    QString error;
    const double madeMs = ElapsedMs([&] {
        if (!MakeBenchData(temp.path(), QStringLiteral(QVX_BENCH_STANDIN), size, data, error))
            return;
    });
    if (!error.isEmpty()) {
        std::fprintf(stderr, "making the data failed: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("data: %lld games, 4 ROM folders of %d files, %lld snapshots %dx%d, made in %.1f s\n",
                static_cast<long long>(data.Games.size()), size.filesPerRomFolder,
                static_cast<long long>(data.SnapshotFiles.size()), size.snapshotWidth, size.snapshotHeight,
                madeMs / 1000);
    std::fflush(stdout);

    QVector<Row> rows;
    auto wanted = [&](int figure) { return options.only == 0 || options.only == figure; };
    if (wanted(1))
        MeasureStartup(options, data, rows);
    if (wanted(2) || wanted(3))
        MeasureMainWindow(options, data, rows);
    if (wanted(4))
        MeasureConfigFile(options, data, rows);
    PrintTable(rows);
    return 0;
}
