#pragma once

#include <QString>
#include <QStringList>

namespace qvx::bench {

struct BenchGame {
    QString RomName;
    QString Title;
};

// The benchmark's program folder and the folders and files around it.
struct BenchData {
    QString ProgramFolder;  // launcher folder: ROMs, Snaps, Icons, Config, the emulator
    QStringList RomFolders; // the four ROM folders, slot 0 first
    QString SnapFolder;
    QString IconFolder;
    QString ConfigFile;
    QStringList SnapshotFiles; // the 254 snapshots, in catalogue order
    QVector<BenchGame> Games;
};

struct BenchDataSize {
    int games = 254;
    int filesPerRomFolder = 20000;
    int snapshotWidth = 1920;
    int snapshotHeight = 1080;
};

// Lays out the data under root: copies the stand-in emulator into the program folder and steers
// it by its standin.ini; folder names and file names use mixed letter case. false on a failure.
bool MakeBenchData(const QString& root, const QString& standinPath, const BenchDataSize& size,
                   BenchData& data, QString& error);

} // namespace qvx::bench
