// Runs a program and prints the peak of its own resident memory in KiB:
// peak PROGRAM [ARG ...]. The program gets this one's standard streams.
//
// Its own memory is its anonymous pages: heap, stack, the blocks it maps and
// the pages of its data it has written. The pages of the shared libraries it
// maps are left out; which of them are resident moves by some hundred KiB
// with where the libraries are loaded and with what the program does last
// before it exits, but not with what it holds.
//
// The kernel's own peak (ru_maxrss, VmHWM) is taken from counters that each
// processor updates in batches, so it can be short by some hundred KiB: a
// program that touched 1,000 KiB more measured anywhere from 950 to 1,250 KiB
// more. This counts the pages instead. Resident memory only shrinks when the
// program unmaps or trims it, or exits, so it is largest just before one of
// those system calls: a seccomp filter stops the program at each, and its
// anonymous pages are counted then from /proc/PID/smaps_rollup, which walks
// the page tables. Only what happens after the program is started counts,
// not this process's copy before it.
//
// Linux only. Exits 1 if the program cannot be run or fails.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// NOLINTBEGIN(cppcoreguidelines-pro-type-vararg, hicpp-vararg): ptrace and prctl are variadic.

// In the child: stops the calls that can shrink the resident set for the
// parent to look, then becomes the program.
[[noreturn]] void runTraced(char** argv)
{
    // Each entry: if the call is this one, stop for the tracer; the last
    // lets every other call through.
    constexpr std::array<int, 6> shrinking = {SYS_munmap, SYS_brk, SYS_madvise, SYS_mremap, SYS_exit, SYS_exit_group};
    std::array<sock_filter, 2 * shrinking.size() + 2> filter{};
    std::size_t at = 0;
    filter[at++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    for (const int call : shrinking) {
        filter[at++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1);
        filter[at++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE);
    }
    filter[at++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    const sock_fprog program{static_cast<unsigned short>(at), filter.data()};
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || raise(SIGSTOP) != 0 ||
        prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        _exit(126);
    }
    execvp(*argv, argv);
    _exit(127);
}

// NOLINTEND(cppcoreguidelines-pro-type-vararg, hicpp-vararg)

// The anonymous resident memory of process `pid` in KiB, or 0 if it cannot
// be read.
long anonymousKiB(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string field; rollup >> field;) {
        if (field == "Anonymous:") {
            long kib = 0;
            rollup >> kib;
            return kib;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: peak PROGRAM [ARG ...]\n", stderr);
        return EXIT_FAILURE;
    }
    const pid_t child = fork();
    if (child == 0) {
        runTraced(argv + 1);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic): the program's words.
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return EXIT_FAILURE;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg, hicpp-vararg): ptrace is variadic.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESECCOMP | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    bool started = false;  // Whether the program has replaced the child.
    long peak = 0;
    int signal = 0;  // The signal to pass on when the child goes on.
    for (;;) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg, hicpp-vararg): ptrace is variadic.
        ptrace(PTRACE_CONT, child, nullptr, signal);
        signal = 0;
        if (waitpid(child, &status, 0) != child) {
            return EXIT_FAILURE;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            break;
        }
        const int event = status >> 16;
        if (event == PTRACE_EVENT_EXEC) {
            started = true;
        } else if (event == PTRACE_EVENT_SECCOMP) {
            if (started) {
                peak = std::max(peak, anonymousKiB(child));
            }
        } else if (WSTOPSIG(status) != SIGSTOP) {
            signal = WSTOPSIG(status);
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || peak == 0) {
        return EXIT_FAILURE;
    }
    std::fputs((std::to_string(peak) + "\n").c_str(), stderr);
    return EXIT_SUCCESS;
}
