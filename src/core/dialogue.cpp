/*
 * Drives a typed session that builds a list: a greeting, repeated passes, then a closing block.
 * Each pass writes the menu, reads one value, acts on it and prints the list. The stop value, the
 * end of the input and a failed output stream end the passes, through the check made before each
 * one. The errno of the read that ended the input is kept apart, since later writes may change it.
 */
#include "dialogue.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <istream>
#include <new>
#include <ostream>
#include <string_view>

#include "notice.h"

namespace dlist {

namespace {

constexpr std::string_view greeting = "Begin\n";
constexpr std::string_view menu = "Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n";
constexpr std::string_view prompt = "......";
constexpr std::string_view contentsHeading = "\n\nThe list contents now: \n";
constexpr std::string_view separator = "\n\n***************************************************\n";
constexpr std::string_view closingHeading = "And now the list contents: \n";
constexpr std::string_view closingGap = "\n\n";
constexpr std::string_view closingPrompt = "Input any symbol and press'ENTER' to escape...\n";
constexpr std::string_view notANumberNotice = "dlist: the input was not a number; the rest of its line was ignored\n";

// Says that `value` was not added for lack of memory. The notice is put
// together on the stack: the heap has just failed.
void reportNotAdded(std::ostream& err, std::int32_t value)
{
    constexpr std::string_view before = "dlist: out of memory; the value ";
    constexpr std::string_view after = " was not added\n";
    std::array<char, 11> digits{};  // A sign and ten digits.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): to_chars takes a range of pointers.
    const char* const digitsEnd = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const std::string_view text(digits.data(), static_cast<std::size_t>(digitsEnd - digits.data()));
    // Sized for the longest value, 32 + 11 + 15 = 58 bytes; for 42 the parts start at 0, 32 and
    // 34, and length ends at 49.
    std::array<char, before.size() + digits.size() + after.size()> notice{};
    std::size_t length = 0;
    for (const std::string_view part : {before, text, after}) {
        length += part.copy(&notice.at(length), part.size());
    }
    writeNotice(err, {notice.data(), length});
}

}  // namespace

// tie() returns the stream tied until now, which the destructor puts back.
Dialogue::Dialogue(std::istream& in, std::ostream& out, std::ostream& err)
    : in_(in), out_(out), err_(err), oldTie_(in.tie(&out))
{
}

Dialogue::~Dialogue()
{
    in_.tie(oldTie_);
}

void Dialogue::run()
{
    greet();
    while (!finished()) {
        pass();
    }
    close();
}

void Dialogue::greet()
{
    out_ << greeting;
}

Reading Dialogue::pass()
{
    out_ << menu << prompt;
    const bool wasGood = in_.good();
    const Reading reading = readValue(in_);
    // Must come before the switch and the listing, whose writes could overwrite errno.
    noteRead(wasGood);
    switch (reading.kind) {
    case Reading::Kind::number:
        apply(reading.value);
        break;
    case Reading::Kind::notANumber:
        writeNotice(err_, notANumberNotice);
        break;
    case Reading::Kind::endOfInput:
        stopped_ = true;
        break;
    }
    // Runs after every kind of reading, so the list is also shown once the input has ended; an
    // empty list still gets its heading.
    list_.print(out_, contentsHeading);
    out_ << separator;
    return reading;
}

bool Dialogue::finished() const
{
    return stopped_ || !out_;
}

void Dialogue::close()
{
    out_ << separator << closingHeading;
    list_.print(out_);
    out_ << closingGap << closingPrompt;
    const bool wasGood = in_.good();
    waitForSymbol(in_);
    noteRead(wasGood);
}

void Dialogue::noteRead(bool wasGood) noexcept
{
    // Only the change from good to not good counts: if a pass ended the input, the read in close()
    // leaves the first errno in place.
    if (wasGood && !in_.good()) {
        readError_ = errno;
    }
}

void Dialogue::apply(std::int32_t value)
{
    if (value == stopValue) {
        stopped_ = true;
    } else if (value == deleteValue) {
        list_.deleteFromHead();
    } else {
        try {
            list_.addToTail(value);
        } catch (const std::bad_alloc&) {
            // The failed append left the list unchanged, so the passes go on.
            reportNotAdded(err_, value);
        }
    }
}

}  // namespace dlist
