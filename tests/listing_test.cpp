// Tests of the two-way listing: what it writes, and that what it keeps for
// the next listing never makes it wrong.
#include "listing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list.h"
#include "modelled_list.h"
#include "recording_buffer.h"
#include "transcript.h"

namespace dlist::test {
namespace {

using Values = std::vector<std::int32_t>;

constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// The listing of a list holding `values`, written the plain way.
std::string plainListing(const std::deque<std::int32_t>& values)
{
    return transcript::listing(Values(values.begin(), values.end()));
}

// The listing a list holding `values` must write.
struct ListingCase {
    Values values;         // What the list holds.
    std::string expected;  // The whole listing.
};

void PrintTo(const ListingCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.values);
}

class ListingTest : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingTest, WritesBothChains)
{
    List list;
    fill(list, GetParam().values);
    std::ostringstream out;
    list.print(out);
    EXPECT_EQ(out.str(), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lists, ListingTest,
    testing::Values(
        ListingCase{{}, ""},
        ListingCase{{7},
            "---List looking from the head-------\n7\n"
            "---List looking from the tail-------\n7\n"},
        ListingCase{{10, -5, 3},
            "---List looking from the head-------\n10, -5, 3\n"
            "---List looking from the tail-------\n3, -5, 10\n"},
        ListingCase{{4, 4},
            "---List looking from the head-------\n4, 4\n"
            "---List looking from the tail-------\n4, 4\n"},
        ListingCase{{int32Min, 0, int32Max},
            "---List looking from the head-------\n-2147483648, 0, 2147483647\n"
            "---List looking from the tail-------\n2147483647, 0, -2147483648\n"}));
// clang-format on

TEST(ListingLongTest, LongListIsWrittenWhole)
{
    // Long enough that one line outgrows any small buffer several times over,
    // with values of both signs and of every length from one digit to ten.
    List list;
    std::deque<std::int32_t> values;
    for (std::int64_t i = 0; i < 20000; ++i) {
        std::int64_t power = 1;
        for (std::int64_t digits = i % 10; digits > 0; --digits) {
            power *= 10;
        }
        const auto value = static_cast<std::int32_t>((i % 2 == 0 ? -1 : 1) * (power + i % power));
        list.addToHead(value);
        values.push_front(value);
    }
    std::ostringstream out;
    list.print(out);
    EXPECT_EQ(out.str(), plainListing(values));
}

TEST(ListingLongTest, StaysRightWhateverChangesBetweenListings)
{
    // Two lists listed in turn, changed at both ends between listings, with
    // values from a small range so that a position often gets another value
    // of the same length; one list outgrows the memory of listed text.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> operation(0, 9);
    std::uniform_int_distribution<std::int32_t> small(-30, 30);
    std::uniform_int_distribution<std::int32_t> any(int32Min, int32Max);
    std::array<ModelledList, 2> lists;
    for (std::size_t step = 0; step < 3000; ++step) {
        const std::size_t which = step % 2;
        ModelledList& both = lists[which];
        const std::int32_t value = step % 3 == 0 ? any(random) : small(random);
        switch (operation(random)) {
        case 0:
            both.deleteFromHead();
            break;
        case 1:
            both.deleteFromTail();
            break;
        case 2:
            both.addToHead(value);
            break;
        default:
            for (int i = which == 0 ? 1 : 8; i > 0; --i) {  // The second list grows past 5,000 values.
                both.addToTail(value + i);
            }
            break;
        }
        std::ostringstream out;
        both.list.print(out);
        ASSERT_EQ(out.str(), plainListing(both.model)) << "after step " << step;
    }
    EXPECT_GT(lists[1].model.size(), 5000U);
}

// A list built, then changed and listed over and over, each listing checked
// against plain formatting: what the listing keeps between listings must
// never show.
struct ListingRunCase {
    const char* name;                                    // What the run puts the listing through.
    Values first;                                        // What the list holds before the first listing.
    std::size_t listings;                                // How many times it is changed and listed.
    void (*change)(ModelledList&, std::size_t listing);  // The change before each listing.
};

void PrintTo(const ListingRunCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListingRunTest : public testing::TestWithParam<ListingRunCase> {};

TEST_P(ListingRunTest, EveryListingIsTheListAsItIsNow)
{
    const ListingRunCase& c = GetParam();
    ModelledList both;
    for (const std::int32_t value : c.first) {
        both.addToTail(value);
    }
    for (std::size_t listing = 0; listing < c.listings; ++listing) {
        c.change(both, listing);
        std::ostringstream out;
        both.list.print(out);
        ASSERT_EQ(out.str(), plainListing(both.model)) << "listing " << listing << " of " << both.model.size();
    }
}

// `count` values from a generator seeded with `seed`, from `low` to `high`,
// each times `scale`.
Values randomValues(
    std::size_t count, unsigned seed, std::int32_t low = int32Min, std::int32_t high = int32Max, std::int32_t scale = 1)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> value(low, high);
    Values values(count);
    for (std::int32_t& v : values) {
        v = value(random) * scale;
    }
    return values;
}

// The value at `i` of a long run of values that never repeat nearby.
std::int32_t distinct(std::size_t i)
{
    return static_cast<std::int32_t>(i % 1000003) * 2147 + 1;
}

// The first `count` of those values.
Values distinctValues(std::size_t count)
{
    Values values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = distinct(i);
    }
    return values;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, ListingRunTest, testing::Values(
    // Zeros, the value an entry holds before anything is listed, so that
    // every place is served from what an entry starts as.
    ListingRunCase{"many zeros, listed twice", Values(5000, 0), 2, [](ModelledList&, std::size_t) {}},
    // Grows by one value a listing, from below 1,024 values to past 3,072,
    // and changes at both ends: past each step at which what is kept grows,
    // just below, at and just above.
    ListingRunCase{"growing past each step of what is kept", randomValues(1000, 20261217), 2100,
        [](ModelledList& both, std::size_t listing) {
            both.addToTail(distinct(2 * listing));
            both.addToTail(distinct(2 * listing + 1));
            both.deleteFromHead();
        }},
    // Each deletion at the head moves every value one place toward it, and
    // what is kept for each place follows. A thousand in a row, each with a
    // value added at the tail, with values that repeat, so that a place
    // often meets the value it held before.
    ListingRunCase{"a thousand deletions at the head in a row", randomValues(2000, 20261218, -40, 40, 1000003), 1000,
        [](ModelledList& both, std::size_t listing) {
            both.deleteFromHead();
            both.addToTail(static_cast<std::int32_t>(listing % 81 - 40) * 1000003);
        }},
    // A list of 1,024 values, which fills what is kept for it to the last
    // place (it grows 1,024 places at a time), loses its head 300 times,
    // and each time gets at its tail the value whose bytes spell "ing ":
    // the text that the room for a line holds there ("---List looking..."),
    // just past the last entry. Were that text moved into the last entry,
    // with the deletions followed, it would be taken for the tail's.
    ListingRunCase{"deletions at the head of a list that fills what is kept", distinctValues(1024), 300,
        [](ModelledList& both, std::size_t) {
            both.deleteFromHead();
            both.addToTail(0x20676e69);
        }}));
