/*
 * Times a program from its creation to its first drawing on an X server. The constructor opens the
 * display and subscribes to window and damage events on the root window; run then starts the
 * program, waits for its first ordinary window to be mapped, and takes the first damage that
 * touches that window's area as the first frame. The connection is shared by successive runs, so
 * leftover events are drained before and after each one.
 */
#include "FirstFrame.h"

#include "BenchCommon.h"

#include <QList>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qvx::bench {

namespace {

Display* Dpy(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

FirstFrameWatcher::FirstFrameWatcher(const QString& display) : m_name(display)
{
    Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
    if (!dpy) {
        m_error = QStringLiteral("cannot open display %1").arg(display);
        return;
    }
    int error = 0;
    if (!XDamageQueryExtension(dpy, &m_damageEvent, &error)) {
        XCloseDisplay(dpy);
        m_error = QStringLiteral("display %1 has no Damage extension").arg(display);
        return;
    }
    // Set only once both checks have passed, so a null m_display tells run and the destructor that
    // there is nothing to use or release.
    m_display = dpy;
    m_root = DefaultRootWindow(dpy);
    // Map and unmap of top-level windows, and every drawing anywhere on the screen.
    XSelectInput(dpy, m_root, SubstructureNotifyMask);
    // Raw rectangles send an event for every drawing; the other report levels hold back events
    // until the damage is subtracted, which is never done here.
    m_damage = XDamageCreate(dpy, m_root, XDamageReportRawRectangles);
    XSync(dpy, False);
    drain();
}

FirstFrameWatcher::~FirstFrameWatcher()
{
    if (m_display) {
        XDamageDestroy(Dpy(m_display), m_damage);
        XCloseDisplay(Dpy(m_display));
    }
}

// XSync waits until the server has handled all requests, so events caused before this point are in
// the queue and get thrown away.
void FirstFrameWatcher::drain()
{
    Display* dpy = Dpy(m_display);
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent event;
        XNextEvent(dpy, &event);
    }
}

FrameRun FirstFrameWatcher::run(const QString& program, const QStringList& arguments, const QString& cwd)
{
    FrameRun result;
    if (!m_display)
        return result;
    Display* dpy = Dpy(m_display);
    drain();

    QList<QByteArray> args{program.toLocal8Bit()};
    for (const QString& a : arguments)
        args << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child draws on this display through Qt's X11 platform.
    std::vector<std::string> env;
    // Inherited values of the two variables are left out, so that the ones added below are the
    // only ones the child finds.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + m_name.toStdString());
    env.push_back("QT_QPA_PLATFORM=xcb");
    // Collected only after env is complete, as a growing vector would move its strings and leave
    // these pointers dangling.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray dir = cwd.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The folder is always changed here, so cwd must name an existing one or the spawn fails.
    posix_spawn_file_actions_addchdir_np(&actions, dir.constData());

    const std::int64_t start = MonotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;

    Window mapped = 0;
    XRectangle area{};
    const std::int64_t deadline = start + 20'000'000'000;
    while (!result.ok && MonotonicNs() < deadline) {
        // Events may already sit in Xlib's own queue, where poll on the socket wouldn't notice
        // them. The wait is cut into steps of 100 ms so that a child's early end and the 20-second
        // limit are noticed.
        if (!XPending(dpy)) {
            pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
            poll(&fd, 1, 100);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // The child has been reaped, so the kill and wait below must not touch its number
                // again.
                pid = -1; // ended before it drew anything
                break;
            }
            if (!XPending(dpy))
                continue;
        }
        XEvent event;
        XNextEvent(dpy, &event);
        // Taken before the attribute request, whose round trip to the server would add to the
        // time.
        const std::int64_t now = MonotonicNs();
        // Windows with override_redirect, such as menus and tooltips, bypass the window manager
        // and don't count as the program's main window.
        if (event.type == MapNotify && !mapped && !event.xmap.override_redirect) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(dpy, event.xmap.window, &attributes)) {
                mapped = event.xmap.window;
                area = {short(attributes.x), short(attributes.y), ushort(attributes.width),
                        ushort(attributes.height)};
            }
        } else if (event.type == m_damageEvent + XDamageNotify && mapped) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const XRectangle& r = damage.area;
            // Overlap with open right and lower edges. For a window at x 100, 780 wide, damage
            // starting at 880 misses, while damage at 90 with width 20 reaches 110 and hits.
            const bool inside = r.x < area.x + area.width && area.x < r.x + r.width &&
                                r.y < area.y + area.height && area.y < r.y + r.height;
            if (inside) {
                result.ok = true;
                result.frameMs = (now - start) / 1e6;
                // Read while the child still runs; after the kill its memory figures are gone.
                result.maxRssKb = MaxRssKbOf(pid);
            }
        }
    }
    // Reached with a live child after a first frame as well as after the time limit; waiting for
    // it leaves no zombie behind.
    if (pid > 0) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    drain();
    return result;
}

} // namespace qvx::bench
