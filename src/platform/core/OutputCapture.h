#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qvx {

struct CapturedOutput {
    QByteArray bytes;      // at most maxBytes, cut after the last line end when there was more
    bool started = false;  // the program could be started
    bool timedOut = false; // it had not ended within the time limit and was ended
};

// Runs program with arguments in workingFolder, its standard input empty and closed, and
// collects its standard output (standard error is discarded) until it ends. A program that has
// not ended within timeLimitMs is killed; output beyond maxBytes is drained and dropped. Output a
// program's own children still hold open once it has ended is not waited for.
CapturedOutput CaptureOutput(const QString& program, const QStringList& arguments,
                             const QString& workingFolder, int timeLimitMs, qsizetype maxBytes);

} // namespace qvx
