// A timer whose signals interrupt blocked system calls, for the tests of the
// console's buffers (POSIX only).
#ifndef DLIST_TESTS_INTERRUPTING_TIMER_H
#define DLIST_TESTS_INTERRUPTING_TIMER_H

#include <sys/time.h>

#include <atomic>
#include <csignal>

#include <pthread.h>

namespace dlist::test {

// While it lives, SIGALRM comes every `microseconds`, caught with no
// SA_RESTART, so that a read or write blocked when it comes fails with EINTR
// or stops short. alarms() counts the signals caught.
class InterruptingTimer {
public:
    explicit InterruptingTimer(long microseconds)
    {
        struct sigaction action {};
        action.sa_handler = count;
        sigaction(SIGALRM, &action, &previous_);
        const itimerval every{{0, microseconds}, {0, microseconds}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }

    ~InterruptingTimer()
    {
        const itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &previous_, nullptr);
    }

    InterruptingTimer(const InterruptingTimer&) = delete;
    InterruptingTimer& operator=(const InterruptingTimer&) = delete;
    InterruptingTimer(InterruptingTimer&&) = delete;
    InterruptingTimer& operator=(InterruptingTimer&&) = delete;

    // The signals caught so far, by any timer.
    static int alarms() noexcept { return caught().load(); }

    // Runs `start` (which starts a thread) with SIGALRM blocked, so that the
    // thread it starts never takes the timer's signals: they go to this one.
    template <typename Start>
    static void withoutAlarms(Start start)
    {
        sigset_t alarm{};
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        start();
        pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    }

private:
    static std::atomic<int>& caught() noexcept
    {
        static std::atomic<int> count{0};
        return count;
    }

    static void count(int /*signal*/) { caught().fetch_add(1, std::memory_order_relaxed); }

    struct sigaction previous_ {};  // The handler before this timer's.
};

}  // namespace dlist::test

#endif  // DLIST_TESTS_INTERRUPTING_TIMER_H
