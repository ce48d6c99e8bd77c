// Fast decimal text of 32-bit values, for writing long listings.
#ifndef DLIST_DECIMAL_H
#define DLIST_DECIMAL_H

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dlist::decimal {

// The room writeDecimal() needs at its output: a sign and ten digits.
inline constexpr int maxLength = 11;

namespace detail {

// The four digits of one number below 10^4, leading zeros kept.
struct FourDigits {
    char digits[4];  // NOLINT(*-avoid-c-arrays): plain arrays keep the table's constant evaluation short; see below.
};

// The four digits of every number below 10^4, those of n at [4 * n, 4 * n + 4).
// The groups are built one per step and then viewed as 40,000 bytes in a row:
// storing the digits one by one would take more constant-evaluation steps than
// MSVC and clang allow by default (100,000), and so would std::array, whose
// every access is a call.
inline constexpr std::array<char, 40'000> fourDigits = std::bit_cast<std::array<char, 40'000>>([] {
    struct {
        FourDigits groups[10'000];  // NOLINT(*-avoid-c-arrays): as above.
    } table{};
    for (unsigned n = 0; n < 10'000; ++n) {
        table.groups[n] = FourDigits{{static_cast<char>('0' + n / 1000), static_cast<char>('0' + n / 100 % 10),
            static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}};
    }
    return table;
}());

}  // namespace detail

// Writes `value` in decimal at `out` as std::to_chars does: a "-" for
// negative values, no leading zeros. `out` must have maxLength bytes of
// room; nothing is stored past the text. Returns the end of the text.
//
// Values of nine or ten digits, most of all 32-bit values, take two table
// look-ups for their last eight digits and one for the first one or two,
// with no branch on the digits; shorter ones are left to std::to_chars.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): the text is
// written through a raw pointer into a buffer with maxLength bytes of room.
inline char* writeDecimal(char* out, std::int32_t value) noexcept
{
    using detail::fourDigits;
    // The sign without a branch: in a list of random values it is a coin toss,
    // and a mispredicted branch costs more than formatting the whole value.
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t negative = bits >> 31;
    const std::uint32_t magnitude = (bits ^ (0U - negative)) + negative;
    if (magnitude < 100'000'000) {
        return std::to_chars(out, out + maxLength, value).ptr;
    }
    out[0] = '-';
    out += negative;

    // The first digits, 1 to 21: the last two of their four, then the second
    // of those overwritten when there is only one.
    const std::uint32_t first = magnitude / 100'000'000;
    const std::uint32_t skip = first < 10 ? 1 : 0;
    std::memcpy(out, &fourDigits[std::size_t{4} * first + 2 + skip], 2);
    out += 2 - skip;

    const std::uint32_t last = magnitude % 100'000'000;
    std::memcpy(out, &fourDigits[std::size_t{4} * (last / 10'000)], 4);
    std::memcpy(out + 4, &fourDigits[std::size_t{4} * (last % 10'000)], 4);
    return out + 8;
}
// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

}  // namespace dlist::decimal

#endif  // DLIST_DECIMAL_H
