// quendrix-bench-run [--quiet] PROGRAM [ARGS...]: runs PROGRAM in a child process and prints
// "wall_ms=<ms> maxrss_kb=<kB> exit=<status>" once it has ended. The wall time covers the whole
// life of the process, start-up and exit included. With --quiet the child's standard output is
// discarded.
//
// Peak memory is taken from the child's resource usage. Linux carries a process's high-water
// mark across fork and exec, so the child is forked from this small program rather than from a
// large parent: what it inherits is this program's footprint, well below anything measured.

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    int first = 1;
    bool quiet = false;
    if (argc > 1 && std::strcmp(argv[1], "--quiet") == 0) {
        quiet = true;
        first = 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: quendrix-bench-run [--quiet] PROGRAM [ARGS...]\n");
        return 2;
    }
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    if (pid == 0) {
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                close(null);
            }
        }
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return 2;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("wall_ms=%.3f\nmaxrss_kb=%ld\nexit=%d\n", ms, usage.ru_maxrss, code);
    return 0;
}
