#pragma once

#include <QString>

namespace qvx {

// Whether a process with this id runs on this machine now (a process of another user counts).
bool ProcessIsRunning(qint64 pid);

// This process's id.
qint64 CurrentProcessId();

// A text that changes with every start of the machine; empty where the system offers none.
QString MachineBootId();

// The folder that holds this program, as QCoreApplication::applicationDirPath() gives it, but known
// before the application object is made. Empty where the system does not tell (no /proc).
QString ProgramFolderBeforeApplication();

} // namespace qvx
