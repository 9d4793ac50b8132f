/*
 * Answers named settings from two sources, the environment and an ini file. The constructor reads
 * the ini section once into a hash, while environment variables are looked up anew on each query.
 * The typed getters all go through value(), so precedence is decided there, and has() must test
 * the same two sources to agree with it. ExecutableFolder supplies the folder the constructor
 * needs, so it has to be called first.
 */
#include "StandinSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvx::standin {

namespace {

QString EnvName(const QString& name)
{
    // "extra_games" becomes QVX_STANDIN_EXTRA_GAMES. Ini keys are folded to lower case instead, so
    // callers may write a name in any case.
    return QStringLiteral("QVX_STANDIN_") + name.toUpper();
}

QHash<QString, QString> ReadIniSection(const QString& path, const QString& section)
{
    QHash<QString, QString> values;
    QFile file(path);
    // A file that cannot be opened gives an empty hash, and callers then get their fallbacks.
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool inSection = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes the CR that splitting at LF leaves behind in files with CR LF line
        // ends.
        line = line.trimmed();
        // Must come before the tests below: a byte order mark in front of "[" would keep the
        // section header from being recognised.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Any other header switches reading off again, and a second header of the same name
            // switches it back on, so repeated sections merge.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first "=" splits the line, so a value may contain more of them. A position of 0
        // means an empty key, and such lines are skipped like those without "=".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals <= 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // One pair of quotes is removed after trimming, which lets a value keep outer spaces. The
        // size test stops a lone quote from counting as both ends.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // A key given twice keeps its last value.
        values.insert(line.left(equals).trimmed().toLower(), value);
    }
    return values;
}

} // namespace

StandinSettings::StandinSettings(const QString& executableFolder)
    : m_ini(ReadIniSection(QDir(executableFolder).filePath(QStringLiteral("standin.ini")),
                           QStringLiteral("standin")))
{
}

bool StandinSettings::has(const QString& name) const
{
    return qEnvironmentVariableIsSet(EnvName(name).toLatin1().constData()) || m_ini.contains(name.toLower());
}

QString StandinSettings::value(const QString& name, const QString& fallback) const
{
    // Held in a local so that the pointer stays valid for both calls below.
    const QByteArray env = EnvName(name).toLatin1();
    // A variable that is set but empty returns an empty string here, not the fallback.
    if (qEnvironmentVariableIsSet(env.constData()))
        return qEnvironmentVariable(env.constData());
    return m_ini.value(name.toLower(), fallback);
}

bool StandinSettings::flag(const QString& name) const
{
    const QString text = value(name).trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes") ||
           text == QLatin1String("on");
}

qint64 StandinSettings::number(const QString& name, qint64 fallback) const
{
    bool ok = false;
    // A missing setting arrives as empty text, which fails to convert just like "12x" or a number
    // beyond 64 bits; all of them give the fallback.
    const qint64 result = value(name).trimmed().toLongLong(&ok);
    return ok ? result : fallback;
}

QString StandinSettings::version() const
{
    return value(QStringLiteral("version"), QStringLiteral("0.3a"));
}

QList<StandinGame> StandinSettings::games() const
{
    // Testing has() rather than the text lets an empty games value produce an empty list instead
    // of the built-in one.
    QList<StandinGame> list =
        has(QStringLiteral("games")) ? ParseGameList(value(QStringLiteral("games"))) : BuiltInGames();
    const qint64 extra = number(QStringLiteral("extra_games"), 0);
    for (qint64 i = 1; i <= extra; ++i) {
        // Five digits at least: 7 gives "game00007" and "Generated Game 00007", while 123456 keeps
        // all six. Zero or a negative extra_games adds nothing.
        const QString digits = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        list.append({QStringLiteral("game") + digits, QStringLiteral("Generated Game ") + digits});
    }
    return list;
}

QList<StandinGame> StandinSettings::BuiltInGames()
{
    // The demo's invented titles, in the emulator's own (unsorted) order.
    return {
        {QStringLiteral("starvane"), QStringLiteral("Star Vane")},
        {QStringLiteral("cobaltrun"), QStringLiteral("Cobalt Run")},
        {QStringLiteral("hexaquill"), QStringLiteral("Hexaquill Rally")},
        {QStringLiteral("mirelords"), QStringLiteral("Mire Lords")},
        {QStringLiteral("brasspilot"), QStringLiteral("Brass Pilot '97")},
        {QStringLiteral("neonkeel"), QStringLiteral("Neon Keel")},
        {QStringLiteral("glimmerfox"), QStringLiteral("Glimmerfox Racing")},
        {QStringLiteral("thunderloom"), QStringLiteral("Thunderloom")},
        {QStringLiteral("polarhaze"), QStringLiteral("Polar Haze Patrol")},
        {QStringLiteral("vexbricks"), QStringLiteral("Vexbricks Deluxe")},
        {QStringLiteral("orbitcafe"), QStringLiteral("Orbit Cafe Panic")},
        {QStringLiteral("zephyrcoil"), QStringLiteral("Zephyr Coil Zero")},
    };
}

QList<StandinGame> StandinSettings::ParseGameList(const QString& text)
{
    QList<StandinGame> list;
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        // "starvane|Star Vane; neon ;|x" yields starvane with its title and neon titled "neon";
        // the last item has no set name and is dropped. Only the first bar splits, so "a|b|c" has
        // the title "b|c".
        const qsizetype bar = item.indexOf(QLatin1Char('|'));
        const QString rom = (bar < 0 ? item : item.left(bar)).trimmed();
        const QString title = bar < 0 ? rom : item.mid(bar + 1).trimmed();
        if (!rom.isEmpty())
            list.append({rom, title});
    }
    return list;
}

QString ExecutableFolder(const char* argv0)
{
    // On Linux this link leads to the running binary however it was started. Where it does not
    // exist or cannot be resolved, argv0 is used, and a relative one is taken from the working
    // folder.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) {
        const QString target = self.canonicalFilePath();
        if (!target.isEmpty())
            return QFileInfo(target).absolutePath();
    }
    return QFileInfo(QString::fromLocal8Bit(argv0 ? argv0 : "")).absolutePath();
}

} // namespace qvx::standin
