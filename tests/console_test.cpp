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
    bool outputFails;     // Whether the output cannot be flushed.
    int error;            // errno as the failure left it.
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
    FailingOutputBuffer buffer;
    std::ostream failing(&buffer);
    std::ostringstream working;
    std::ostringstream err;

    errno = c.error;
    EXPECT_EQ(consoleStatus(in, nullptr, c.outputFails ? failing : working, err), c.status);
    EXPECT_EQ(err.str(), c.notices);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Consoles, ConsoleStatusTest,
    testing::Values(
        ConsoleCase{"nothing", false, false, 0, EXIT_SUCCESS, ""},
        ConsoleCase{"nothing, with a stale errno", false, false, ENOTTY, EXIT_SUCCESS, ""},
        ConsoleCase{"the input", true, false, EISDIR, EXIT_FAILURE,
            "dlist: the input could not be read: " + reason(EISDIR) + "\n"},
        ConsoleCase{"the output", false, true, ENOSPC, EXIT_FAILURE,
            "dlist: the output could not be written: " + reason(ENOSPC) + "\n"},
        ConsoleCase{"the input, for no known reason", true, false, 0, EXIT_FAILURE,
            "dlist: the input could not be read\n"}));
// clang-format on

}  // namespace
}  // namespace dlist::test
