/*
 * Runs a program to its end and measures it from outside, taking the child's own report over the
 * parent's figures where there is one. The child's standard output goes through a pipe that is
 * read to its end before the child is waited for, then searched for the line an ExposeWatcher
 * prints.
 */
#include "ChildRun.h"

#include "BenchCommon.h"

#include <QList>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qvx::bench {

ChildRun RunChild(const QString& program, const QStringList& arguments, const QString& cwd)
{
    ChildRun result;
    QList<QByteArray> args{program.toLocal8Bit()};
    for (const QString& a : arguments)
        args << a.toLocal8Bit();
    // These pointers lead into the byte arrays in args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray dir = cwd.toLocal8Bit();

    int fds[2];
    if (pipe(fds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    if (!cwd.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());

    const std::int64_t start = MonotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the read loop below would never see the end of the
    // output.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            result.output.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // Waiting comes after reading: a child that fills the pipe would otherwise block and never
    // exit.
    wait4(pid, &status, 0, &usage);
    const std::int64_t end = MonotonicNs();
    result.endedMs = (end - start) / 1e6;
    result.maxRssKb = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    const qsizetype at = result.output.indexOf("exposed_ns=");
    if (at >= 0) {
        const QList<QByteArray> fields = result.output.mid(at).split('\n').first().split(' ');
        for (const QByteArray& field : fields) {
            // Both clocks are the same system-wide one, so they subtract directly: a stamp of
            // 5000000 with a start of 2000000 gives 3 ms.
            if (field.startsWith("exposed_ns="))
                result.exposedMs = (field.mid(11).toLongLong() - start) / 1e6;
            else if (field.startsWith("maxrss_kb="))
                result.maxRssKb = field.mid(10).toLong();
        }
    }
    return result;
}

} // namespace qvx::bench
