#include "platform/core/ProcessInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace qvx {

bool ProcessIsRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    // Signal 0 only asks: EPERM still means the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
    return true; // unknown: treat it as running, so nothing is taken from a live launcher
#endif
}

qint64 CurrentProcessId()
{
    return QCoreApplication::applicationPid();
}

QString MachineBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(64)).trimmed();
}

QString ProgramFolderBeforeApplication()
{
    // The link Qt itself follows on Linux for the program's path.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).path();
}

} // namespace qvx
