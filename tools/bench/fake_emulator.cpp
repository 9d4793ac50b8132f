// A native stand-in for the emulator's catalogue run, for the benchmarks only: asked for
// "-print-games", it copies bench-catalogue.txt from its working folder to its standard output.
// Without Qt it answers in about as little time as a program can; the stand-in of the tests and the
// demo (a Qt program with the whole emulator contract) stays as it is.
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc < 2 || std::strcmp(argv[1], "-print-games") != 0)
        return 2;
    const int in = open("bench-catalogue.txt", O_RDONLY);
    if (in < 0)
        return 1;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n <= 0)
            return n == 0 ? 0 : 1;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(STDOUT_FILENO, buffer + done, std::size_t(n - done));
            if (w <= 0)
                return 1;
            done += w;
        }
    }
}
