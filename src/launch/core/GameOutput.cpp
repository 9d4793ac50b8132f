#include "launch/core/GameOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qvx {

QString LastGameLogPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // As for every XDG folder, a relative value does not count.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/quorvantix-ui/last-game.log"));
}

QString PrepareLastGameLog()
{
    const QString path = LastGameLogPath();
    const QFileInfo log(path);
    if (!QDir().mkpath(log.absolutePath()))
        return QProcess::nullDevice();
    // A link could point at a file of the user's that the run would truncate; opening a FIFO for
    // writing would block the start until someone reads it.
    if (log.isSymLink() || (log.exists() && !log.isFile()))
        return QProcess::nullDevice();
    return path;
}

} // namespace qvx
