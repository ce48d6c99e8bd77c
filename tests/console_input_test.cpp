// Tests of the console's input buffer: the dialogue over a real descriptor,
// a failed read, and reads interrupted by a signal.
#include "console_input.h"

#if DLIST_HAVE_CONSOLE_OUTPUT

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <istream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "dialogue.h"
#include "interrupting_timer.h"

namespace dlist::test {
namespace {

// What the dialogue writes for `typed`, read from a string.
std::string dialogueOf(const std::string& typed)
{
    std::istringstream in(typed);
    std::ostringstream out;
    std::ostringstream err;
    Dialogue(in, out, err).run();
    return out.str();
}

// A session longer than a read gives at once, written into a pipe in pieces
// that cut numbers apart: the dialogue over the pipe is the dialogue over
// the same text in a string.
TEST(ConsoleInputTest, GivesTheDialogueEveryByteOfAPipeInOrder)
{
    std::string typed;
    for (int i = 0; typed.size() < 20000; ++i) {
        typed += (i % 20 == 19 ? "-2" : std::to_string(i * 7919)) + "\n";
    }
    typed += "-1\nx";
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    std::thread writer([&typed, end = ends[1]] {
        for (std::size_t at = 0; at < typed.size(); at += 777) {
            const std::string piece = typed.substr(at, 777);
            ASSERT_EQ(::write(end, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
        }
        close(end);
    });
    ConsoleInput input(ends[0]);
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    Dialogue dialogue(in, out, err);
    dialogue.run();
    writer.join();
    close(ends[0]);

    EXPECT_FALSE(in.bad());
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str() == dialogueOf(typed)) << "the dialogue over the pipe differs";
}

// A descriptor that cannot be read (a folder) leaves the stream bad, and the
// dialogue keeps the system's reason.
TEST(ConsoleInputTest, AFailedReadLeavesTheStreamBadWithTheSystemsReason)
{
    const int folder = open(".", O_RDONLY | O_DIRECTORY);  // NOLINT(cppcoreguidelines-pro-type-vararg): open's mode.
    ASSERT_GE(folder, 0);
    ConsoleInput input(folder);
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    Dialogue dialogue(in, out, err);
    dialogue.run();
    close(folder);

    EXPECT_TRUE(in.bad());
    EXPECT_EQ(dialogue.readError(), EISDIR);
}

// A read blocked on an empty pipe, under a timer whose signals interrupt it
// (EINTR), goes on reading: the writer writes only once several signals have
// come.
TEST(ConsoleInputInterruptedTest, GoesOnAfterInterruptedReads)
{
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);

    // The writer does not take the timer's signals: they go to the reader.
    std::atomic<bool> gaveUp{false};  // Whether the reader stopped before the text came.
    std::thread writer;
    InterruptingTimer::withoutAlarms([&] {
        writer = std::thread([&gaveUp, end = ends[1], from = InterruptingTimer::alarms()] {
            while (InterruptingTimer::alarms() < from + 5 && !gaveUp.load()) {
                std::this_thread::yield();
            }
            EXPECT_EQ(::write(end, "42\n-1\n", 6), 6);
            close(end);
        });
    });
    const InterruptingTimer timer(1000);
    std::string read;
    {
        ConsoleInput input(ends[0]);
        std::istream in(&input);
        for (char c = 0; in.get(c);) {
            read += c;
        }
        EXPECT_FALSE(in.bad());
    }
    gaveUp = true;
    writer.join();
    close(ends[0]);

    EXPECT_EQ(read, "42\n-1\n");
}

}  // namespace
}  // namespace dlist::test

#endif  // DLIST_HAVE_CONSOLE_OUTPUT
