// Tests of the report on a console that failed the dialogue.
#include "console_status.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "command_line.h"
#include "failing_buffers.h"

namespace dlist::test {
namespace {

// How the console fared, and what must be reported.
struct ConsoleCase {
    const char* name;     // What failed.
    bool inputFails;      // Whether the input stream is bad.
    int readError;        // errno as the failed read left it.
    bool outputFails;     // Whether the output cannot be flushed.
    int writeError;       // errno as the failed flush leaves it.
    int status;           // The exit status.
    std::string notices;  // What goes to the error stream.
};

void PrintTo(const ConsoleCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string reason(int error)
{
    return std::generic_category().message(error);
}

class ConsoleStatusTest : public testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleStatusTest, ReportsEachFailureOnOneLineWithItsReason)
{
    const ConsoleCase& c = GetParam();
    std::istringstream in("");
    if (c.inputFails) {
        in.setstate(std::ios::badbit);
    }
    FailingOutputBuffer buffer(0, c.writeError);
    std::ostream failing(&buffer);
    std::ostringstream working;
    std::ostringstream err;

    errno = ENOTTY;  // Stale: left by something that did not fail the console.
    EXPECT_EQ(consoleStatus(in, nullptr, c.readError, c.outputFails ? failing : working, err), c.status);
    EXPECT_EQ(err.str(), c.notices);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Consoles, ConsoleStatusTest,
    testing::Values(
        ConsoleCase{"nothing", false, 0, false, 0, EXIT_SUCCESS, ""},
        ConsoleCase{"nothing, after the input ended", false, EISDIR, false, 0, EXIT_SUCCESS, ""},
        ConsoleCase{"the input", true, EISDIR, false, 0, EXIT_FAILURE,
            "dlist: the input could not be read: " + reason(EISDIR) + "\n"},
        ConsoleCase{"the output", false, 0, true, ENOSPC, EXIT_FAILURE,
            "dlist: the output could not be written: " + reason(ENOSPC) + "\n"},
        ConsoleCase{"both, each for its own reason", true, EISDIR, true, EFBIG, EXIT_FAILURE,
            "dlist: the input could not be read: " + reason(EISDIR) + "\n"
            "dlist: the output could not be written: " + reason(EFBIG) + "\n"},
        ConsoleCase{"the input, for no known reason", true, 0, false, 0, EXIT_FAILURE,
            "dlist: the input could not be read\n"}));
// clang-format on

// A command line, what it asks for, and what a misuse of it says.
struct CommandLineCase {
    std::vector<const char*> arguments;  // After the program's name.
    Request request;                     // What they ask for.
    std::string notice;                  // For a misuse: its first line.
};

void PrintTo(const CommandLineCase& c, std::ostream* out)
{
    *out << testing::PrintToString(std::vector<std::string>(c.arguments.begin(), c.arguments.end()));
}

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AsksForWhatItSays)
{
    const CommandLineCase& c = GetParam();
    const std::span<const char* const> arguments(c.arguments);
    EXPECT_EQ(requestOf(arguments), c.request);
    if (c.request == Request::misuse) {
        EXPECT_EQ(misuseNotice(arguments), c.notice);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest,
    testing::Values(
        CommandLineCase{{}, Request::dialogue, ""},
        CommandLineCase{{"--help"}, Request::help, ""},
        CommandLineCase{{"--version"}, Request::version, ""},
        CommandLineCase{{"-h"}, Request::misuse, "dlist: unknown argument: -h\n"},
        CommandLineCase{{"--help="}, Request::misuse, "dlist: unknown argument: --help=\n"},
        CommandLineCase{{""}, Request::misuse, "dlist: unknown argument: \n"},
        CommandLineCase{{"--version", "--help"}, Request::misuse, "dlist: --version takes no other argument, not --help\n"},
        CommandLineCase{{"5", "--help"}, Request::misuse, "dlist: unknown argument: 5\n"}));
// clang-format on

}  // namespace
}  // namespace dlist::test
