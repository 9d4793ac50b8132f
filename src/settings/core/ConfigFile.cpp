#include "settings/core/ConfigFile.h"

#include "platform/core/FileLookup.h"
#include "platform/core/TextCodec.h"
#include "settings/core/SettingsOps.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qvx {

namespace {

const QString kNone = QStringLiteral("\"NONE\"");

const QString kCrLf = QStringLiteral("\r\n");
const QString kMarker = QStringLiteral("Quorvantix UI\u00AE");
const QString kGlobalHeader = QStringLiteral("[ Global ]");

QString JoinLines(const QByteArray& bytes)
{
    QString text;
    const QStringList lines = SplitLines(DecodeText(bytes));
    text.reserve(bytes.size() + lines.size() * 2);
    for (const QString& line : lines)
        text += line + kCrLf;
    return text;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// An empty value holds no items, as a split of nothing yields none.
QStringList SplitItems(const QString& value, QChar separator)
{
    if (value.isEmpty())
        return {};
    return value.split(separator);
}

// Every step below answers false at a failure, which ends the parse at that line.

bool ToByte(const QString& value, quint8& result)
{
    bool ok = false;
    const uint n = value.trimmed().toUInt(&ok, 10);
    if (!ok || n > 255)
        return false;
    result = static_cast<quint8>(n);
    return true;
}

bool StoreFolders(FolderSlots& folderSlots, const QString& value)
{
    const QStringList parts = SplitItems(value, QLatin1Char('*'));
    for (int k = 0; k < parts.size(); ++k) {
        if (k + 1 >= kFolderSlots)
            return false;
        folderSlots[k + 1] = parts[k];
    }
    return true;
}

bool StorePlayLog(AppState& state, const QString& value)
{
    const QStringList records = SplitItems(value, QLatin1Char('*'));
    for (int k = 0; k < records.size(); ++k) {
        if (k >= kPlayLogSlots)
            return false;
        const QStringList parts = records[k].split(QLatin1Char(','));
        if (parts.size() < 3)
            return false;
        state.PlayLog[k] = PlayLogEntry{parts[0], parts[1], parts[2]};
    }
    return true;
}

// The Language menu lists English, Portuguese, Spanish.
int LanguageMenuEntry(quint8 language)
{
    switch (language) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return -1;
    }
}

// p and q count from 1, as positions in the header text: the name lies between the first "[ " and
// the first " ]" after it, so text before the bracket never leaks into the name.
bool HeaderName(QStringView part, QString& name)
{
    const qsizetype p = part.indexOf(QStringLiteral("[ ")) + 1;
    const qsizetype q = part.indexOf(QStringLiteral(" ]"), p + 1) + 1;
    if (q == 0)
        return false;
    name = part.mid(p + 1, q - p - 2).trimmed().toString();
    return true;
}

QString SettingValue(QStringView line);

bool ApplyPart(AppState& state, QStringView part)
{
    if (part.trimmed().isEmpty())
        return true;
    if (!part.contains(QStringLiteral("[ "))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? part : part.left(eq)).trimmed().toString();
        const int index = state.Settings.IndexOfName(name);
        if (index >= 0)
            state.Settings.last().Entries[index].Value = SettingValue(part);
        return true;
    }
    QString name;
    if (!HeaderName(part, name))
        return false;
    if (part != kGlobalHeader && state.Settings.AppendSection(QString()) < 0)
        return false;
    state.Settings.last().Name = name;
    return true;
}

bool ApplyLine(AppState& state, QStringView line, const ConfigReaderHooks& hooks, ConfigParseOutcome& outcome)
{
    // Every launcher key holds a ";" and the marker a "®": lines without them, nearly all of a
    // large file, skip the searches for them.
    const bool maybeKey = line.contains(QLatin1Char(';'));
    const auto has = [&line, maybeKey](const char* key) {
        return maybeKey && line.contains(QLatin1String(key), Qt::CaseInsensitive);
    };
    if (has(";ROMpaths="))
        return StoreFolders(state.RomPaths, line.mid(10).toString());
    if (has(";SNAPpaths="))
        return StoreFolders(state.SnapPaths, line.mid(11).toString());
    if (has(";ICONpaths="))
        return StoreFolders(state.IconPaths, line.mid(11).toString());
    if (has(";GameTimeLog="))
        return StorePlayLog(state, line.mid(13).toString());
    if (line.contains(QChar(0x00AE)) && line.contains(kMarker, Qt::CaseInsensitive)) {
        outcome.markerFound = true;
        return true;
    }
    if (has(";InputMethod="))
        return ToByte(line.mid(13).toString(), state.Settings[1].InputMethod);
    if (has(";GameListPref=")) {
        quint8 pref = 0;
        if (!ToByte(line.mid(14).toString(), pref))
            return false;
        if (pref == 0 || pref == 1) {
            // 9 tells the option's click handler that the reader, not the user, selects it.
            state.GameListPref = 9;
            if (hooks.selectGameListOption)
                hooks.selectGameListOption(pref);
            state.GameListPref = pref;
        }
        return true;
    }
    if (has(";QFELanguage=")) {
        if (!ToByte(line.mid(13).toString(), state.Language))
            return false;
        if (hooks.checkLanguageEntry)
            hooks.checkLanguageEntry(LanguageMenuEntry(state.Language));
        return true;
    }
    const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
    return ApplyPart(state, semicolon < 0 ? line : line.left(semicolon));
}

