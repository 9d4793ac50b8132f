#pragma once

#include "model/AppState.h"

#include <QDateTime>
#include <QString>

namespace qvx {

// One game run as its journal holds it.
struct JournalEntry {
    QString ProgramFolder;
    QString RomName;
    QDateTime Start;
    QDateTime Last; // the last moment the run was known to go on
    qint64 Pid = 0;
    QString BootId;
};

// The journal of the game run in progress: a small file in the per-user location, written when the
// run starts and renewed while it goes on, so that a run cut short by a crash, a kill or a power
// loss can still be recorded at the next start.
class RunJournal {
  public:
    // How often a running game renews its journal.
    static constexpr int kTouchIntervalMs = 60 * 1000;

    // Writes the journal of a run of romName that started at start; false when it cannot be written.
    bool begin(const AppState& state, const QString& romName, const QDateTime& start);
    // Records now as the last moment the run is known to go on.
    void touch(const QDateTime& now);
    // Ends the journal. False when another start took the run over (it recorded the run), so this
    // one must not record it again.
    bool finish();

    QString path() const { return m_path; }

  private:
    QString m_path;
    JournalEntry m_entry;
};

// Folder of the journals, beside the per-user settings store.
QString JournalFolder();

QByteArray JournalText(const JournalEntry& entry);
// false when text is no complete journal.
bool ParseJournalText(const QByteArray& text, JournalEntry& entry);

// Records every unfinished run of this program folder whose launcher no longer runs: each journal is
// taken (removed) first, so no run is recorded twice, then recorded from its start to its last known
// moment by the usual 20-second rule. Answers how many runs were recorded.
int RecoverUnfinishedRuns(AppState& state);

} // namespace qvx
