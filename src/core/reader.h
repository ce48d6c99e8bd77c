// Reading typed values and the closing character from an input stream.
#ifndef DLIST_READER_H
#define DLIST_READER_H

#include <cstdint>
#include <iosfwd>

namespace dlist {

// What one read of a value found.
struct Reading {
    // The kinds of read.
    enum class Kind {
        number,      // A number was read; `value` holds it.
        notANumber,  // No number could start here; the rest of its line was discarded.
        endOfInput,  // Nothing more can be read: the input ended or failed, or its tied output did.
    };

    Kind kind;           // What the read found.
    std::int32_t value;  // The number read; 0 unless `kind` is number.

    friend bool operator==(const Reading&, const Reading&) = default;
};

// The most characters, sign and prefix included, that make up one number.
inline constexpr int maxNumberLength = 15;

// Reads one value from `in`, after flushing the stream tied to it:
//  - white space before the number is skipped, across lines;
//  - an optional "+" or "-" follows;
//  - "0x" or "0X" selects hexadecimal, any other leading 0 octal, any other
//    digit decimal, and the digits of that base are taken;
//  - at most maxNumberLength characters form the number; the character that
//    ends it, and anything past the limit, stay unread for the next read;
//  - a number outside the 32-bit range is clamped to the nearer limit.
// When no number can start (any other character, a lone sign, or "0x"
// without a hexadecimal digit), the rest of that line, through its newline,
// is discarded. Never holds more than the current character in memory.
//
// Nothing is read when `in` has already ended or failed, or when the tied
// output cannot be written: nobody would see the prompt being answered. A
// stream buffer that throws leaves `in` bad, as in the standard extractors.
[[nodiscard]] Reading readValue(std::istream& in);

// Waits for one character that is not white space and consumes it; returns
// as well when the input ends. Flushes the stream tied to `in` first, and
// reads nothing when readValue() would not.
void waitForSymbol(std::istream& in);

}  // namespace dlist

#endif  // DLIST_READER_H
