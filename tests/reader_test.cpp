// Tests of reading values and the closing character.
#include "reader.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failing_buffers.h"
#include "recording_buffer.h"

namespace dlist {

// Shows a reading in test failure messages.
void PrintTo(const Reading& reading, std::ostream* out)
{
    switch (reading.kind) {
    case Reading::Kind::number:
        *out << "number " << reading.value;
        break;
    case Reading::Kind::notANumber:
        *out << "not a number";
        break;
    case Reading::Kind::endOfInput:
        *out << "end of input";
        break;
    }
}

namespace test {
namespace {

using namespace std::string_literals;

constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

constexpr Reading number(std::int32_t value)
{
    return {Reading::Kind::number, value};
}
constexpr Reading notANumber{Reading::Kind::notANumber, 0};
constexpr Reading endOfInput{Reading::Kind::endOfInput, 0};

// Serves a string one character at a time, so a reader that looks further
// ahead than the next character would read the wrong thing.
class TrickleBuffer : public std::streambuf {
public:
    explicit TrickleBuffer(std::string text) : text_(std::move(text)) {}

protected:
    int_type underflow() override
    {
        if (next_ == text_.size()) {
            return traits_type::eof();
        }
        char* const c = &text_[next_++];
        setg(c, c, c + 1);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic): a get area is given by pointers.
        return traits_type::to_int_type(*c);
    }

private:
    std::string text_;      // What the stream holds.
    std::size_t next_ = 0;  // The first character not yet served.
};

// The input, what one read of it yields, and what it leaves unread.
struct ReadCase {
    std::string input;  // The whole input.
    Reading expected;   // What the first read yields.
    std::string rest;   // What that read leaves unread.
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.input);
}

// What `in` holds that has not been read.
std::string unread(std::istream& in)
{
    return {std::istreambuf_iterator<char>(in), {}};
}

class ReadValueTest : public testing::TestWithParam<ReadCase> {
protected:
    // Checks that one read of `in`, which holds the case's input, yields and
    // leaves what the case says.
    static void expectOneRead(std::istream& in)
    {
        EXPECT_EQ(readValue(in), GetParam().expected);
        EXPECT_EQ(unread(in), GetParam().rest);
    }
};

TEST_P(ReadValueTest, FromAStringStream)
{
    std::istringstream in(GetParam().input);
    expectOneRead(in);
}

TEST_P(ReadValueTest, OneCharacterAtATime)
{
    TrickleBuffer buffer(GetParam().input);
    std::istream in(&buffer);
    expectOneRead(in);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, ReadValueTest,
    testing::Values(
        ReadCase{"42", number(42), ""},
        ReadCase{"  \n\t\n 42\nnext", number(42), "\nnext"},
        ReadCase{"\r\n\v\f5\r\n", number(5), "\r\n"},
        ReadCase{"+7 8", number(7), " 8"},
        ReadCase{"-13x", number(-13), "x"},
        ReadCase{"0", number(0), ""},
        ReadCase{"-0", number(0), ""},
        ReadCase{"010", number(8), ""},
        ReadCase{"017", number(15), ""},
        ReadCase{"08", number(0), "8"},
        ReadCase{"0x1F", number(31), ""},
        ReadCase{"0X1f;", number(31), ";"},
        ReadCase{"-0x1", number(-1), ""},
        ReadCase{"0x10", number(16), ""},
        ReadCase{"0xabcdef", number(11259375), ""},
        ReadCase{"0XABCDEF", number(11259375), ""},
        ReadCase{"12abc", number(12), "abc"},
        ReadCase{"00x5", number(0), "x5"},
        ReadCase{"2147483647", number(int32Max), ""},
        ReadCase{"2147483648", number(int32Max), ""},
        ReadCase{"99999999999", number(int32Max), ""},
        ReadCase{"-2147483648", number(int32Min), ""},
        ReadCase{"-2147483649", number(int32Min), ""},
        ReadCase{"-99999999999", number(int32Min), ""},
        ReadCase{"0xffffffff", number(int32Max), ""},
        ReadCase{"-0x80000000", number(int32Min), ""}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(FifteenCharacters, ReadValueTest,
    testing::Values(
        ReadCase{"11111111111111111111\n", number(int32Max), "11111\n"},
        ReadCase{"000000000000000017", number(0), "017"},
        ReadCase{"-12345678901234567", number(int32Min), "567"},
        ReadCase{"+00000000000007 1", number(7), " 1"},
        ReadCase{"+000000000000007", number(0), "7"},
        ReadCase{"0x0000000000001F", number(1), "F"},
        ReadCase{"-0x000000000001F", number(-1), "F"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(NoNumber, ReadValueTest,
    testing::Values(
        ReadCase{"abc def\n7", notANumber, "7"},
        ReadCase{"x", notANumber, ""},
        ReadCase{"abc\r\n5", notANumber, "5"},
        ReadCase{"+-5\n6", notANumber, "6"},
        ReadCase{"-\n5", notANumber, "5"},
        ReadCase{"- 5\n", notANumber, ""},
        ReadCase{"+", notANumber, ""},
        ReadCase{"0x\n9", notANumber, "9"},
        ReadCase{"0xg1\n2", notANumber, "2"},
        ReadCase{"-0X", notANumber, ""},
        ReadCase{"\x80\xff\n1", notANumber, "1"},
        ReadCase{"\0 1\n2"s, notANumber, "2"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(EndOfInput, ReadValueTest,
    testing::Values(
        ReadCase{"", endOfInput, ""},
        ReadCase{" \t\r\n\v\f\n", endOfInput, ""}));
// clang-format on

TEST(ReaderTest, ReadsSeveralNumbersFromOneLineInTurn)
{
    std::istringstream in("7 8 9\n");
    EXPECT_EQ(readValue(in), number(7));
    EXPECT_EQ(readValue(in), number(8));
    EXPECT_EQ(readValue(in), number(9));
    EXPECT_EQ(readValue(in), endOfInput);
    EXPECT_EQ(readValue(in), endOfInput);
}

// Serves its pieces in turn; an empty piece is an end of the input, after
// which more follows, as at a terminal where Ctrl-D is typed and then more.
class ResumingBuffer : public std::streambuf {
public:
    explicit ResumingBuffer(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}

protected:
    int_type underflow() override
    {
        if (next_ == pieces_.size()) {
            return traits_type::eof();
        }
        std::string& piece = pieces_[next_++];
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a get area is given by pointers.
        setg(piece.data(), piece.data(), piece.data() + piece.size());
        return piece.empty() ? traits_type::eof() : traits_type::to_int_type(piece.front());
    }

private:
    std::vector<std::string> pieces_;  // What is served, in turn.
    std::size_t next_ = 0;             // The first piece not yet served.
};

TEST(ReaderTest, TheEndOfTheInputIsFinalEvenIfTheBufferResumes)
{
    // The end met while discarding a line that is not a number, and the end
    // met while skipping white space, are both recorded on the stream.
    struct Case {
        std::string first;               // What comes before the end.
        std::vector<Reading> beforeEnd;  // What is read of it.
    };
    for (const Case& c : {Case{"abc", {notANumber}}, Case{"7 ", {number(7), endOfInput}}}) {
        SCOPED_TRACE(c.first);
        ResumingBuffer buffer({c.first, "", "5\n"});
        std::istream in(&buffer);
        for (const Reading& expected : c.beforeEnd) {
            EXPECT_EQ(readValue(in), expected);
        }
        EXPECT_TRUE(in.eof());
        EXPECT_EQ(readValue(in), endOfInput);
        waitForSymbol(in);
        EXPECT_EQ(buffer.sgetc(), '5');
    }
}

TEST(ReaderTest, FlushesTheTiedOutputBeforeEveryRead)
{
    RecordingBuffer buffer;
    std::ostream out(&buffer);
    std::istringstream in("1");
    in.tie(&out);

    out << "first";
    (void)readValue(in);
    out << "second";
    (void)readValue(in);  // At the end of the input the prompt still shows.
    out << "third";
    waitForSymbol(in);

    EXPECT_EQ(buffer.flushes(), (std::vector<std::size_t>{5, 11, 16}));
}

TEST(ReadFailureTest, NothingIsReadWhenTheTiedOutputCannotBeWritten)
{
    FailingOutputBuffer buffer;
    std::ostream out(&buffer);
    std::istringstream in("5\nx\n");
    in.tie(&out);

    out << "prompt";
    EXPECT_EQ(readValue(in), endOfInput);
    waitForSymbol(in);
    EXPECT_EQ(unread(in), "5\nx\n");
}

TEST(ReadFailureTest, ABufferThatThrowsLeavesTheStreamBad)
{
    FailingInputBuffer number("12");  // Fails in the middle of the number.
    std::istream in(&number);
    EXPECT_EQ(readValue(in), endOfInput);
    EXPECT_TRUE(in.bad());

    FailingInputBuffer blank(" \n");
    std::istream waiting(&blank);
    waitForSymbol(waiting);
    EXPECT_TRUE(waiting.bad());
}

// The input and what the closing wait leaves unread.
struct WaitCase {
    std::string input;  // The whole input.
    std::string rest;   // What the wait leaves unread.
};

void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.input);
}

class WaitForSymbolTest : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitForSymbolTest, ConsumesWhiteSpaceAndOneOtherCharacter)
{
    std::istringstream in(GetParam().input);
    waitForSymbol(in);
    EXPECT_EQ(unread(in), GetParam().rest);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, WaitForSymbolTest,
    testing::Values(
        WaitCase{"x\n", "\n"},
        WaitCase{"\n\n  \t\r\nxy\n", "y\n"},
        WaitCase{" 5", ""},
        WaitCase{"", ""},
        WaitCase{"\n \n", ""}));
// clang-format on

}  // namespace
}  // namespace test
}  // namespace dlist
