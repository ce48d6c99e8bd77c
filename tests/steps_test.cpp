// Tests of the marks where a front end may stop the list's operations and
// its listing, as a front end sees them through a registered hook: for each
// operation at 0, 1, 2 and 5 nodes, the stops in order, the statement each
// stands before, and where the list's ends and the operation's pointers
// point at that moment, against a model of the operation written from its
// description; and that each kind says truly what its statement changes.
#include "steps.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "list.h"
#include "stop_map.h"

namespace dlist::test {
namespace {

using steps::Does;
using steps::Kind;

// Where the names of the pointers point.
using Pointers = std::map<std::string, const Node*, std::less<>>;

// A stop as the test sees it: the mark's kind and the statement it stands
// before, the list's ends, the operation's pointers, and the value added.
struct Seen {
    const Kind* at;
    std::string statement;
    const Node* head;
    const Node* tail;
    Pointers pointers;
    std::optional<std::int32_t> value;
    const Node* read = nullptr;     // Where the kind's `reads` leads, before its statement.
    const Node* changed = nullptr;  // Where the kind before's `changes` leads, after its statement.
};

// A stop as the model expects it.
struct Expected {
    const Kind* at;
    const Node* head;
    const Node* tail;
    Pointers pointers;
    std::optional<std::int32_t> value;
};

// The statement the mark that begins on `line` of the file `name` stops
// before, as the build's map of the marks gives it, or "" where it has none.
std::string statementAt(std::string_view name, int line)
{
    for (const MappedMark& mark : mappedMarks) {
        if (name == mark.file && line == mark.mark) {
            return mark.statement;
        }
    }
    return "";
}

// Where the path `path` of a kind ("head", "last->next") leads at a stop
// with the list's ends `head` and `tail` and the operation's `pointers`:
// each link followed is read from the node before it, which is alive.
const Node* follow(std::string_view path, const Node* head, const Node* tail, const Pointers& pointers)
{
    if (path.empty()) {
        return nullptr;
    }
    const std::size_t arrow = path.find("->");
    const std::string_view base = path.substr(0, arrow);
    const Node* node = base == "head" ? head : base == "tail" ? tail : pointers.at(std::string(base));
    for (std::size_t at = arrow; at != std::string_view::npos;) {
        const std::size_t next = path.find("->", at + 2);
        const std::string_view link = path.substr(at + 2, next == std::string_view::npos ? next : next - at - 2);
        node = link == "next" ? node->next : node->prev;
        at = next;
    }
    return node;
}

// What the recording hook has seen since the fixture began.
std::vector<Seen>& seen()
{
    static std::vector<Seen> stops;
    return stops;
}

// The hook the test registers: it records each stop and goes on at once.
void record(const steps::Stop& stop)
{
    Seen entry{stop.kind, statementAt(stop.file, stop.line), stop.head, stop.tail, {}, std::nullopt};
    for (const steps::Pointer& pointer : stop.pointers) {
        entry.pointers.emplace(pointer.name, pointer.node);
    }
    if (stop.value != nullptr) {
        entry.value = *stop.value;
    }
    // A released node is not read: its kind reads nothing after it.
    if (stop.kind->does != Does::release) {
        entry.read = follow(stop.kind->reads, stop.head, stop.tail, entry.pointers);
    }
    if (!seen().empty()) {
        entry.changed = follow(seen().back().at->changes, stop.head, stop.tail, entry.pointers);
    }
    seen().push_back(std::move(entry));
}

// The nodes from head to tail, by address.
std::vector<const Node*> nodesOf(const List& list)
{
    std::vector<const Node*> nodes;
    for (const Node* node = list.firstNode(); node != nullptr; node = node->next) {
        nodes.push_back(node);
    }
    return nodes;
}

// The model of each operation's stops, from its description: given the list
// `before` the call, and, for an addition, the node it adds.

std::vector<Expected> addToHeadStops(const std::vector<const Node*>& before, const Node* node, std::int32_t value)
{
    const Node* const head = before.empty() ? nullptr : before.front();
    const Node* const tail = before.empty() ? nullptr : before.back();
    const Node* const newTail = before.empty() ? node : tail;
    std::vector<Expected> stops = {
        {&kinds::makeFirstNode, head, tail, {}, value},
        {&kinds::checkOldHead, head, tail, {{"node", node}}, {}},
        {before.empty() ? &kinds::setTailToNew : &kinds::linkOldHeadBack, head, tail, {{"node", node}}, {}},
        {&kinds::setHeadToNew, head, newTail, {{"node", node}}, {}},
        {&kinds::addToHeadReturns, node, newTail, {{"node", node}}, {}},
    };
    return stops;
}

std::vector<Expected> addToTailStops(const std::vector<const Node*>& before, const Node* node, std::int32_t value)
{
    const Node* const head = before.empty() ? nullptr : before.front();
    const Node* const tail = before.empty() ? nullptr : before.back();
    std::vector<Expected> stops = {{&kinds::checkHead, head, tail, {}, value}};
    if (before.empty()) {
        stops.push_back({&kinds::handOverToAddToHead, head, tail, {}, {}});
        const std::vector<Expected> handedOver = addToHeadStops(before, node, value);
        stops.insert(stops.end(), handedOver.begin(), handedOver.end());
        return stops;
    }
    stops.push_back({&kinds::makeLastNode, head, tail, {}, {}});
    stops.push_back({&kinds::walkStart, head, tail, {{"node", node}}, {}});
    // The loop's test before every hop, and once more where it ends the walk.
    for (std::size_t hop = 0; hop + 1 < before.size(); ++hop) {
        stops.push_back({&kinds::walkTest, head, tail, {{"node", node}, {"last", before[hop]}}, {}});
        stops.push_back({&kinds::walkHop, head, tail, {{"node", node}, {"last", before[hop]}}, {}});
    }
    const Pointers atTheEnd = {{"node", node}, {"last", tail}};
    stops.push_back({&kinds::walkTest, head, tail, atTheEnd, {}});
    stops.push_back({&kinds::linkLastToNew, head, tail, atTheEnd, {}});
    stops.push_back({&kinds::linkNewToLast, head, tail, atTheEnd, {}});
    stops.push_back({&kinds::setTail, head, tail, atTheEnd, {}});
    stops.push_back({&kinds::addToTailReturns, head, node, atTheEnd, {}});
    return stops;
}

std::vector<Expected> deleteFromHeadStops(const std::vector<const Node*>& before)
{
    if (before.empty()) {
        return {
            {&kinds::checkHeadToDelete, nullptr, nullptr, {}, {}}, {&kinds::nothingToDelete, nullptr, nullptr, {}, {}}};
    }
    const Node* const head = before.front();
    const Node* const tail = before.back();
    const Node* const second = before.size() > 1 ? before[1] : nullptr;
    const Pointers withSecond = {{"second", second}};
    std::vector<Expected> stops = {
        {&kinds::checkHeadToDelete, head, tail, {}, {}},
        {&kinds::takeSecond, head, tail, {}, {}},
        {&kinds::checkSecond, head, tail, withSecond, {}},
    };
    if (second != nullptr) {
        stops.push_back({&kinds::clearSecondsPrev, head, tail, withSecond, {}});
    }
    stops.push_back({&kinds::freeFirst, head, tail, withSecond, {}});
    stops.push_back({&kinds::moveHead, head, tail, withSecond, {}});
    stops.push_back({&kinds::checkEmpty, second, tail, withSecond, {}});
    if (second == nullptr) {
        stops.push_back({&kinds::clearTail, second, tail, withSecond, {}});
    }
    stops.push_back({&kinds::deleteFromHeadReturns, second, second == nullptr ? nullptr : tail, withSecond, {}});
    return stops;
}

std::vector<Expected> deleteFromTailStops(const std::vector<const Node*>& before)
{
    if (before.empty()) {
        return {{&kinds::checkHeadToDeleteLast, nullptr, nullptr, {}, {}},
            {&kinds::nothingToDeleteLast, nullptr, nullptr, {}, {}}};
    }
    const Node* const head = before.front();
    const Node* const tail = before.back();
    std::vector<Expected> stops = {
        {&kinds::checkHeadToDeleteLast, head, tail, {}, {}}, {&kinds::checkOnlyNode, head, tail, {}, {}}};
    if (before.size() == 1) {
        stops.push_back({&kinds::handOverToDeleteFromHead, head, tail, {}, {}});
        const std::vector<Expected> handedOver = deleteFromHeadStops(before);
        stops.insert(stops.end(), handedOver.begin(), handedOver.end());
        return stops;
    }
    stops.push_back({&kinds::walkToNextToLastStart, head, tail, {}, {}});
    // The loop's test at every node but the last, and a hop after each but
    // the next-to-last one.
    for (std::size_t at = 0; at + 2 < before.size(); ++at) {
        stops.push_back({&kinds::walkToNextToLastTest, head, tail, {{"nextToLast", before[at]}}, {}});
        stops.push_back({&kinds::walkToNextToLastHop, head, tail, {{"nextToLast", before[at]}}, {}});
    }
    const Node* const nextToLast = before[before.size() - 2];
    const Pointers atTheEnd = {{"nextToLast", nextToLast}};
    stops.push_back({&kinds::walkToNextToLastTest, head, tail, atTheEnd, {}});
    stops.push_back({&kinds::freeLast, head, tail, atTheEnd, {}});
    stops.push_back({&kinds::clearNextToLastsNext, head, tail, atTheEnd, {}});
    stops.push_back({&kinds::setTailToNextToLast, head, tail, atTheEnd, {}});
    stops.push_back({&kinds::deleteFromTailReturns, head, nextToLast, atTheEnd, {}});
    return stops;
}

// The listing's walks, which know neither end of the list: forwards from
// the first node, then backwards from the last, where the first ended; at
// each node the loop's test, and before each hop the value written.
std::vector<Expected> listingStops(const std::vector<const Node*>& nodes)
{
    std::vector<Expected> stops;
    if (nodes.empty()) {
        return stops;
    }
    const auto at = [&](const Kind* kind, const Node* node) {
        stops.push_back({kind, nullptr, nullptr, {{"node", node}}, {}});
    };
    const auto walk = [&](const Kind* test, const Kind* write, const Kind* hop, const Kind* end, auto first,
                          auto last) {
        for (auto node = first; node != last; ++node) {
            at(test, *node);
            at(write, *node);
            at(hop, *node);
        }
        at(test, *last);
        at(end, *last);
    };
    stops.push_back({&kinds::listingForwardStart, nullptr, nullptr, {}, {}});
    walk(&kinds::listingForwardTest, &kinds::listingForwardWrite, &kinds::listingForwardHop, &kinds::listingForwardEnd,
        nodes.begin(), nodes.end() - 1);
    walk(&kinds::listingBackwardTest, &kinds::listingBackwardWrite, &kinds::listingBackwardHop,
        &kinds::listingBackwardEnd, nodes.rbegin(), nodes.rend() - 1);
    return stops;
}

// Where a pointer points, for a message: its node's index before the call,
// "new", or null.
std::string nameOf(const Node* node, const std::vector<const Node*>& before)
{
    if (node == nullptr) {
        return "null";
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == node) {
            return "node " + std::to_string(i);
        }
    }
    return "the new node";
}

std::string describe(const Pointers& pointers, const std::vector<const Node*>& before)
{
    std::ostringstream text;
    for (const auto& [name, node] : pointers) {
        text << name << "=" << nameOf(node, before) << " ";
    }
    return text.str();
}

// Registers the recording hook for each test, and no hook after it.
class StepsTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        for (int value = 1; value <= GetParam(); ++value) {
            list_.addToTail(value);
        }
        before_ = nodesOf(list_);
        seen().clear();
        steps::setHook(&record);
    }

    void TearDown() override { steps::setHook(nullptr); }

    // Checks what the hook saw against `expected`, stop by stop.
    void expectStops(const std::vector<Expected>& expected) const
    {
        const std::vector<Seen>& stops = seen();
        ASSERT_EQ(stops.size(), expected.size());
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const Seen& stop = stops[i];
            const Expected& model = expected[i];
            SCOPED_TRACE("stop " + std::to_string(i) + ", " + model.at->name);
            ASSERT_STREQ(stop.at->name, model.at->name);
            EXPECT_NE(stop.statement, "") << "the build's map has no statement for this mark";
            EXPECT_EQ(nameOf(stop.head, before_), nameOf(model.head, before_)) << "head";
            EXPECT_EQ(stop.head, model.head) << "head";
            EXPECT_EQ(nameOf(stop.tail, before_), nameOf(model.tail, before_)) << "tail";
            EXPECT_EQ(stop.tail, model.tail) << "tail";
            EXPECT_EQ(stop.pointers, model.pointers)
                << describe(stop.pointers, before_) << "where the model has " << describe(model.pointers, before_);
            EXPECT_EQ(stop.value, model.value);
            // What the kind says its statement does is what it did: the
            // pointer or link it changes leads, at the next stop, where
            // what it reads led at this one.
            const Does does = stop.at->does;
            // (The listing's marks do not know head: its walk starts there.)
            const bool knowsWhatItReads = std::string_view(stop.at->operation) != "the listing" ||
                                          !std::string_view(stop.at->reads).starts_with("head");
            if (i + 1 < stops.size() && knowsWhatItReads &&
                (does == Does::store || does == Does::move || does == Does::hop)) {
                EXPECT_EQ(nameOf(stops[i + 1].changed, before_), nameOf(stop.read, before_))
                    << stop.at->changes << " after " << stop.statement;
            }
            if (i + 1 < stops.size() && does == Does::make) {
                EXPECT_EQ(nameOf(stops[i + 1].changed, before_), "the new node") << stop.at->changes;
            }
        }
    }

    List list_;                        // Holds 1 to GetParam().
    std::vector<const Node*> before_;  // Its nodes before the call.
};

