// The floors of start-up. Without arguments: a bare Qt Widgets program that shows an empty main
// window as large as the launcher's, with the launcher's menus (the floor of memory). With the
// program folder and the folders to read: the same window, shown once the emulator's catalogue
// run has ended and the folders have been read; the run and the reads start at the top of main,
// before Qt, so that they overlap each other and the building of the window as far as they can.
#include "BenchCommon.h"

#include <QApplication>
#include <QMainWindow>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The emulator's catalogue run, started at once and collected later.
struct CatalogueRun {
    pid_t pid = -1;
    int out = -1;

    explicit CatalogueRun(const std::string& folder)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const std::string program = folder + "/Quorvantix";
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-print-games"), nullptr};
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out = fds[0];
    }

    // The whole output, then the end of the process.
    std::string collect()
    {
        std::string output;
        char buffer[1 << 16];
        for (ssize_t n; out >= 0 && (n = read(out, buffer, sizeof buffer)) > 0;)
            output.append(buffer, std::size_t(n));
        if (out >= 0)
            close(out);
        int status = 0;
        if (pid > 0)
            waitpid(pid, &status, 0);
        return output;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    std::unique_ptr<CatalogueRun> run;
    std::unique_ptr<qvx::bench::PlainListings> listings;
    std::thread reader;
    if (argc >= 2) {
        run = std::make_unique<CatalogueRun>(argv[1]);
        std::vector<std::string> folders(argv + 2, argv + argc);
        reader = std::thread(
            [&listings, folders] { listings = std::make_unique<qvx::bench::PlainListings>(folders); });
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    qvx::bench::WatchFirstExpose();
    QMainWindow window;
    qvx::bench::AddLauncherMenus(window);
    window.resize(780, 540);
    if (run) {
        const std::string output = run->collect();
        reader.join();
        if (output.empty() || !listings || listings->count() == 0)
            return 1;
        listings.reset(); // the launcher, too, keeps no ROM folder listing past its scan
    }
    window.show();
    return app.exec();
}
