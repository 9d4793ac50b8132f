#include "platform/core/OutputCapture.h"

#include "platform/core/FileDescriptor.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qvx {

namespace {

using Clock = std::chrono::steady_clock;

// After a kill, how long the end of the process is waited for (a process stuck in the kernel
// may take a while to go).
constexpr int kReapAfterKillMs = 5000;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : int(qMin<long long>(left, 1 << 30));
}

// A descriptor that becomes readable once the process has ended; -1 where the system has none.
int ProcessDescriptor(pid_t pid)
{
#if defined(__linux__) && defined(SYS_pidfd_open)
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

// The child, until it has been waited for.
class Child {
  public:
    explicit Child(pid_t pid) : m_pid(pid), m_ended(ProcessDescriptor(pid)) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        // Only on a path that has not waited for it; a process that will not go is left to end.
        if (!m_reaped) {
            ::kill(m_pid, SIGKILL);
            ended();
        }
    }

    // The descriptor poll() is to watch for the end, or -1 when there is none and ended() must be
    // asked now and then.
    int endDescriptor() const { return m_ended.get(); }

    // Whether the process has ended; it is then waited for.
    bool ended()
    {
        if (m_reaped)
            return true;
        int status = 0;
        pid_t got;
        do
            got = ::waitpid(m_pid, &status, WNOHANG);
        while (got < 0 && errno == EINTR);
        // A child that can no longer be waited for (ECHILD) has ended too.
        m_reaped = got == m_pid || got < 0;
        return m_reaped;
    }

    // Waits for the end until deadline; false when the process still runs then.
    bool waitUntil(Clock::time_point deadline)
    {
        while (!ended()) {
            const int left = MillisecondsLeft(deadline);
            if (left == 0)
                return false;
            if (m_ended.get() >= 0) {
                pollfd end{m_ended.get(), POLLIN, 0};
                if (::poll(&end, 1, left) < 0 && errno != EINTR)
                    return ended();
            } else {
                ::usleep(useconds_t(qMin(left, 5)) * 1000);
            }
        }
        return true;
    }

    // Ends the process at once and waits for it until deadline.
    void kill(Clock::time_point deadline)
    {
        ::kill(m_pid, SIGKILL);
        waitUntil(deadline);
    }

  private:
    pid_t m_pid;
    Fd m_ended;
    bool m_reaped = false;
};

// Starts program with its standard output on outWrite, its input and standard error on the null
// device, in workingFolder. A plain spawn: nothing of this process is copied, which with a large
// process costs the copy of its page tables and a fault on each page it writes afterwards.
pid_t Spawn(const QString& program, const QStringList& arguments, const QString& workingFolder, int outWrite)
{
    const QByteArray path = QFile::encodeName(program);
    const QByteArray folder = QFile::encodeName(workingFolder);
    std::vector<QByteArray> words{path};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // Nothing is ever written to the program: one that reads its input sees its end at once.
    bool ready = posix_spawn_file_actions_adddup2(&actions, outWrite, STDOUT_FILENO) == 0 &&
                 posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
                 posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
                 posix_spawn_file_actions_addchdir_np(&actions, folder.constData()) == 0;
    // The child starts with no signal blocked and with a broken pipe ending it, whatever this
    // process's threads set for themselves.
    sigset_t none, pipe;
    sigemptyset(&none);
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ready = ready && posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes, &pipe) == 0 &&
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    pid_t pid = -1;
    if (ready && posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

CapturedOutput CaptureOutput(const QString& program, const QStringList& arguments,
                             const QString& workingFolder, int timeLimitMs, qsizetype maxBytes)
{
    CapturedOutput result;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(qMax(1, timeLimitMs));
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return result;
    const Fd out(ends[0]);
    pid_t pid = -1;
    {
        const Fd in(ends[1]);
        pid = Spawn(program, arguments, workingFolder, in.get());
    } // the child's end closed here, so that the output ends with the child
    if (pid <= 0)
        return result;
    result.started = true;
    Child child(pid);

    bool cut = false;
    const auto take = [&](const char* data, qsizetype size) {
        // Drained whatever its size, so the child never blocks on a full pipe; kept up to maxBytes.
        const qsizetype room = maxBytes - result.bytes.size();
        if (size > room) {
            result.bytes.append(data, room);
            cut = true;
        } else {
            result.bytes.append(data, size);
        }
    };
    std::vector<char> buffer(1 << 16);
    // Read while the output is open and the child runs; once it has ended, what is left in the
    // pipe is read without waiting, as a child of its own may keep the pipe open.
    bool outputOpen = true;
    bool draining = false;
    while (outputOpen) {
        if (draining && MillisecondsLeft(deadline) == 0)
            break; // what the program's children go on writing is not waited for
        if (!draining) {
            const int left = MillisecondsLeft(deadline);
            if (left == 0)
                break;
            pollfd watched[2] = {{out.get(), POLLIN, 0}, {child.endDescriptor(), POLLIN, 0}};
            const bool endWatched = watched[1].fd >= 0;
            // Without an end descriptor the child's end is looked for every few milliseconds.
            const int ready = ::poll(watched, endWatched ? 2 : 1, endWatched ? left : qMin(left, 5));
            if (ready < 0 && errno != EINTR)
                break;
            if ((endWatched && watched[1].revents != 0) || (!endWatched && child.ended())) {
                draining = true;
                ::fcntl(out.get(), F_SETFL, ::fcntl(out.get(), F_GETFL) | O_NONBLOCK);
            }
            if (ready <= 0 || watched[0].revents == 0)
                continue;
        }
        const ssize_t got = ::read(out.get(), buffer.data(), buffer.size());
        if (got > 0)
            take(buffer.data(), got);
        else if (got == 0 || (errno != EINTR && (errno != EAGAIN || draining)))
            outputOpen = false;
    }
    if (!child.waitUntil(deadline)) {
        child.kill(Clock::now() + std::chrono::milliseconds(kReapAfterKillMs));
        result.timedOut = true;
        result.bytes.clear();
        return result;
    }
    if (cut) {
        // The line that was cut is absent, as is everything after it.
        const qsizetype lastEnd = qMax(result.bytes.lastIndexOf('\n'), result.bytes.lastIndexOf('\r'));
        if (lastEnd >= 0)
            result.bytes.truncate(lastEnd + 1);
    }
    return result;
}

} // namespace qvx
