#include "reader.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>
#include <streambuf>
#include <string>

namespace dlist {

namespace {

using Traits = std::char_traits<char>;
constexpr int endOfFile = Traits::eof();

// Blanks, tabs, line ends, vertical tabs, form feeds and carriage returns.
bool isWhiteSpace(int c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of character `c` as a digit of `base`, or -1 if it is not one.
int digitValue(int c, int base) noexcept
{
    int digit = -1;
    if (c >= '0' && c <= '9') {
        digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
    }
    return digit < base ? digit : -1;
}

// Flushes the output tied to `in`, even when nothing can be read any more, so
// that every read is a flush point. Then tells whether to read: not when `in`
// has ended or failed, nor when the tied output could not be written, since
// nobody would see the prompt that the read answers.
bool readyToRead(std::istream& in)
{
    if (std::ostream* const tied = in.tie(); tied != nullptr && !tied->flush()) {
        return false;
    }
    return in.good();
}

// Runs `read` on `in` when it is ready to be read (see readyToRead()). A
// buffer that throws, as a file buffer may on a read error, leaves `in` bad,
// just as in the standard extractors.
template <class Read>
void readGuarded(std::istream& in, Read read)
{
    if (!readyToRead(in)) {
        return;
    }
    try {
        read();
    } catch (...) {
        in.setstate(std::ios::badbit);
    }
}

// Consumes white space and returns the first other character, left unread,
// or endOfFile.
int skipWhiteSpace(std::streambuf& buffer)
{
    int c = buffer.sgetc();
    while (isWhiteSpace(c)) {
        c = buffer.snextc();
    }
    return c;
}

// Reads the characters of one number from a stream, counting them against
// the length limit and recording the end of the input on the stream.
class NumberSource {
public:
    explicit NumberSource(std::istream& in) : in_(in), buffer_(*in.rdbuf()) {}

    // Skips white space; returns false if the input ends first.
    bool start()
    {
        if (skipWhiteSpace(buffer_) != endOfFile) {
            return true;
        }
        atEnd();
        return false;
    }

    // The next character, left unread; endOfFile at the end of the input and
    // once the number has reached its length limit, as both end the number.
    int peek()
    {
        if (length_ == maxNumberLength) {
            return endOfFile;
        }
        const int c = buffer_.sgetc();
        return c == endOfFile ? atEnd() : c;
    }

    // Consumes the character peek() returned.
    void take()
    {
        buffer_.sbumpc();
        ++length_;
    }

    // Consumes the rest of the line through its newline.
    void discardLine()
    {
        int c = buffer_.sgetc();
        while (c != endOfFile && c != '\n') {
            c = buffer_.snextc();
        }
        if (c == '\n') {
            buffer_.sbumpc();
        } else {
            atEnd();
        }
    }

private:
    // Records the end of the input on the stream; returns endOfFile.
    int atEnd()
    {
        in_.setstate(std::ios::eofbit);
        return endOfFile;
    }

    std::istream& in_;        // The stream whose state records the end of input.
    std::streambuf& buffer_;  // Where the characters come from.
    int length_ = 0;          // Characters of the number consumed so far.
};

// Clamps a number to the 32-bit range.
std::int32_t clampToInt32(std::int64_t number) noexcept
{
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(number, Limits::min(), Limits::max()));
}

// Reads one value from `in`, which is ready to be read; see readValue().
Reading readNumber(std::istream& in)
{
    NumberSource source(in);
    if (!source.start()) {
        return {Reading::Kind::endOfInput, 0};
    }
    const auto notANumber = [&source]() -> Reading {
        source.discardLine();
        return {Reading::Kind::notANumber, 0};
    };

    bool negative = false;
    if (const int sign = source.peek(); sign == '+' || sign == '-') {
        negative = sign == '-';
        source.take();
    }
    if (digitValue(source.peek(), 10) < 0) {
        return notANumber();
    }

    int base = 10;
    if (source.peek() == '0') {
        source.take();
        base = 8;
        if (const int x = source.peek(); x == 'x' || x == 'X') {
            source.take();
            base = 16;
            if (digitValue(source.peek(), base) < 0) {
                return notANumber();
            }
        }
    }

    // At most 15 characters fit, so the magnitude stays below 16^13.
    std::int64_t magnitude = 0;
    for (int digit = digitValue(source.peek(), base); digit >= 0; digit = digitValue(source.peek(), base)) {
        source.take();
        magnitude = magnitude * base + digit;
    }
    return {Reading::Kind::number, clampToInt32(negative ? -magnitude : magnitude)};
}

}  // namespace

Reading readValue(std::istream& in)
{
    Reading reading{Reading::Kind::endOfInput, 0};
    readGuarded(in, [&] { reading = readNumber(in); });
    return reading;
}

void waitForSymbol(std::istream& in)
{
    readGuarded(in, [&] {
        std::streambuf& buffer = *in.rdbuf();
        if (skipWhiteSpace(buffer) == endOfFile) {
            in.setstate(std::ios::eofbit);
        } else {
            buffer.sbumpc();
        }
    });
}

}  // namespace dlist
