#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace qvx::bench {

struct BenchGame {
    QString RomName;
    QString Title;
};

// The benchmark's program folder and the folders and files around it.
struct BenchData {
    QString ProgramFolder;   // launcher folder: ROMs, Snaps, Icons, Config, the emulator
    QStringList RomFolders;  // the four ROM folders, slot 0 first
    QString SnapFolder;      // large snapshots
    QString SmallSnapFolder; // the same games' snapshots in the small size, beside the program folder
    QString IconFolder;
    QString ConfigFile;
    QStringList SnapshotFiles;      // the 254 large snapshots, in catalogue order
    QStringList SmallSnapshotFiles; // the 254 small ones
    QVector<BenchGame> Games;
};

struct BenchDataSize {
    int games = 254;
    int filesPerRomFolder = 20000;
    int otherPictures = 20000; // files of other names in each snapshot and icon folder
    QSize snapshot{1920, 1080};
    QSize smallSnapshot{640, 480};
};

// Lays out the data under root: copies the native benchmark emulator into the program folder with
// the catalogue it prints; folder names and file names use mixed letter case. false on a failure.
bool MakeBenchData(const QString& root, const QString& emulatorPath, const BenchDataSize& size,
                   BenchData& data, QString& error);

} // namespace qvx::bench
