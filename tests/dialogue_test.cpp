// Tests of the whole console dialogue, driven through string streams.
#include "dialogue.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "console_status.h"
#include "failing_buffers.h"
#include "list_gtest.h"
#include "recording_buffer.h"
#include "transcript.h"

namespace dlist::test {
namespace {

using transcript::closing;
using transcript::listing;
using transcript::pass;
using transcript::Values;

class DialogueTest : public testing::Test {
protected:
    // Runs the dialogue over `input`; returns what it wrote to the output.
    std::string run(const std::string& input)
    {
        in_.str(input);
        Dialogue(in_, out_, err_).run();
        return out_.str();
    }

    // The input the dialogue left unread.
    std::string unread() { return {std::istreambuf_iterator<char>(in_), {}}; }

    std::istringstream in_;   // The typed input.
    std::ostringstream out_;  // The dialogue.
    std::ostringstream err_;  // The notices.
};

TEST_F(DialogueTest, StopAtTheFirstPrompt)
{
    EXPECT_EQ(run("-1\n"), "Begin\n"
                           "Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n"
                           "......"
                           "\n\nThe list contents now: \n"
                           "\n\n***************************************************\n"
                           "\n\n***************************************************\n"
                           "And now the list contents: \n"
                           "\n\n"
                           "Input any symbol and press'ENTER' to escape...\n");
    EXPECT_EQ(err_.str(), "");
}

// A typed input, and the whole dialogue it gives.
struct SessionCase {
    const char* name;           // What the session shows.
    std::string input;          // What is typed.
    std::vector<Values> shown;  // The list after each pass.
    std::string notices;        // What goes to the error stream.
};

void PrintTo(const SessionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DialogueSessionTest : public testing::TestWithParam<SessionCase> {};

TEST_P(DialogueSessionTest, WritesEveryPassAndTheClosingBlock)
{
    const SessionCase& c = GetParam();
    std::istringstream in(c.input);
    std::ostringstream out;
    std::ostringstream err;
    Dialogue(in, out, err).run();
    EXPECT_EQ(out.str(), transcript::whole(c.shown));
    EXPECT_EQ(err.str(), c.notices);
}

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sessions, DialogueSessionTest,
    testing::Values(
        SessionCase{"appends, deletes from the head and stops", "3\n4\n-2\n5\n-1\n",
            {{3}, {3, 4}, {4}, {4, 5}, {4, 5}}, ""},
        SessionCase{"a delete on an empty list changes nothing", "-2\n-1\n", {{}, {}}, ""},
        SessionCase{"several values typed on one line", "7 8 9\n-1\n",
            {{7}, {7, 8}, {7, 8, 9}, {7, 8, 9}}, ""},
        // What the reader makes of the text steers the dialogue: the rest of
        // a number cut at fifteen characters is the next pass's value, read
        // without waiting; a clamped value is stored; -1 in hexadecimal stops.
        SessionCase{"values as the reader reads them: cut, clamped, in another base",
            "11111111111111111111\n-99999999999 -0x1\n",
            {{int32Max}, {int32Max, 11111}, {int32Max, 11111, int32Min}, {int32Max, 11111, int32Min}}, ""},
        // A value with the text of the one listed before it at its place,
        // but for its highest byte (16777221 is 0x01000005).
        SessionCase{"a value that differs from the one before it at its place in its high byte alone",
            "16777221\n-2\n5\n-1\n", {{16777221}, {}, {5}, {5}}, ""},
        SessionCase{"the end of the input acts as the stop value", "1 2 3",
            {{1}, {1, 2}, {1, 2, 3}, {1, 2, 3}}, ""},
        SessionCase{"an empty input runs one pass and closes", "", {{}}, ""},
        SessionCase{"not a number keeps the list, skips the line and says so", "5\nabc 7\n6\n-1\n",
            {{5}, {5}, {5, 6}, {5, 6}},
            "dlist: the input was not a number; the rest of its line was ignored\n"}));
// clang-format on

TEST_F(DialogueTest, ClosingWaitSkipsBlankLinesAndTakesOneCharacter)
{
    run("-1\n\n \t\nxy\nmore");
    EXPECT_EQ(unread(), "y\nmore");
}

TEST_F(DialogueTest, ClosingWaitTakesACharacterLeftOnTheStopLine)
{
    run("-1 x\nmore");
    EXPECT_EQ(unread(), "\nmore");
}

TEST_F(DialogueTest, StepsLeaveTheListAsTheyRead)
{
    in_.str("1 2 -2 3 -1");
    Dialogue dialogue(in_, out_, err_);
    dialogue.greet();
    const std::vector<std::vector<std::int32_t>> after = {{1}, {1, 2}, {2}, {2, 3}, {2, 3}};
    for (const auto& expected : after) {
        ASSERT_FALSE(dialogue.finished());
        EXPECT_EQ(dialogue.pass().kind, Reading::Kind::number);
        EXPECT_TRUE(holds(dialogue.list(), expected));
    }
    EXPECT_TRUE(dialogue.finished());
}

TEST(DialogueTieTest, TiesTheInputToTheOutputWhileItLasts)
{
    std::istringstream in("-1\n");
    std::ostringstream earlier;
    std::ostringstream out;
    std::ostringstream err;
    in.tie(&earlier);
    {
        Dialogue dialogue(in, out, err);
        EXPECT_EQ(in.tie(), &out);
    }
    EXPECT_EQ(in.tie(), &earlier);
}

TEST(DialogueFlushTest, FlushesBeforeEveryReadAndAfterEveryListingLine)
{
    std::istringstream in("3\n-1\n");
    RecordingBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    Dialogue(in, out, err).run();

    // Expected: after each prompt, after each value line (the line that
    // follows a listing heading) and at the closing wait, which ends the text.
    const std::string& text = buffer.text();
    std::vector<std::size_t> expected;
    bool afterHeading = false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start) + 1;
        const std::string line = text.substr(start, end - start);
        if (line.starts_with("......")) {
            expected.push_back(start + 6);
        }
        if (afterHeading) {
            expected.push_back(end);
        }
        afterHeading = line.starts_with("---List looking from the");
        start = end;
    }
    expected.push_back(text.size());

