/*
 * Keeps one small key=value file per run, and removing that file is the claim to the run: whoever
 * removes it may record it. begin writes the file, touch rewrites it with a later Last, and finish
 * removes it. RecoverUnfinishedRuns goes through the files left behind, reads them with
 * ParseJournalText, the reverse of JournalText, and takes those of the same program folder whose
 * writer is gone.
 */
#include "launch/core/RunJournal.h"

#include "platform/core/ProcessInfo.h"
#include "settings/core/LibraryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace qvx {

namespace {

const QString kSuffix = QStringLiteral(".run");

QString SameFolderKey(const QString& folder)
{
    // Resolving links and dots lets two spellings of one folder compare equal. canonicalFilePath
    // is empty for a folder that does not exist, hence the cleaned absolute path instead.
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool WriteJournal(const QString& path, const JournalEntry& entry)
{
    // QSaveFile replaces the target only on commit, so a crash or a failed write leaves the
    // previous journal whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = JournalText(entry);
    if (file.write(text) != text.size())
        return false;
    return file.commit();
}

QString Stamp(const QDateTime& when)
{
    // UTC keeps the moment unambiguous when the time zone or daylight saving changes before the
    // journal is read.
    return when.toUTC().toString(Qt::ISODateWithMs);
}

// The launcher that wrote the journal still runs: same machine start and its process is there.
bool WriterRuns(const JournalEntry& entry)
{
    // Process numbers start afresh with each boot, so a differing boot id settles the matter. When
    // either id is empty, the process number decides alone.
    const QString boot = MachineBootId();
    if (!boot.isEmpty() && !entry.BootId.isEmpty() && boot != entry.BootId)
        return false;
    return ProcessIsRunning(entry.Pid);
}

} // namespace

QString JournalFolder()
{
    const QString app = QStringLiteral("Quorvantix UI");
    // Made only to learn where the settings file lies; no setting is read or written.
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, app, app);
    return QFileInfo(store.fileName()).absolutePath() + QStringLiteral("/journal");
}

QByteArray JournalText(const JournalEntry& entry)
{
    QByteArray text;
    const auto line = [&text](const char* key, const QString& value) {
        text += key;
        text += '=';
        text += value.toUtf8();
        text += '\n';
    };
    line("folder", entry.ProgramFolder);
    line("rom", entry.RomName);
    line("start", Stamp(entry.Start));
    line("last", Stamp(entry.Last));
    line("pid", QString::number(entry.Pid));
    line("boot", entry.BootId);
    return text;
}

bool ParseJournalText(const QByteArray& text, JournalEntry& entry)
{
    JournalEntry read;
    bool pidOk = false;
    for (const QByteArray& raw : text.split('\n')) {
        // Only the first equals sign separates, so "folder=/a=b" gives the key "folder" and the
        // value "/a=b".
        const qsizetype equals = raw.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = raw.left(equals);
        const QString value = QString::fromUtf8(raw.mid(equals + 1)).remove(QLatin1Char('\r'));
        if (key == "folder")
            read.ProgramFolder = value;
        else if (key == "rom")
            read.RomName = value;
        else if (key == "start")
            read.Start = QDateTime::fromString(value, Qt::ISODateWithMs);
        else if (key == "last")
            read.Last = QDateTime::fromString(value, Qt::ISODateWithMs);
        else if (key == "pid")
            read.Pid = value.toLongLong(&pidOk);
        else if (key == "boot")
            read.BootId = value;
    }
    // A missing boot id is accepted, as WriterRuns can do without it. On failure the caller's
    // entry stays untouched.
    if (read.ProgramFolder.isEmpty() || read.RomName.isEmpty() || !read.Start.isValid() ||
        !read.Last.isValid() || !pidOk)
        return false;
    entry = read;
    return true;
}

bool RunJournal::begin(const AppState& state, const QString& romName, const QDateTime& start)
{
    // Last equals start until the first touch, so a run cut short before then has zero length.
    m_entry = JournalEntry{
        SameFolderKey(state.ProgramFolder), romName, start, start, CurrentProcessId(), MachineBootId()};
    const QString folder = JournalFolder();
    m_path = QStringLiteral("%1/%2-%3%4")
                 .arg(folder)
                 .arg(m_entry.Pid)
                 .arg(QDateTime::currentMSecsSinceEpoch())
                 .arg(kSuffix);
    if (!QDir().mkpath(folder) || !WriteJournal(m_path, m_entry)) {
        // An empty path turns touch into a no-op and makes finish answer true, so a run without a
        // journal can still be recorded at its normal end.
        m_path.clear();
        return false;
    }
    return true;
}

void RunJournal::touch(const QDateTime& now)
{
    if (m_path.isEmpty())
        return;
    // Taken over by another start: writing it again would let the run be recorded twice.
    if (!QFileInfo::exists(m_path))
        return;
    m_entry.Last = now;
    // A failed renewal is tolerated: the older file stays, with an earlier Last.
    WriteJournal(m_path, m_entry);
}

bool RunJournal::finish()
{
    if (m_path.isEmpty())
        return true;
    // The path is cleared first, so a second finish, such as one from a destructor, answers true
    // and removes nothing.
    const QString path = std::exchange(m_path, QString());
    if (QFile::remove(path))
        return true;
    return QFileInfo::exists(path); // still there but not removable: the run is still ours alone
}

int RecoverUnfinishedRuns(AppState& state)
{
    const QString folder = JournalFolder();
    const QString ours = SameFolderKey(state.ProgramFolder);
    int recorded = 0;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        // Oversized or unreadable files are skipped and stay in the folder.
        if (info.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly))
            continue;
        JournalEntry entry;
        const bool complete = ParseJournalText(file.read(64 * 1024), entry);
        file.close();
        // Another program folder's run belongs in that folder's play log.
        if (!complete || entry.ProgramFolder != ours || WriterRuns(entry))
            continue;
        // Whoever removes the journal records the run; a second start finds nothing left.
        if (!QFile::remove(info.filePath()))
            continue;
        // If the clock was set back during the run, Last can precede Start; qMax then gives a zero
        // length instead of a negative one.
        if (RecordRun(state, entry.RomName, entry.Start, qMax(entry.Last, entry.Start)))
            ++recorded;
    }
    return recorded;
}

} // namespace qvx
