#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace qvx::standin {

// One game of the stand-in's catalogue.
struct StandinGame {
    QString RomName;
    QString Title;
};

// Steering of the stand-in: QVX_STANDIN_<NAME> in the environment wins over <name> in the
// [standin] section of standin.ini beside the executable. A variable that is set counts even
// when it is empty, so a test can switch an ini value off.
class StandinSettings {
  public:
    // Reads standin.ini from the given folder (a missing file is no error).
    explicit StandinSettings(const QString& executableFolder);

    bool has(const QString& name) const;
    QString value(const QString& name, const QString& fallback = QString()) const;
    bool flag(const QString& name) const;
    qint64 number(const QString& name, qint64 fallback) const;

    // VERSION, default 0.3a.
    QString version() const;
    // GAMES (or the built-in list) followed by the EXTRA_GAMES generated games.
    QList<StandinGame> games() const;

    static QList<StandinGame> BuiltInGames();
    static QList<StandinGame> ParseGameList(const QString& text);

  private:
    QHash<QString, QString> m_ini;
};

// Folder of the running executable, found without an application object.
QString ExecutableFolder(const char* argv0);

} // namespace qvx::standin