qint64 g_failWriteAfter = -1;

// Unfinished writes leave no temporary file: QSaveFile removes it when not committed.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (g_failWriteAfter >= 0) {
        file.write(bytes.left(g_failWriteAfter));
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void AppendSetting(QString& text, const QString& name, const QString& value)
{
    // Appended piece by piece: no temporary text per line.
    text += name;
    text += QLatin1String(" = ");
    text += value;
    text += kCrLf;
}

void AppendDecoration(QString& text, const char* title)
{
    text += QStringLiteral(";****") + kCrLf + QStringLiteral(";*** ") + QLatin1String(title) + kCrLf +
            QStringLiteral(";****") + kCrLf;
}

QString JoinFolders(const FolderSlots& folderSlots)
{
    QStringList folders;
    for (int k = 1; k <= 3 && !folderSlots[k].isEmpty(); ++k)
        folders << folderSlots[k];
    return folders.join(QLatin1Char('*'));
}

} // namespace

void FailConfigWritesAfter(qint64 bytes)
{
    g_failWriteAfter = bytes;
}

QString ConfigFolderPath(const AppState& state)
{
    return FindFolderNoCase(state.Path(QStringLiteral("Config")));
}

QString ConfigFilePath(const AppState& state)
{
    const QString folder = ConfigFolderPath(state);
    if (folder.isEmpty())
        return state.Path(QStringLiteral("Config/Quorvantix.ini"));
    const QString path = folder + QStringLiteral("/Quorvantix.ini");
    const QString real = FindFileNoCase(path);
    return real.isEmpty() ? path : real;
}

QString ConfigBackupPath(const AppState& state)
{
    const QString folder = ConfigFolderPath(state);
    const QString path = (folder.isEmpty() ? state.Path(QStringLiteral("Config")) : folder) +
                         QStringLiteral("/Quorvantix.ini.bak");
    const QString real = FindFileNoCase(path);
    return real.isEmpty() ? path : real;
}

bool ReadTextFileLines(const QString& path, QString& text)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    text = JoinLines(bytes);
    return true;
}

QString ParseSettingValue(const QString& line)
{
    return SettingValue(line);
}

namespace {

QString SettingValue(QStringView line)
{
    // Exactly two "="-parts means exactly one "=".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.indexOf(QLatin1Char('='), eq + 1) >= 0)
        return {};
    return line.mid(eq + 1).trimmed().toString();
}

} // namespace

ConfigParseOutcome ParseConfigText(AppState& state, const QString& text, const ConfigReaderHooks& hooks)
{
    ConfigParseOutcome outcome;
    // Each part that a CR LF ends is a line; what follows the final line end is not. The lines
    // are looked at in place, without a copy of each.
    const QStringView all(text);
    for (qsizetype pos = 0, end = 0; (end = text.indexOf(kCrLf, pos)) >= 0; pos = end + 2) {
        if (!ApplyLine(state, all.mid(pos, end - pos), hooks, outcome)) {
            outcome.failed = true;
            break;
        }
    }
    return outcome;
}

void LoadConfigFile(AppState& state, const ConfigReaderHooks& hooks)
{
    QString path = ConfigFilePath(state);
    if (!FileExists(path)) {
        RestoreDefaultInputs(state);
        return;
    }
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return; // an unreadable file must not replace a good backup with nothing
    const ConfigParseOutcome outcome = ParseConfigText(state, JoinLines(bytes), hooks);
    // A file this launcher did not write, or could not read to its end, is kept before it is replaced.
    if (!outcome.markerFound || outcome.failed)
        WriteBytes(ConfigBackupPath(state), bytes);
}

