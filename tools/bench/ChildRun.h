#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qvx::bench {

struct ChildRun {
    bool ok = false;
    double exposedMs = 0; // start to the child's "exposed_ns" line, when it printed one
    double endedMs = 0;   // start to the end of its output and its exit
    long maxRssKb = 0;    // as the child reported it, else from wait4
    QByteArray output;
};

// Starts program directly (no shell) in folder cwd, collects its whole standard output and
// waits for it; the clock starts just before the process is created.
ChildRun RunChild(const QString& program, const QStringList& arguments, const QString& cwd);

} // namespace qvx::bench