TEST_P(StepsTest, AddToHeadStopsBeforeEachStatementWithItsPointers)
{
    list_.addToHead(-5);
    expectStops(addToHeadStops(before_, list_.firstNode(), -5));
}

TEST_P(StepsTest, AddToTailWalksFromHeadOneStopPerHop)
{
    list_.addToTail(-5);
    expectStops(addToTailStops(before_, list_.lastNode(), -5));
}

TEST_P(StepsTest, DeleteFromHeadStopsUntilTheSecondNodeIsHead)
{
    list_.deleteFromHead();
    expectStops(deleteFromHeadStops(before_));
}

TEST_P(StepsTest, DeleteFromTailWalksToTheNextToLastNode)
{
    list_.deleteFromTail();
    expectStops(deleteFromTailStops(before_));
}

TEST_P(StepsTest, ListingWalksForwardsThenBackwards)
{
    std::ostringstream out;
    list_.print(out);
    expectStops(listingStops(before_));
}

// The listing of `list` as it is written now.
std::string listingOf(const List& list)
{
    std::ostringstream out;
    list.print(out);
    return out.str();
}

// The listing of `list` as it is written with no hook registered: the fast
// way. The hook stays removed.
std::string fastListingOf(const List& list)
{
    steps::setHook(nullptr);
    return listingOf(list);
}