// clang-format on

// A value listed at a place, then another listed at the same place.
struct ReplacedValue {
    std::int32_t first;   // What the place held.
    std::int32_t second;  // What it holds next.
};

TEST(ListingMemoTest, AValueReplacedAtItsPlaceIsListedAsItIsNow)
{
    // Each second value differs from the first in one byte only.
    const std::vector<ReplacedValue> cases = {
        {65541, 5},                // 0x00010005, 0x00000005: the third byte.
        {16777221, 5},             // 0x01000005, 0x00000005: the fourth byte.
        {0x01020304, 0x01020305},  // The first byte.
        {0x01020304, 0x01020404},  // The second byte.
        {0x01020304, 0x01030304},  // The third byte.
        {0x01020304, 0x02020304},  // The fourth byte.
        {-1, 0x7fffffff},          // Only the sign bit.
    };
    for (const ReplacedValue& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        ModelledList both;
        both.addToTail(c.first);
        std::ostringstream before;
        both.list.print(before);
        ASSERT_EQ(before.str(), plainListing(both.model));

        both.deleteFromHead();
        both.addToTail(c.second);
        std::ostringstream after;
        both.list.print(after);
        EXPECT_EQ(after.str(), plainListing(both.model));
    }
}

// Lists `list` through `listing`; returns what it wrote.
std::string listThrough(Listing& listing, const List& list)
{
    std::ostringstream out;
    listing.write(out, list.firstNode());
    return out.str();
}

