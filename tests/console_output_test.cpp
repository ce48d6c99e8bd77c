// Tests of the console's output buffer: what each write call carries, and
// what a failed or interrupted write does.
#include "console_output.h"

#if DLIST_HAVE_CONSOLE_OUTPUT

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "interrupting_timer.h"

namespace dlist::test {
namespace {

// A console whose every write call can be told apart: a socket of sequenced
// packets, where each write arrives as one packet.
class ConsoleOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_.data()) != 0) {
            GTEST_SKIP() << "this system has no local sockets of sequenced packets: " << std::strerror(errno);
        }
    }

    void TearDown() override
    {
        for (const int end : ends_) {
            close(end);
        }
    }

    // The descriptor the buffer writes to.
    [[nodiscard]] int console() const { return ends_[0]; }

    // What each write call made so far carried, in order.
    std::vector<std::string> writes()
    {
        std::vector<std::string> packets;
        std::vector<char> packet(std::size_t{1} << 16);
        for (ssize_t size = 0; (size = recv(ends_[1], packet.data(), packet.size(), MSG_DONTWAIT)) >= 0;) {
            packets.emplace_back(packet.data(), static_cast<std::size_t>(size));
        }
        return packets;
    }

private:
    std::array<int, 2> ends_{-1, -1};  // The writing end, and the end the tests read.
};

using Writes = std::vector<std::string>;

TEST_F(ConsoleOutputTest, HoldsShortTextsUntilAFlushWritesThemInOneCall)
{
    ConsoleOutput buffer(console());
    std::ostream out(&buffer);
    out << "Input value\n" << '1' << "......";
    EXPECT_EQ(writes(), Writes{});
    out.flush();
    EXPECT_EQ(writes(), Writes{"Input value\n1......"});
    out.flush();
    EXPECT_EQ(writes(), Writes{}) << "a flush with nothing held writes nothing";
}

TEST_F(ConsoleOutputTest, WritesALongTextAtOnceTogetherWithWhatItHolds)
{
    ConsoleOutput buffer(console());
    std::ostream out(&buffer);
    const std::string line(5000, '7');
    out << "heading\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    EXPECT_EQ(writes(), Writes{"heading\n" + line});

    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out << std::flush;
    EXPECT_EQ(writes(), Writes{line}) << "nothing held: the text alone, and no write for the flush";
}

TEST_F(ConsoleOutputTest, GathersShortTextsUntilTheBufferIsFull)
{
    ConsoleOutput buffer(console());
    std::ostream out(&buffer);
    std::string expected;
    for (char c = 'a'; c < 'a' + 26; ++c) {
        const std::string text(100, c);
        out << text;
        expected += text;
    }
    for (int i = 0; i < 3000; ++i) {
        out.put(static_cast<char>('0' + i % 10));
        expected += static_cast<char>('0' + i % 10);
    }
    out.flush();
    const Writes calls = writes();
    std::string written;
    for (const std::string& call : calls) {
        written += call;
    }
    EXPECT_EQ(written, expected);
    ASSERT_FALSE(calls.empty());
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_GT(calls[i].size(), 500U) << "write " << i << " was made before the buffer was full";
    }
}

TEST_F(ConsoleOutputTest, FlushesWhatItHoldsWhenDestroyed)
{
    {
        ConsoleOutput buffer(console());
        std::ostream out(&buffer);
        out << "left over";
    }
    EXPECT_EQ(writes(), Writes{"left over"});
}

// A descriptor that every write fails on, and the errno it leaves.
struct FailingConsole {
    const char* name;  // What the descriptor is.
    const char* path;  // The file opened for writing; null for a closed descriptor.
    int error;         // errno as a failed write leaves it.
};

void PrintTo(const FailingConsole& c, std::ostream* out)
{
    *out << c.name;
}

class FailingConsoleOutputTest : public testing::TestWithParam<FailingConsole> {};

TEST_P(FailingConsoleOutputTest, AFailedWriteFailsTheStreamWithTheSystemsReason)
{
    const FailingConsole& c = GetParam();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open() takes a mode only when creating.
    const int fd = c.path != nullptr ? open(c.path, O_WRONLY) : -1;
    if (c.path != nullptr && fd < 0 && errno == ENOENT) {
        GTEST_SKIP() << "this system has no " << c.path;
    }
    ASSERT_TRUE(c.path == nullptr || fd >= 0) << c.path;
    const std::string line(5000, '7');
    for (const bool longText : {false, true}) {
        ConsoleOutput buffer(fd);
        std::ostream out(&buffer);
        errno = 0;
        if (longText) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
        } else {
            out << "Input value\n" << std::flush;
        }
        EXPECT_TRUE(out.bad()) << (longText ? "a long text" : "a flush");
        EXPECT_EQ(errno, c.error) << (longText ? "a long text" : "a flush");
    }
    if (fd >= 0) {
        close(fd);
    }
}

INSTANTIATE_TEST_SUITE_P(Consoles, FailingConsoleOutputTest,
    testing::Values(
        FailingConsole{"a full device", "/dev/full", ENOSPC}, FailingConsole{"a closed descriptor", nullptr, EBADF}));

// A long write into a pipe that is read slowly, under a timer whose signals
// interrupt it: writes then stop short, or fail with EINTR before writing
// anything. Every byte still arrives, once and in order.
TEST(ConsoleOutputInterruptedTest, GoesOnAfterShortAndInterruptedWrites)
{
    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(pipe(pipeEnds.data()), 0);
    std::string text;
    for (int i = 0; text.size() < (std::size_t{1} << 20); ++i) {
        text += std::to_string(i) + ", ";
    }

    // The reader does not take the timer's signals: they go to the writer.
    std::string read;
    std::thread reader;
    InterruptingTimer::withoutAlarms([&] {
        reader = std::thread([&read, end = pipeEnds[0]] {
            std::array<char, 4096> chunk{};
            for (ssize_t got = 0; (got = ::read(end, chunk.data(), chunk.size())) != 0;) {
                if (got > 0) {
                    read.append(chunk.data(), static_cast<std::size_t>(got));
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
        });
    });
    const int alarmsBefore = InterruptingTimer::alarms();
    bool good = false;
    {
        const InterruptingTimer timer(500);
        ConsoleOutput buffer(pipeEnds[1]);
        std::ostream out(&buffer);
        out << "held ";
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        good = static_cast<bool>(out.flush());
    }
    close(pipeEnds[1]);
    reader.join();
    close(pipeEnds[0]);

    EXPECT_TRUE(good);
    EXPECT_GT(InterruptingTimer::alarms(), alarmsBefore) << "the write was never interrupted: the test proves nothing";
    EXPECT_EQ(read.size(), text.size() + 5);
    EXPECT_TRUE(read == "held " + text) << "the bytes arrived out of order";
}

}  // namespace
}  // namespace dlist::test

#endif  // DLIST_HAVE_CONSOLE_OUTPUT
