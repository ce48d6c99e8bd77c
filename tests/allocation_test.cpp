// Tests of node allocation: one node per added value, every node released,
// and an allocation that fails leaves the list and the dialogue intact.
#include <cstdint>
#include <functional>
#include <new>
#include <sstream>
#include <string>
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
    // With no argument no allocation fails; both counters start from zero here and run on to the
    // end of the test, so each expected count below is a running total.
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
    // The three nodes are gone by now, so this call meets an empty list and must leave the release
    // count at 3.
    list.deleteFromHead();  // Nothing left to release.
    EXPECT_EQ(allocation_fault::nodeReleases(), 3);
    EXPECT_EQ(allocation_fault::nodeAllocations(), 3);
}

TEST(NodeAllocationTest, DestroyingAListReleasesEveryNode)
{
    allocation_fault::watchNodes();
    {
        // The inner block ends the list's life before the counts are read, so the releases counted
        // are the destructor's.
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
        // Empty, one node and several nodes differ in their ends: both null, both the same node,
        // two different nodes.
        for (const Values& before : {Values{}, Values{1}, Values{1, 2, 3}}) {
            SCOPED_TRACE(std::string(operation.name) + " on a list of " + std::to_string(before.size()));
            List list;
            for (const std::int32_t value : before) {
                list.addToTail(value);
            }
            // Kept as addresses, so that a list rebuilt with equal values would not pass as
            // untouched.
            const Node* const first = list.firstNode();
            const Node* const last = list.lastNode();

            // Must follow the filling above, whose first allocation would otherwise throw.
            // Watching stays on into the next round, but the count is then past 1, so filling that
            // list succeeds.
            allocation_fault::watchNodes(1);
            EXPECT_THROW(operation.add(list, 9), std::bad_alloc);
            EXPECT_TRUE(holds(list, before));
            EXPECT_EQ(list.firstNode(), first);
            EXPECT_EQ(list.lastNode(), last);

            operation.add(list, 9);  // The next allocation succeeds.
            // Only the length is compared, since the two operations put the 9 at opposite ends.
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

    // One node is allocated per value, so the second allocation is the one for 2.
    allocation_fault::watchNodes(2);
    dialogue.run();

    const std::string one = listing("1", "1");
    const std::string both = listing("1, 3", "3, 1");
    // One pass per value read: 1 is added, 2 fails and leaves the listing unchanged, 3 is added,
    // and -1 adds nothing before the closing.
    EXPECT_EQ(out.str(), greeting + pass(one) + pass(one) + pass(both) + pass(both) + closing(both));
    EXPECT_EQ(err.str(), "dlist: out of memory; the value 2 was not added\n");
    EXPECT_TRUE(holds(dialogue.list(), {1, 3}));
}

}  // namespace
}  // namespace dlist::test
