// Fast decimal text of 32-bit values, for writing long listings.
#ifndef DLIST_DECIMAL_H
#define DLIST_DECIMAL_H

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace decimal {

// The room writeDecimal() needs at its output: a sign and ten digits.
inline constexpr int maxLength = 11;

namespace detail {

// The four digits of every number below 10^4, leading zeros kept: those of
// n are at [4 * n, 4 * n + 4).
inline constexpr std::array<char, 40'000> fourDigits = [] {
    std::array<char, 40'000> digits{};
    for (std::size_t n = 0; n < 10'000; ++n) {
        digits[4 * n] = static_cast<char>('0' + n / 1000);
        digits[4 * n + 1] = static_cast<char>('0' + n / 100 % 10);
        digits[4 * n + 2] = static_cast<char>('0' + n / 10 % 10);
        digits[4 * n + 3] = static_cast<char>('0' + n % 10);
    }
    return digits;
}();

}  // namespace detail

// Writes `value` in decimal at `out` as std::to_chars does: a "-" for
// negative values, no leading zeros. `out` must have maxLength bytes of
// room; nothing is stored past the text. Returns the end of the text.
//
// Values of nine or ten digits, most of all 32-bit values, take two table
// look-ups for their last eight digits and one for the first one or two,
// with no branch on the digits; shorter ones are left to std::to_chars.
inline char* writeDecimal(char* out, std::int32_t value) noexcept
{
    using detail::fourDigits;
    const bool negative = value < 0;
    const auto magnitude = negative ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    if (magnitude < 100'000'000) {
        return std::to_chars(out, out + maxLength, value).ptr;
    }
    out[0] = '-';
    out += negative ? 1 : 0;

    // The first digits, 1 to 42: the last two of their four, then the second
    // of those overwritten when there is only one.
    const std::uint32_t first = magnitude / 100'000'000;
    const std::uint32_t skip = first < 10 ? 1 : 0;
    std::memcpy(out, &fourDigits[4 * first + 2 + skip], 2);
    out += 2 - skip;

    const std::uint32_t last = magnitude % 100'000'000;
    std::memcpy(out, &fourDigits[4 * (last / 10'000)], 4);
    std::memcpy(out + 4, &fourDigits[4 * (last % 10'000)], 4);
    return out + 8;
}

}  // namespace decimal

#endif  // DLIST_DECIMAL_H
