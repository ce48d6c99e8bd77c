// Tests of node allocation: one node per added value, every node released,
// and an allocation that fails leaves the list and the dialogue intact.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "allocation_fault.h"
#include "dialogue.h"
#include "list.h"
#include "list_gtest.h"
#include "transcript.h"

namespace dlist::test {
namespace {

using Values = std::vector<std::int32_t>;

TEST(NodeAllocationTest, EachAddAllocatesOneNodeAndEachDeleteReleasesOne)
{
    List list;
    allocation_fault::watchNodes();

    list.addToTail(1);
    EXPECT_EQ(allocation_fault::nodeAllocations(), 1);
    list.addToTail(2);
    list.addToHead(0);
    EXPECT_EQ(allocation_fault::nodeAllocations(), 3);

    list.deleteFromHead();
    EXPECT_EQ(allocation_fault::nodeReleases(), 1);
    list.deleteFromTail();
    EXPECT_EQ(allocation_fault::nodeReleases(), 2);
    list.deleteFromTail();
    list.deleteFromHead();  // Nothing left to release.
    EXPECT_EQ(allocation_fault::nodeReleases(), 3);
    EXPECT_EQ(allocation_fault::nodeAllocations(), 3);
}

TEST(NodeAllocationTest, DestroyingAListReleasesEveryNode)
{
    allocation_fault::watchNodes();
    {
        List list;
        for (std::int32_t value = 0; value < 5; ++value) {
            list.addToTail(value);
        }
    }
    EXPECT_EQ(allocation_fault::nodeAllocations(), 5);
    EXPECT_EQ(allocation_fault::nodeReleases(), 5);
}

// An operation that adds a value.
struct Add {
    const char* name;                              // What it is called.
    std::function<void(List&, std::int32_t)> add;  // The operation.
};

TEST(FailedAllocationTest, LeavesTheListExactlyAsItWas)
{
    const std::vector<Add> adds = {
        {"addToTail", [](List& list, std::int32_t value) { list.addToTail(value); }},
        {"addToHead", [](List& list, std::int32_t value) { list.addToHead(value); }},
    };
    for (const Add& operation : adds) {
        for (const Values& before : {Values{}, Values{1}, Values{1, 2, 3}}) {
            SCOPED_TRACE(std::string(operation.name) + " on a list of " + std::to_string(before.size()));
            List list;
            for (const std::int32_t value : before) {
                list.addToTail(value);
            }
            const Node* const first = list.firstNode();
            const Node* const last = list.lastNode();

            allocation_fault::watchNodes(1);
            EXPECT_THROW(operation.add(list, 9), std::bad_alloc);
            EXPECT_TRUE(holds(list, before));
            EXPECT_EQ(list.firstNode(), first);
            EXPECT_EQ(list.lastNode(), last);

            operation.add(list, 9);  // The next allocation succeeds.
            EXPECT_EQ(valuesOf(list).size(), before.size() + 1);
        }
    }
}

TEST(FailedAllocationTest, DialogueSaysSoAndGoesOnWithTheNextValue)
{
    using namespace transcript;
    std::istringstream in("1 2 3\n-1\n");
    std::ostringstream out;
    std::ostringstream err;
    Dialogue dialogue(in, out, err);

    allocation_fault::watchNodes(2);
    dialogue.run();

    const std::string one = listing("1", "1");
    const std::string both = listing("1, 3", "3, 1");
    EXPECT_EQ(out.str(), greeting + pass(one) + pass(one) + pass(both) + pass(both) + closing(both));
    EXPECT_EQ(err.str(), "dlist: out of memory; the value 2 was not added\n");
    EXPECT_TRUE(holds(dialogue.list(), {1, 3}));
}

// An output buffer over room set aside beforehand, so that writing to it
// allocates nothing.
class PreparedBuffer : public std::streambuf {
public:
    explicit PreparedBuffer(std::size_t room) : room_(room)
    {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a put area is given by pointers.
        setp(room_.data(), room_.data() + room_.size());
    }

    // Everything written so far.
    [[nodiscard]] std::string text() const { return {pbase(), pptr()}; }

private:
    std::vector<char> room_;  // Where the text goes.
};

// Lists `list` with every allocation of `failFrom` bytes or more failing (0:
// none), into room set aside for `length` bytes; returns what was written.
std::string listWithAllocationsFailingFrom(const List& list, std::size_t failFrom, std::size_t length)
{
    PreparedBuffer buffer(length);
    std::ostream out(&buffer);
    allocation_fault::failAllocationsFrom(failFrom);
    list.print(out);
    allocation_fault::failAllocationsFrom(0);
    return buffer.text();
}

// Appends `count` values of every length and both signs to `list` and
// `values`.
void addValues(List& list, Values& values, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t value = (static_cast<std::int32_t>(values.size()) - 1000) * 7919;
        list.addToTail(value);
        values.push_back(value);
    }
}

TEST(FailedAllocationTest, AListingThatCannotKeepAnythingIsStillRight)
{
    // On a fresh thread nothing is kept for listing yet, and with every
    // allocation of 1 KiB or more failing nothing can be: each value is
    // formatted afresh, into a small buffer handed over piece by piece.
    List list;
    Values values;
    addValues(list, values, 3000);
    const std::string expected = transcript::listing(values);

    std::vector<std::string> listed;
    std::thread([&] {
        for (const std::size_t failFrom : {std::size_t{1024}, std::size_t{0}, std::size_t{1024}}) {
            listed.push_back(listWithAllocationsFailingFrom(list, failFrom, expected.size()));
        }
    }).join();

    ASSERT_EQ(listed.size(), 3U);
    for (const std::string& text : listed) {
        EXPECT_EQ(text, expected);
    }
}

TEST(FailedAllocationTest, AListingWhoseKeptTextCannotGrowIsStillRight)
{
    // What is kept for listing grows with the list. Here the list outgrows
    // it while larger allocations fail: what was kept is let go and nothing
    // larger can be had, so the listings go on without it, and keep text
    // again once memory is back.
    List list;
    Values values;
    std::vector<std::string> wrong;
    std::thread([&] {
        const auto listThrice = [&](std::size_t failFrom, const char* when) {
            const std::string expected = transcript::listing(values);
            for (int time = 1; time <= 3; ++time) {
                if (listWithAllocationsFailingFrom(list, failFrom, expected.size()) != expected) {
                    wrong.push_back(std::string(when) + ", listing " + std::to_string(time));
                }
            }
        };
        addValues(list, values, 1000);
        listThrice(0, "1,000 values");
        addValues(list, values, 2000);  // Past what was kept, for text and lines alike.
        listThrice(1024, "3,000 values, with allocations failing");
        list.deleteFromHead();
        values.erase(values.begin());
        listThrice(1024, "one deleted, with allocations failing");
        listThrice(0, "with memory back");
    }).join();

    EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
}  // namespace dlist::test
