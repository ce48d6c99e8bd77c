// Tests of the doubly linked list: its operations and its links.
#include "list.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_gtest.h"
#include "modelled_list.h"

namespace dlist::test {
namespace {

using Values = std::vector<std::int32_t>;

// Checks a doubly linked list by running its operations and comparing what it then holds with the
// expected values, and in places by following the node pointers directly. Small cases with values
// written out by hand cover adding and deleting at both ends, down to the empty list. The last
// test runs a long random mix of the same four operations and compares the list with a deque after
// each step.
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

class ListTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may change these lists without
    // affecting another.
    ListTest()
    {
        fill(one_, {7});
        fill(three_, {1, 2, 3});
    }

    List empty_;  // Never changed by a test unless it says so.
    List one_;    // Holds 7.
    List three_;  // Holds 1, 2, 3.
};

TEST_F(ListTest, NewListIsEmpty)
{
    EXPECT_EQ(empty_.firstNode(), nullptr);
    EXPECT_EQ(empty_.lastNode(), nullptr);
    EXPECT_TRUE(holds(empty_, {}));
}

TEST_F(ListTest, AddToTailOnEmptyListGivesOneNodeThatIsBothEnds)
{
    const Node* const node = one_.firstNode();
    // Stops the test here on null, since the checks below read through the pointer.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node, one_.lastNode());
    EXPECT_EQ(node->value, 7);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(node->prev, nullptr);
}

TEST(ListBuildTest, AddToTailLinksEachNewNodeAfterTheLast)
{
    List list;
    Values expected;
    for (const std::int32_t value : {1, 2, 3}) {
        list.addToTail(value);
        expected.push_back(value);
        EXPECT_TRUE(holds(list, expected));
        EXPECT_EQ(list.lastNode()->value, value);
    }
}

TEST_F(ListTest, AddToHeadPrepends)
{
    List list;
    fill(list, {1, 2});
    // Keeps the address of the node holding 1, to check below that prepending links this same node
    // back to the new head.
    const Node* const one = list.firstNode();

    list.addToHead(5);

    EXPECT_TRUE(holds(list, {5, 1, 2}));
    EXPECT_EQ(one->prev, list.firstNode());
    EXPECT_EQ(list.lastNode()->value, 2);

    empty_.addToHead(9);
    EXPECT_TRUE(holds(empty_, {9}));
}

// A deletion at one end of a list, and what it leaves.
struct DeleteCase {
    const char* name;        // Which end, and what the list held.
    void (List::*remove)();  // The deletion.
    Values before;           // What the list held.
    Values after;            // What it holds after the deletion.
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeleteCase.
void PrintTo(const DeleteCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListDeleteTest : public testing::TestWithParam<DeleteCase> {};

TEST_P(ListDeleteTest, UnlinksOneNodeAtItsEnd)
{
    const DeleteCase& c = GetParam();
    List list;
    fill(list, c.before);
    (list.*c.remove)();
    EXPECT_TRUE(holds(list, c.after));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ends, ListDeleteTest,
    testing::Values(
        DeleteCase{"head of three", &List::deleteFromHead, {1, 2, 3}, {2, 3}},
        DeleteCase{"head of one", &List::deleteFromHead, {7}, {}},
        DeleteCase{"head of none", &List::deleteFromHead, {}, {}},
        DeleteCase{"tail of three", &List::deleteFromTail, {1, 2, 3}, {1, 2}},
        DeleteCase{"tail of one", &List::deleteFromTail, {7}, {}},
        DeleteCase{"tail of none", &List::deleteFromTail, {}, {}}));
// clang-format on

TEST_F(ListTest, EmptiedListStartsAgainLikeANewOne)
{
    // From 1, 2, 3 this leaves 2, 3, then 2, then nothing: the last deletion takes a node that is
    // both head and tail.
    three_.deleteFromHead();
    three_.deleteFromTail();
    three_.deleteFromHead();
    ASSERT_TRUE(holds(three_, {}));

    // A head or tail pointer left over from the deleted nodes would show once new values are
    // linked in.
    three_.addToTail(4);
    three_.addToTail(5);
    EXPECT_TRUE(holds(three_, {4, 5}));
}

TEST_F(ListTest, StoresAnyValueIncludingDuplicates)
{
    // The dialogue takes -1 and -2 as commands, but to the list they are plain values.
    fill(empty_, {-1, -2, int32Min, int32Max, 0, 0});
    EXPECT_TRUE(holds(empty_, {-1, -2, int32Min, int32Max, 0, 0}));
}

TEST(ListModelTest, RandomOperationsMatchADeque)
{
    std::mt19937 random(20261215);
    // Additions and deletions are equally likely, so the list tends to stay short and deletions
    // can also meet it empty.
    std::uniform_int_distribution<int> operation(0, 3);
    std::uniform_int_distribution<std::int32_t> value(int32Min, int32Max);
    ModelledList both;
    for (int step = 0; step < 2000; ++step) {
        switch (operation(random)) {
        case 0:
            both.addToHead(value(random));
            break;
        case 1:
            both.addToTail(value(random));
            break;
        case 2:
            both.deleteFromHead();
            break;
        default:
            both.deleteFromTail();
            break;
        }
        // Stops at the first mismatch, as later steps would only build on a list that is already
        // wrong.
        ASSERT_TRUE(holds(both.list, Values(both.model.begin(), both.model.end()))) << "after step " << step;
    }
}

}  // namespace
}  // namespace dlist::test