QString BuildConfigText(const AppState& state)
{
    const SettingsTable& table = state.Settings;
    const SettingsSection& defaults = table[0];
    const SettingsSection& global = table[1];
    QString text;
    text.reserve(8192 + 512 * table.count());

    text += QStringLiteral(";****") + kCrLf;
    text += QStringLiteral(";*** Configuration file generated by Quorvantix UI\u00AE (v%1.%2 build %3)")
                .arg(QVX_VERSION_MAJOR)
                .arg(QVX_VERSION_MINOR)
                .arg(QVX_VERSION_REVISION) +
            kCrLf;
    text += QStringLiteral(";****") + kCrLf + kCrLf + kCrLf;

    text += kGlobalHeader + kCrLf + kCrLf;
    AppendDecoration(text, "User preferences");
    text += kCrLf;
    for (int i = 0; i < kGeneralCount; ++i) {
        const QString& value = global.Entries[i].Value;
        if (!value.isEmpty() && value != defaults.Entries[i].Value)
            AppendSetting(text, defaults.Entries[i].Name, value);
    }

    text += kCrLf + kCrLf;
    AppendDecoration(text, "General input configuration");
    text += kCrLf;
    for (int i = kFirstInput; i < kEntryCount; ++i) {
        const QString& value = global.Entries[i].Value;
        const QString& candidate =
            (!value.isEmpty() && value != defaults.Entries[i].Value) ? value : defaults.Entries[i].Value;
        // An input the user cleared is written as "NONE": left out, the emulator and the next
        // start would fall back to the default assignment and the clearing would be lost.
        const bool clearedByUser = candidate == value && defaults.Entries[i].Value != kNone;
        if (candidate != kNone || clearedByUser)
            AppendSetting(text, defaults.Entries[i].Name, candidate);
    }

    for (int s = 2; s < table.count(); ++s) {
        const SettingsSection& game = table[s];
        // A game named Global gets a blank after its bracket, so it is not read back as the global header.
        const QString tail = game.Name == QLatin1String("Global") ? QStringLiteral(" ] ") : QStringLiteral(" ]");
        text += kCrLf + kCrLf + QStringLiteral("[ ") + game.Name + tail + kCrLf + kCrLf;
        for (int i = 0; i < kCrosshairs; ++i)
            if (!game.Entries[i].Value.isEmpty())
                AppendSetting(text, defaults.Entries[i].Name, game.Entries[i].Value);
        // A game's own Vsync follows its other settings, so that it is not lost.
        if (!game.Entries[kVsync].Value.isEmpty())
            AppendSetting(text, defaults.Entries[kVsync].Name, game.Entries[kVsync].Value);
    }

    text += kCrLf + kCrLf;
    AppendDecoration(text, "QFE configuration");
    if (state.GameListPref == 1)
        text += QStringLiteral(";GameListPref=1") + kCrLf;
    if (state.Language != 0)
        text += QStringLiteral(";QFELanguage=%1").arg(state.Language) + kCrLf;
    if (!state.RomPaths[1].isEmpty())
        text += QStringLiteral(";ROMpaths=") + JoinFolders(state.RomPaths) + kCrLf;
    if (!state.SnapPaths[1].isEmpty())
        text += QStringLiteral(";SNAPpaths=") + JoinFolders(state.SnapPaths) + kCrLf;
    if (!state.IconPaths[1].isEmpty())
        text += QStringLiteral(";ICONpaths=") + JoinFolders(state.IconPaths) + kCrLf;
    if (!state.PlayLog[0].Game.isEmpty()) {
        QStringList records;
        for (const PlayLogEntry& entry : state.PlayLog) {
            if (entry.Game.isEmpty())
                break;
            records << entry.Game + QLatin1Char(',') + entry.Count + QLatin1Char(',') + entry.Seconds;
        }
        text += QStringLiteral(";GameTimeLog=") + records.join(QLatin1Char('*')) + kCrLf;
    }
    if (global.InputMethod != 0)
        text += QStringLiteral(";InputMethod=%1").arg(global.InputMethod) + kCrLf;

    text += kCrLf;
    return text;
}

bool WriteConfigFile(const AppState& state)
{
    // The folder is not created here: a missing Config folder is a failure the caller survives.
    if (ConfigFolderPath(state).isEmpty())
        return false;
    return WriteBytes(ConfigFilePath(state), BuildConfigText(state).toUtf8());
}

} // namespace qvx