// The listing walked for a front end to show writes what the fast one
// writes, the longest values and the ends of the range included.
TEST_P(StepsTest, ListingWalkedWritesTheBytesOfTheFastOne)
{
    for (const std::int32_t value : {-2147483647 - 1, 2147483647, 0, -1, 1000000000}) {
        list_.addToHead(value);
    }
    const std::string walked = listingOf(list_);
    ASSERT_FALSE(seen().empty());
    EXPECT_EQ(walked, fastListingOf(list_));
    EXPECT_NE(walked.find("-2147483648"), std::string::npos);
}

// A front end that wants no stops in the listing has it written the fast
// way: no stop at all, the same bytes.
TEST_P(StepsTest, ListingNotWantedIsWrittenTheFastWay)
{
    steps::setHook(&record, [](const Kind& kind) { return std::string_view(kind.operation) != "the listing"; });
    const std::string wantedNot = listingOf(list_);
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(wantedNot, fastListingOf(list_));
}

TEST_P(StepsTest, NoStopsOnceTheHookIsRemoved)
{
    steps::setHook(nullptr);
    list_.addToTail(1);
    list_.deleteFromHead();
    std::ostringstream out;
    list_.print(out);
    EXPECT_TRUE(seen().empty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, StepsTest, testing::Values(0, 1, 2, 5),
    [](const testing::TestParamInfo<int>& length) { return "Nodes" + std::to_string(length.param); });

}  // namespace
}  // namespace dlist::test
