// Measures the launcher's start-up, rescan, selection change and configuration file against the
// fastest honest way to do the same work, measured in the same run, turn about, and prints one
// table. docs/performance.md says why each floor is that.
#include "BenchCommon.h"
#include "BenchData.h"
#include "ChildRun.h"
#include "FirstFrame.h"

#include "app/MainWindow.h"
#include "app/core/GameCatalogue.h"
#include "model/AppState.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace qvx;
using namespace qvx::bench;

namespace {

struct Options {
    int runs = 7;
    int warmups = 1;
    int files = 20000;
    bool keep = false;
    int only = 0;    // 0: every figure, else just this one (for profiling)
    QString display; // X server for start-up; empty: offscreen
    QString binDir;
    QString profileRescan; // a program folder laid out by --keep: count the rescan's instructions
    bool profileLauncher = true;
    int profileTimes = 0;
    QString profileSelect; // the same for the selection change: a kept program folder
    QString profileSnaps;  // and the snapshot folder shown
    QString against;       // another build's start-up program, run in the floor's place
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

// The floor of every folder read: all folders side by side, plain readdir, names kept.
std::size_t ReadListings(const std::vector<std::string>& folders)
{
    return PlainListings(folders).count();
}

void PrintTable(const QVector<Row>& rows)
{
    std::printf("\n%-50s %13s %13s %7s %8s\n", "figure (median)", "launcher", "floor", "ratio", "goal");
    std::printf("%s\n", QString(98, QLatin1Char('-')).toLatin1().constData());
    for (const Row& row : rows) {
        auto cell = [&](double v) {
            return v < 0 ? QStringLiteral("n/a")
                         : QStringLiteral("%1 %2").arg(v, 0, 'f', v < 10 ? 3 : 1).arg(row.unit);
        };
        const bool both = row.value >= 0 && row.floor > 0;
        const QString ratio = both ? QString::number(row.value / row.floor, 'f', 2) : QStringLiteral("n/a");
        const QString goal = row.goal > 0 ? QStringLiteral("<= %1").arg(row.goal, 0, 'f', 2) : QString();
        const QString verdict = !both || row.goal <= 0              ? QString()
                                : row.value / row.floor <= row.goal ? QStringLiteral("  met")
                                                                    : QStringLiteral("  MISSED");
        std::printf("%-50s %13s %13s %7s %8s%s\n", row.name.toUtf8().constData(),
                    cell(row.value).toUtf8().constData(), cell(row.floor).toUtf8().constData(),
                    ratio.toLatin1().constData(), goal.toLatin1().constData(),
                    verdict.toLatin1().constData());
        if (!row.note.isEmpty())
            std::printf("    %s\n", row.note.toUtf8().constData());
    }
    std::fflush(stdout);
}

// One start-up program's first frame and high-water mark, on the X server or offscreen.
struct StartRun {
    bool ok = false;
    double ms = 0;
    double mb = 0;
};

StartRun RunStart(FirstFrameWatcher* watcher, const QString& program, const QStringList& arguments,
                  const QString& cwd)
{
    if (watcher) {
        const FrameRun r = watcher->run(program, arguments, cwd);
        return {r.ok, r.frameMs, r.maxRssKb / 1024.0};
    }
    const ChildRun r = RunChild(program, arguments, cwd);
    return {r.exposedMs > 0, r.exposedMs, r.maxRssKb / 1024.0};
}

// Figure 1: start-up to the first frame against a program that shows the same window with its
// menus once the catalogue run and the folder reads, all started at once, are done; peak memory
// against the bare window with its menus.
void MeasureStartup(const Options& options, const BenchData& data, QVector<Row>& rows)
{
    std::unique_ptr<FirstFrameWatcher> watcher;
    QString where = QStringLiteral("offscreen, to the first expose");
    if (!options.display.isEmpty()) {
        watcher = std::make_unique<FirstFrameWatcher>(options.display);
        if (!watcher->isOpen()) {
            std::fprintf(stderr, "%s; start-up measured offscreen\n",
                         watcher->error().toLocal8Bit().constData());
            watcher.reset();
        } else {
            where = QStringLiteral("first frame drawn on X server %1").arg(options.display);
        }
    }
    const QString bare = options.binDir + QStringLiteral("/qvx-bench-bare");
    const QString startup = options.binDir + QStringLiteral("/qvx-bench-startup");
    // Each program is started in every order, so that none always follows the same one (the end
    // of the one before, a killed process and its window, costs whoever comes next).
    static const int kOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    const QStringList folders = data.RomFolders + QStringList{data.SnapFolder, data.IconFolder};
    QVector<double> launcherMs, floorMs, launcherMb, bareMb, floorMb;
    QString failure;
    for (int r = 0; r < options.warmups + options.runs; ++r) {
        StartRun runs[3];
        for (int k = 0; k < 3; ++k) {
            const int which = kOrders[r % 6][k];
            if (which == 0)
                runs[0] = RunStart(watcher.get(), startup, {data.ProgramFolder}, data.ProgramFolder);
            else if (which == 1 && !options.against.isEmpty())
                runs[1] = RunStart(watcher.get(), options.against, {data.ProgramFolder}, data.ProgramFolder);
            else if (which == 1)
                runs[1] = RunStart(watcher.get(), bare, QStringList{data.ProgramFolder} + folders,
                                   data.ProgramFolder);
            else
                runs[2] = RunStart(watcher.get(), bare, {}, data.ProgramFolder);
        }
        if (!runs[0].ok || !runs[1].ok || !runs[2].ok) {
            failure = QStringLiteral("a run failed (launcher %1, floor %2, bare %3)")
                          .arg(runs[0].ok)
                          .arg(runs[1].ok)
                          .arg(runs[2].ok);
            continue;
        }
        if (r < options.warmups)
            continue;
        launcherMs << runs[0].ms;
        floorMs << runs[1].ms;
        launcherMb << runs[0].mb;
        floorMb << runs[1].mb;
        bareMb << runs[2].mb;
    }
    const int files = int(data.RomFolders.size()) * options.files;
    Row time{QStringLiteral("1 start-up to first frame, %1 ROM files").arg(files),
             -1,
             -1,
             QStringLiteral("ms"),
             options.files > 20000 ? 1.15 : 1.10,
             failure};
    // The goal against the bare window holds at the standard size; with more files, against the
    // start-up floor (the next row), which keeps the names as long as a scan must.
    Row memory{QStringLiteral("1 peak memory, %1 ROM files").arg(files),
               -1,
               -1,
               QStringLiteral("MB"),
               options.files > 20000 ? 0 : 1.15,
               {}};
    Row memoryFloor{QStringLiteral("1 peak memory vs the floor of start-up"),
                    -1,
                    -1,
                    QStringLiteral("MB"),
                    options.files > 20000 ? 1.15 : 0,
                    {}};
    if (!launcherMs.isEmpty()) {
        time.value = Median(launcherMs);
        time.floor = Median(floorMs);
        memory.value = Median(launcherMb);
        memory.floor = Median(bareMb);
        memoryFloor.value = memory.value;
        memoryFloor.floor = Median(floorMb);
    }
    if (!options.against.isEmpty()) {
        // Two builds side by side: the difference of each round, where both met the same machine.
        QVector<double> differences;
        for (int i = 0; i < launcherMs.size(); ++i)
            differences << launcherMs[i] - floorMs[i];
        time.name = QStringLiteral("1 start-up, this build against the other");
        time.goal = 0;
        if (!differences.isEmpty())
            time.note = QStringLiteral("%1; other = %2; median of the rounds' differences %3 ms")
                            .arg(where, options.against)
                            .arg(Median(differences), 0, 'f', 2);
        memoryFloor.name = QStringLiteral("1 peak memory, this build against the other");
        memoryFloor.goal = 0;
    } else if (!launcherMs.isEmpty()) {
        time.note =
            QStringLiteral("%1; floor = window with menus + catalogue run + %2 folders read side by side")
                .arg(where)
                .arg(folders.size());
        memory.note = QStringLiteral("floor = the bare window with its menus (VmHWM)");
        memoryFloor.note =
            QStringLiteral("floor = the start-up floor's VmHWM (its listings kept until the scan)");
    }
    rows << time << memory << memoryFloor;
}

// The two reads of figure 4 by themselves, for counting their instructions with
// valgrind --tool=callgrind --toggle-collect='*LauncherRead*' (or '*FloorRead*').
[[gnu::noinline]] void LauncherRead(const QString& path, AppState& state)
{
    QString text;
    ReadTextFileLines(path, text);
    ParseConfigText(state, text);
}

[[gnu::noinline]] qsizetype FloorRead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(file.readAll());
    return decoded.split(QStringLiteral("\r\n")).size() + utf8.hasError();
}

int ProfileReads(const QString& path, int times)
{
    qsizetype sink = 0;
    for (int i = 0; i < times; ++i) {
        AppState state;
        state.Settings.Reset();
        LoadBuiltInDefaults(state);
        LauncherRead(path, state);
        sink += FloorRead(path);
    }
    std::printf("%d reads of %s each way (%lld lines)\n", times, path.toLocal8Bit().constData(),
                static_cast<long long>(sink));
    return 0;
}

// The configuration text built from a table read from path, times over, for counting its
// instructions: valgrind --tool=callgrind --toggle-collect='*LauncherBuild*'.
[[gnu::noinline]] qsizetype LauncherBuild(const AppState& state)
{
    return BuildConfigBytes(state).size();
}

int ProfileWrites(const QString& path, int times)
{
    AppState state;
    state.Settings.Reset();
    LoadBuiltInDefaults(state);
    LauncherRead(path, state);
    qsizetype sink = 0;
    for (int i = 0; i < times; ++i)
        sink += LauncherBuild(state);
    std::printf("%d texts built from %s (%lld bytes)\n", times, path.toLocal8Bit().constData(),
                static_cast<long long>(sink));
    return 0;
}

// The rescan of figure 2 and its floor by themselves, for counting their instructions: one way per
// process, so that the reading threads of the other do not count. With
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*LauncherRescan*' (or
// '*FloorRescan*') --toggle-collect='*_M_run*', a run of 0 times gives what start-up adds.
[[gnu::noinline]] void LauncherRescan(AppState& state, MainWindow& window)
{
    ScanRomFolders(state);
    window.FillGameList();
}

[[gnu::noinline]] std::size_t FloorRescan(const std::vector<std::string>& folders)
{
    return ReadListings(folders);
}

// Runs the load handler; false (and a line) when start-up ended the program.
bool Loaded(MainWindow& window)
{
    window.Form_Load();
    if (window.hasEnded())
        std::fprintf(stderr, "start-up ended the program\n");
    return !window.hasEnded();
}

int ProfileRescans(const QString& programFolder, bool launcher, int times)
{
    AppState state;
    state.ProgramFolder = programFolder;
    MainWindow window(state);
    if (!Loaded(window))
        return 1;
    // The floor reads the folders the launcher reads, under their real names.
    QStringList folders;
    for (const QString& folder : SlotFolders(state.Folders(state.RomPaths), kRomSuffix))
        folders << FindFolderNoCase(folder);
    const std::vector<std::string> romFolders = LocalPaths(folders);
    std::size_t sink = 0;
    for (int i = 0; i < times; ++i) {
        if (launcher)
            LauncherRescan(state, window);
        else
            sink += FloorRescan(romFolders);
    }
    std::printf("%d %s rescans of %lld folders (%lld names, %d entries listed)\n", times,
                launcher ? "launcher" : "floor", static_cast<long long>(romFolders.size()),
                static_cast<long long>(sink), window.lstGames->count());
    return 0;
}

// The selection change of figure 3 and its floor by themselves, for counting their instructions with
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*LauncherSelect*' (or
// '*FloorSelect*'): every entry selected (or its snapshot decoded) in turn, times over.
[[gnu::noinline]] void LauncherSelect(QListWidget& list, int row)
{
    list.setCurrentRow(row);
}

[[gnu::noinline]] int FloorSelect(const QString& snapshot, const QSize& shown)
{
    QImageReader reader(snapshot);
    reader.setScaledSize(shown);
    return reader.read().width();
}

int ProfileSelections(const QString& programFolder, const QString& snapFolder, bool launcher, int times)
{
    AppState state;
    state.ProgramFolder = programFolder;
    MainWindow window(state);
    if (!Loaded(window))
        return 1;
    window.show();
    QCoreApplication::processEvents();
    state.SnapPaths[0] = snapFolder;
    QListWidget& list = *window.lstGames;
    const QSize shown = window.imgGames->size();
    FolderListingCache snaps(kSnapshotSuffix);
    QStringList snapshots;
    for (int row = 0; row < list.count(); ++row) {
        const int game = list.item(row)->data(Qt::UserRole).toInt();
        snapshots << FindGameFile(state.Folders(state.SnapPaths), state.GameList[game].RomName,
                                  kSnapshotSuffix, snaps);
    }
    qsizetype sink = 0;
    for (int i = 0; i < times; ++i)
        for (int row = 0; row < list.count(); ++row) {
            if (launcher)
                LauncherSelect(list, row);
            else
                sink += FloorSelect(snapshots[row], shown);
        }
    std::printf("%d %s passes over %d entries (%lld)\n", times, launcher ? "launcher" : "floor",
                int(list.count()), static_cast<long long>(sink));
    return 0;
}

// Figure 4: the configuration file written and read against the same bytes through plain Qt calls.
void MeasureConfigFile(const Options& options, const BenchData& data, QVector<Row>& rows)
{
    const QString path = data.ConfigFile;
    QVector<double> readMs, readFloorMs, writeMs, writeFloorMs;
    qsizetype sink = 0;
    // A write takes about a millisecond, most of it an fsync that varies by more than the gap
    // looked for: many samples, cheap at this size, keep the medians still.
    const int runs = options.warmups + options.runs * 20;
    for (int r = 0; r < runs; ++r) {
        AppState state;
        state.ProgramFolder = data.ProgramFolder;
        state.Settings.Reset();
        LoadBuiltInDefaults(state);
        QByteArray bytes; // what the launcher writes, once it has read the file
        // Whichever of a pair runs first after other work pays more, so the two take turns.
        const bool launcherFirst = r % 2 == 0;
        double read = 0, readFloor = 0, write = 0, writeFloor = 0;
        const auto launcherRead = [&] { read = ElapsedMs([&] { LauncherRead(path, state); }); };
        const auto floorRead = [&] { readFloor = ElapsedMs([&] { sink += FloorRead(path); }); };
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
                1.10,
                QStringLiteral("floor = the same %1 bytes through QSaveFile").arg(size)};
    rows << Row{QStringLiteral("4 configuration read (read + ParseConfigText)"),
                Median(readMs),
                Median(readFloorMs),
                QStringLiteral("ms"),
                1.30,
                QStringLiteral("floor = QFile::readAll, QStringDecoder (UTF-8), QString::split at CR LF")};
    Q_UNUSED(sink);
}

// One figure-3 row: every entry of the list selected in turn against a scaled decode of its snapshot.
Row MeasureSelection(const Options& options, MainWindow& window, AppState& state, const QString& snapFolder,
                     const QStringList& snapshots, const QString& label)
{
    state.SnapPaths[0] = snapFolder;
    auto* list = window.lstGames;
    const QSize shown = window.imgGames->size();
    QVector<double> clickMs, decodeMs;
    qsizetype sink = 0;
    for (int r = 0; r < options.warmups + 2; ++r) {
        for (int row = 0; row < list->count(); ++row) {
            const int game = list->item(row)->data(Qt::UserRole).toInt();
            const bool launcherFirst = row % 2 == 0;
            double click = 0, decode = 0;
            const auto select = [&] { click = ElapsedMs([&] { list->setCurrentRow(row); }); };
            const auto floor = [&] {
                decode = ElapsedMs([&] {
                    QImageReader reader(snapshots[game]);
                    reader.setScaledSize(shown);
                    sink += reader.read().width();
                });
            };
            if (launcherFirst) {
                select();
                floor();
            } else {
                floor();
                select();
            }
            if (r < options.warmups)
                continue;
            clickMs << click;
            decodeMs << decode;
        }
    }
    Q_UNUSED(sink);
    return Row{QStringLiteral("3 selection change, %1 snapshots").arg(label),
               Median(clickMs),
               Median(decodeMs),
               QStringLiteral("ms"),
               1.10,
               QStringLiteral("floor = the entry's snapshot decoded at %1x%2 (QImageReader::setScaledSize), "
                              "over all %3 entries; %4 other files in the snapshot and icon folders")
                   .arg(shown.width())
                   .arg(shown.height())
                   .arg(list->count())
                   .arg(20000)};
}

// Figures 2 and 3 on the launcher's main window, loaded in this process from the same folder.
void MeasureMainWindow(const Options& options, const BenchData& data, QVector<Row>& rows)
{
    AppState state;
    state.ProgramFolder = data.ProgramFolder;
    MainWindow window(state);
    window.Form_Load();
    if (window.hasEnded()) {
        rows << Row{QStringLiteral("2/3 main window"),           -1, -1, QStringLiteral("ms"), 0,
                    QStringLiteral("start-up ended the program")};
        return;
    }
    window.show();
    QCoreApplication::processEvents();

    const std::vector<std::string> romFolders = LocalPaths(data.RomFolders);
    QVector<double> scanMs, listingMs;
    for (int r = 0; r < options.warmups + options.runs * 2; ++r) {
        const bool launcherFirst = r % 2 == 0;
        double scan = 0, listing = 0;
        const auto launcher = [&] {
            scan = ElapsedMs([&] {
                ScanRomFolders(state);
                window.FillGameList();
            });
        };
        const auto floor = [&] { listing = ElapsedMs([&] { ReadListings(romFolders); }); };
        if (launcherFirst) {
            launcher();
            floor();
        } else {
            floor();
            launcher();
        }
        if (r < options.warmups)
            continue;
        scanMs << scan;
        listingMs << listing;
    }
    rows << Row{QStringLiteral("2 rescan (ScanRomFolders + FillGameList)"),
                Median(scanMs),
                Median(listingMs),
                QStringLiteral("ms"),
                1.10,
                QStringLiteral("floor = the %1 ROM folders read side by side (readdir, names kept)")
                    .arg(data.RomFolders.size())};

    if (window.lstGames->count() == 0) {
        rows << Row{QStringLiteral("3 selection change"), -1, -1, QStringLiteral("ms"), 1.10,
                    QStringLiteral("no entry listed")};
        return;
    }
    rows << MeasureSelection(options, window, state, data.SmallSnapFolder, data.SmallSnapshotFiles,
                             QStringLiteral("640x480"));
    rows << MeasureSelection(options, window, state, data.SnapFolder, data.SnapshotFiles,
                             QStringLiteral("1920x1080"));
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
        else if (arg == "--display" && i + 1 < argc)
            options.display = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--profile-read" && i + 1 < argc)
            return ProfileReads(QString::fromLocal8Bit(argv[++i]), 20);
        else if (arg == "--profile-write" && i + 1 < argc)
            return ProfileWrites(QString::fromLocal8Bit(argv[++i]), 20);
        else if (arg == "--profile-rescan" && i + 3 < argc) {
            options.profileRescan = QString::fromLocal8Bit(argv[++i]);
            options.profileLauncher = QByteArray(argv[++i]) == "launcher";
            options.profileTimes = qMax(0, QByteArray(argv[++i]).toInt());
        } else if (arg == "--profile-select" && i + 4 < argc) {
            options.profileSelect = QString::fromLocal8Bit(argv[++i]);
            options.profileSnaps = QString::fromLocal8Bit(argv[++i]);
            options.profileLauncher = QByteArray(argv[++i]) == "launcher";
            options.profileTimes = qMax(0, QByteArray(argv[++i]).toInt());
        } else if (arg == "--against" && i + 1 < argc) {
            options.against = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
            options.only = 1;
        } else if (arg == "--keep")
            options.keep = true;
        else {
            std::fprintf(stderr, "usage: qvx-bench [--runs N] [--files N] [--figure 1-4] [--display :N] "
                                 "[--keep] [--against OTHER_BUILD/qvx-bench-startup] | --profile-read FILE | "
                                 "--profile-write FILE | --profile-rescan "
                                 "PROGRAM_FOLDER launcher|floor TIMES | "
                                 "--profile-select PROGRAM_FOLDER SNAPSHOT_FOLDER launcher|floor TIMES\n");
            return 2;
        }
    }
    // The in-process figures draw offscreen; per-user files go to the temporary folder.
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
    if (!options.profileRescan.isEmpty())
        return ProfileRescans(options.profileRescan, options.profileLauncher, options.profileTimes);
    if (!options.profileSelect.isEmpty())
        return ProfileSelections(options.profileSelect, options.profileSnaps, options.profileLauncher,
                                 options.profileTimes);

    std::printf("Quorvantix UI benchmark: %d runs after %d warm-up, data in %s\n", options.runs,
                options.warmups, temp.path().toLocal8Bit().constData());
    std::fflush(stdout);
    BenchData data;
    BenchDataSize size;
    size.filesPerRomFolder = options.files;
    QString error;
    const double madeMs =
        ElapsedMs([&] { MakeBenchData(temp.path(), QStringLiteral(QVX_BENCH_EMULATOR), size, data, error); });
    if (!error.isEmpty()) {
        std::fprintf(stderr, "making the data failed: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("data: %lld games, %lld ROM folders of %d files, snapshots %dx%d and %dx%d, %d other files "
                "in each picture folder, made in %.1f s\n",
                static_cast<long long>(data.Games.size()), static_cast<long long>(data.RomFolders.size()),
                size.filesPerRomFolder, size.snapshot.width(), size.snapshot.height(),
                size.smallSnapshot.width(), size.smallSnapshot.height(), size.otherPictures, madeMs / 1000);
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