TEST(ListingLimitTest, AListingThatCannotKeepAnythingIsStillRight)
{
    // Nothing is kept: each value is formatted afresh, into a small buffer
    // handed over piece by piece.
    ModelledList both;
    for (const std::int32_t value : randomValues(3000, 20261219)) {
        both.addToTail(value);
    }
    Listing listing(0);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_EQ(listThrough(listing, both.list), plainListing(both.model));
        EXPECT_EQ(listing.keptBytes(), 0U);
    }
}

TEST(ListingLimitTest, AListingWhoseKeptTextCannotGrowIsStillRight)
{
    // What is kept grows with the list. Here the list outgrows the most it
    // may keep: what was kept is let go and nothing larger is had, so the
    // listings go on without it, and keep text again under a listing that
    // may keep more.
    constexpr std::size_t mostBytes = std::size_t{64} * 1024;  // Enough for 1,000 values, not for 3,000.
    ModelledList both;
    Listing listing(mostBytes);
    Listing unlimited;
    const auto listThrice = [&](Listing& through, const char* when) {
        for (int time = 1; time <= 3; ++time) {
            SCOPED_TRACE(std::string(when) + ", listing " + std::to_string(time));
            EXPECT_EQ(listThrough(through, both.list), plainListing(both.model));
        }
    };
    for (const std::int32_t value : randomValues(1000, 20261220)) {
        both.addToTail(value);
    }
    listThrice(listing, "1,000 values");
    EXPECT_GT(listing.keptBytes(), 0U);
    EXPECT_LE(listing.keptBytes(), mostBytes);
    for (const std::int32_t value : randomValues(2000, 20261221)) {
        both.addToTail(value);
    }
    listThrice(listing, "3,000 values, past what may be kept");
    EXPECT_EQ(listing.keptBytes(), 0U);
    both.deleteFromHead();
    listThrice(listing, "one deleted");
    listThrice(unlimited, "through a listing that may keep more");
    EXPECT_GT(unlimited.keptBytes(), mostBytes);
}

TEST(ListingFlushTest, FlushesAtTheEndOfEachValueLineOnly)
{
    List list;
    fill(list, {1, 22});
    RecordingBuffer buffer;
    std::ostream out(&buffer);

    list.print(out);

    const std::string& text = buffer.text();
    const std::size_t firstLineEnd = text.find("1, 22\n") + 6;
    EXPECT_EQ(buffer.flushes(), (std::vector<std::size_t>{firstLineEnd, text.size()}));
}

// The dialogue's heading before a listing goes to the stream in one piece
// with the first line; alone, before an empty list's nothing; and with a
// list too short to be kept, or one past what a listing may keep.
TEST(ListingLeadTest, GoesOutInOnePieceWithTheFirstLine)
{
    const std::string lead = "\n\nThe list contents now: \n";
    for (const std::size_t mostBytes : {Listing::unlimited, std::size_t{0}}) {
        List list;
        fill(list, {1, 22});
        Listing listing(mostBytes);
        RecordingBuffer buffer;
        std::ostream out(&buffer);

        listing.write(out, list.firstNode(), lead);

        ASSERT_FALSE(buffer.pieces().empty());
        EXPECT_EQ(buffer.pieces().front(), lead + std::string(Listing::headHeading) + "1, 22\n") << mostBytes;
        EXPECT_EQ(buffer.text(),
            lead + std::string(Listing::headHeading) + "1, 22\n" + std::string(Listing::tailHeading) + "22, 1\n");
    }
    RecordingBuffer buffer;
    std::ostream out(&buffer);
    Listing listing;
    listing.write(out, nullptr, lead);
    EXPECT_EQ(buffer.text(), lead);
    EXPECT_EQ(buffer.flushes(), std::vector<std::size_t>{});
}

}  // namespace
}  // namespace dlist::test
