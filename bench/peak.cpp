// Runs a program and prints its peak resident size in KiB:
// peak PROGRAM [ARG ...]. The program gets this one's standard streams.
//
// A child's peak includes the memory of the process it was started from, so
// the benchmarks start programs from here, which is small, rather than from
// the Python interpreter. Exits 1 if the program cannot be run or fails.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: peak PROGRAM [ARG ...]\n", stderr);
        return EXIT_FAILURE;
    }
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic): the program's words.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return EXIT_FAILURE;
    }
    std::fprintf(stderr, "%ld\n", usage.ru_maxrss);
    return EXIT_SUCCESS;
}