    ASSERT_EQ(expected.size(), 2U + 6U + 1U);  // Two prompts, six value lines, the wait.
    EXPECT_EQ(buffer.flushes(), expected);
}

TEST(DialogueConsoleFailureTest, ReadsNothingMoreOnceTheOutputFails)
{
    // How many flushes succeed, and what the dialogue has then read.
    struct Case {
        int goodFlushes;     // Flushes before the output fails.
        const char* unread;  // The input left unread.
        Values list;         // The list built.
    };
    const std::vector<Case> cases = {
        // The first prompt cannot be shown, so nobody is there to answer it.
        {0, "1\n2\n-1\n", {}},
        // The first prompt is shown and the first value read; then the output
        // fails at the end of the first listing line.
        {1, "\n2\n-1\n", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goodFlushes);
        std::istringstream in("1\n2\n-1\n");
        FailingOutputBuffer buffer(c.goodFlushes);
        std::ostream out(&buffer);
        std::ostringstream err;
        Dialogue dialogue(in, out, err);
        dialogue.run();

        EXPECT_TRUE(out.bad());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.unread);
        EXPECT_TRUE(holds(dialogue.list(), c.list));
    }
}

TEST(DialogueConsoleFailureTest, FinishedRightAfterAPassWhoseOutputFailed)
{
    std::istringstream in("1\n2\n");
    FailingOutputBuffer buffer(1);  // The prompt is shown; the listing line fails.
    std::ostream out(&buffer);
    std::ostringstream err;
    Dialogue dialogue(in, out, err);
    dialogue.greet();
    EXPECT_EQ(dialogue.pass(), (Reading{Reading::Kind::number, 1}));
    EXPECT_TRUE(dialogue.finished());
}

// A read that fails, and what the console is then reported as.
struct FailedReadCase {
    const char* name;     // When the read fails.
    std::string served;   // What the input serves before it fails with EIO.
    int goodFlushes;      // The flushes of the output before it fails with ENOSPC.
    std::string notices;  // What is reported.
};

void PrintTo(const FailedReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class DialogueFailedReadTest : public testing::TestWithParam<FailedReadCase> {};

TEST_P(DialogueFailedReadTest, IsReportedWithItsOwnReason)
{
    const FailedReadCase& c = GetParam();
    FailingInputBuffer input(c.served, EIO);
    std::istream in(&input);
    FailingOutputBuffer buffer(c.goodFlushes, ENOSPC);
    std::ostream out(&buffer);
    std::ostringstream err;
    Dialogue dialogue(in, out, err);
    dialogue.run();

    EXPECT_EQ(dialogue.readError(), EIO);
    EXPECT_EQ(consoleStatus(in, nullptr, dialogue.readError(), out, err), EXIT_FAILURE);
    EXPECT_EQ(err.str(), c.notices);
}

const std::string inputFailed = "dlist: the input could not be read: " + std::generic_category().message(EIO) + "\n";
const std::string outputFailed =
    "dlist: the output could not be written: " + std::generic_category().message(ENOSPC) + "\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reads, DialogueFailedReadTest,
    testing::Values(
        // The second read fails; the listing line after it fails too, which
        // must not be taken for the read's reason.
        FailedReadCase{"a value's read, with a write failing after it", "1 ", 4, inputFailed + outputFailed},
        // The closing wait's read fails, as when the terminal hangs up
        // after -1.
        FailedReadCase{"the closing wait's read", "-1\n", 1000, inputFailed}));
// clang-format on

TEST(DialogueConsoleFailureTest, InputThatFailsEndsTheDialogueAsItsEndDoes)
{
    FailingInputBuffer input("1 2 ");
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    Dialogue(in, out, err).run();

    const std::string both = listing("1, 2", "2, 1");
    EXPECT_EQ(out.str(), "Begin\n" + pass(listing("1", "1")) + pass(both) + pass(both) + closing(both));
    EXPECT_TRUE(in.bad());
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace dlist::test
