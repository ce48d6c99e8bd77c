// Tests of the decimal text of 32-bit values, against std::to_chars.
#include "decimal.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace dlist::test {
namespace {

// Checks writeDecimal() with std::to_chars as the reference. Both tests send their values through
// one helper, which formats a value both ways and compares the texts, then the bytes after the
// end. One test aims at the limits and at the places where the number of digits changes; the other
// strides over the whole range and adds a million random values.
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// Passes when writeDecimal() writes what std::to_chars does for `value`, and
// stores nothing past it.
testing::AssertionResult writesLikeToChars(std::int32_t value)
{
    std::array<char, 32> expected{};
    const char* const expectedEnd = std::to_chars(expected.begin(), expected.end(), value).ptr;

    std::array<char, 32> written{};
    // No decimal text contains '#', so a byte stored after the returned end shows up, and an end
    // returned too far on makes the texts differ.
    written.fill('#');
    const char* const end = decimal::writeDecimal(written.data(), value);

    const std::string_view want(expected.data(), static_cast<std::size_t>(expectedEnd - expected.data()));
    const std::string_view got(written.data(), static_cast<std::size_t>(end - written.data()));
    if (got != want) {
        return testing::AssertionFailure() << value << " was written as \"" << got << "\"";
    }
    if (std::string_view(end, static_cast<std::size_t>(written.end() - end)).find_first_not_of('#') !=
        std::string_view::npos) {
        return testing::AssertionFailure() << value << ": something was stored past the text";
    }
    return testing::AssertionSuccess();
}

TEST(DecimalTest, LimitsAndEveryPowerOfTenAndItsNeighbours)
{
    std::vector<std::int64_t> values = {0, int32Min, int32Max, int32Min + 1, int32Max - 1};
    // The counter has 64 bits because its last step reaches 10,000,000,000, past the 32-bit range,
    // before the loop ends.
    for (std::int64_t power = 1; power <= 1'000'000'000; power *= 10) {
        for (std::int64_t near = power - 3; near <= power + 3; ++near) {
            values.push_back(near);
            values.push_back(-near);
        }
    }
    for (const std::int64_t value : values) {
        EXPECT_TRUE(writesLikeToChars(static_cast<std::int32_t>(value)));
    }
}

TEST(DecimalTest, ValuesAcrossTheWholeRange)
{
    // A stride that is prime to every power of ten meets every digit pattern.
    for (std::int64_t value = int32Min; value <= int32Max; value += 4'099) {
        ASSERT_TRUE(writesLikeToChars(static_cast<std::int32_t>(value)));
    }
    std::mt19937 random(20261215);
    for (int i = 0; i < 1'000'000; ++i) {
        // The generator yields 32 unsigned bits; the cast turns the upper half into negative
        // values.
        ASSERT_TRUE(writesLikeToChars(static_cast<std::int32_t>(random())));
    }
}

}  // namespace
}  // namespace dlist::test
