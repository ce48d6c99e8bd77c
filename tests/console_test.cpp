// Tests of the report on a console that failed the dialogue.
#include "console.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dlist::test
