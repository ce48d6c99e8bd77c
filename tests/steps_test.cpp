// Tests of the marks where a front end may stop the list's operations and
// its listing, as a front end sees them through a registered hook: for each
// operation at 0, 1, 2 and 5 nodes, the stops in order, the statement each
// stands before, and where the list's ends and the operation's pointers
// point at that moment, against a model of the operation written from its
// description.
#include "steps.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "list.h"

namespace dlist::test {
namespace {

using steps::At;

// Where the names of the pointers point.
using Pointers = std::map<std::string, const Node*, std::less<>>;

// A stop as the test sees it: the mark's kind and the statement it stands
// before, the list's ends, the operation's pointers, and the value added.
struct Seen {
    At at;
    std::string statement;
    const Node* head;
    const Node* tail;
    Pointers pointers;
    std::optional<std::int32_t> value;
};

// A stop as the model expects it; the statement is the kind's (statementOf).
struct Expected {
    At at;
    const Node* head;
    const Node* tail;
    Pointers pointers;
    std::optional<std::int32_t> value;
};

// The statement that a mark of each kind stands before, as written.
std::string statementOf(At at)
{
    static const std::map<At, std::string> statements = {
        {At::makeFirstNode, "Node* const node = new Node{value, head, nullptr};"},
        {At::checkOldHead, "if (head != nullptr) {"},
        {At::linkOldHeadBack, "head->prev = node;"},
        {At::setTailToNew, "tail = node;"},
        {At::setHeadToNew, "head = node;"},
        {At::addToHeadReturns, "}"},
        {At::checkHead, "if (head == nullptr) {"},
        {At::handOverToAddToHead, "addToHead(value);"},
        {At::makeLastNode, "Node* const node = new Node{value, nullptr, nullptr};"},
        {At::walkStart, "Node* last = head;"},
        {At::walkTest, "while (last->next != nullptr) {"},
        {At::walkHop, "last = last->next;"},
        {At::linkLastToNew, "last->next = node;"},
        {At::linkNewToLast, "node->prev = last;"},
        {At::setTail, "tail = node;"},
        {At::addToTailReturns, "}"},
        {At::checkHeadToDelete, "if (head == nullptr) {"},
        {At::nothingToDelete, "return;"},
        {At::takeSecond, "Node* const second = head->next;"},
        {At::checkSecond, "if (second != nullptr) {"},
        {At::clearSecondsPrev, "second->prev = nullptr;"},
        {At::freeFirst, "delete head;"},
        {At::moveHead, "head = second;"},
        {At::checkEmpty, "if (head == nullptr) {"},
        {At::clearTail, "tail = nullptr;"},
        {At::deleteFromHeadReturns, "}"},
        {At::checkHeadToDeleteLast, "if (head == nullptr) {"},
        {At::nothingToDeleteLast, "return;"},
        {At::checkOnlyNode, "if (head->next == nullptr) {"},
        {At::handOverToDeleteFromHead, "deleteFromHead();"},
        {At::walkToNextToLastStart, "Node* nextToLast = head;"},
        {At::walkToNextToLastTest, "while (nextToLast->next->next != nullptr) {"},
        {At::walkToNextToLastHop, "nextToLast = nextToLast->next;"},
        {At::freeLast, "delete nextToLast->next;"},
        {At::clearNextToLastsNext, "nextToLast->next = nullptr;"},
        {At::setTailToNextToLast, "tail = nextToLast;"},
        {At::deleteFromTailReturns, "}"},
        {At::listingForwardStart, "const Node* node = head;"},
        {At::listingForwardTest, "while (node->next != nullptr) {"},
        {At::listingForwardWrite, "out << node->value << \", \";"},
        {At::listingForwardHop, "node = node->next;"},
        {At::listingForwardEnd, "out << node->value << '\\n' << std::flush;"},
        {At::listingBackwardTest, "while (node->prev != nullptr) {"},
        {At::listingBackwardWrite, "out << node->value << \", \";"},
        {At::listingBackwardHop, "node = node->prev;"},
        {At::listingBackwardEnd, "out << node->value << '\\n' << std::flush;"},
    };
    return statements.at(at);
}

// The lines of the source file `name` in src/core/.
const std::vector<std::string>& linesOf(const std::string& name)
{
    static std::map<std::string, std::vector<std::string>> files;
    auto [file, added] = files.try_emplace(name);
    if (added) {
        std::ifstream in(std::string(DLIST_SOURCE_DIR) + "/src/core/" + name);
        for (std::string line; std::getline(in, line);) {
            file->second.push_back(line);
        }
    }
    return file->second;
}

// The line at `at` of `lines` without its indent or a comment at its end.
std::string codeOf(const std::vector<std::string>& lines, std::size_t at)
{
    std::string text = lines[at];
    text.erase(0, text.find_first_not_of(' '));
    if (const std::size_t comment = text.find("  //"); comment != std::string::npos) {
        text.erase(comment);
    }
    return text;
}

// Where the "}" at `at` of `lines` closes a loop's body, the loop's head;
// otherwise the "}" itself.
std::string loopHeadOr(const std::vector<std::string>& lines, std::size_t at)
{
    for (std::size_t open = at, depth = 0; open-- > 0;) {
        std::string opener = codeOf(lines, open);
        depth += opener.starts_with("}") ? 1 : 0;
        if (opener.ends_with("{") && depth-- == 0) {
            return opener.starts_with("while (") || opener.starts_with("for (") ? opener : codeOf(lines, at);
        }
    }
    return codeOf(lines, at);
}

// The first statement after the mark that begins on `line` of the file
// `name` (and may run onto more lines): the next line that is not a
// comment, without its indent or a comment at its end. A mark at the end
// of a loop's body stands before the loop's test, evaluated again: its
// statement is the loop's head.
std::string statementAfter(const std::string& name, int line)
{
    const std::vector<std::string>& lines = linesOf(name);
    auto at = static_cast<std::size_t>(line) - 1;
    while (at < lines.size() && !lines[at].ends_with(");")) {
        ++at;
    }
    for (++at; at < lines.size(); ++at) {
        std::string text = codeOf(lines, at);
        if (text.empty() || text.starts_with("//")) {
            continue;
        }
        return text == "}" ? loopHeadOr(lines, at) : text;
    }
    return "(no statement after line " + std::to_string(line) + " of " + name + ")";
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
    const bool listing = stop.at >= At::listingForwardStart;
    Seen entry{stop.at, statementAfter(listing ? "listing.cpp" : "list.cpp", stop.line), stop.head, stop.tail, {},
        std::nullopt};
    for (const steps::Pointer& pointer : stop.pointers) {
        entry.pointers.emplace(pointer.name, pointer.node);
    }
    if (stop.value != nullptr) {
        entry.value = *stop.value;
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
        {At::makeFirstNode, head, tail, {}, value},
        {At::checkOldHead, head, tail, {{"node", node}}, {}},
        {before.empty() ? At::setTailToNew : At::linkOldHeadBack, head, tail, {{"node", node}}, {}},
        {At::setHeadToNew, head, newTail, {{"node", node}}, {}},
        {At::addToHeadReturns, node, newTail, {{"node", node}}, {}},
    };
    return stops;
}

std::vector<Expected> addToTailStops(const std::vector<const Node*>& before, const Node* node, std::int32_t value)
{
    const Node* const head = before.empty() ? nullptr : before.front();
    const Node* const tail = before.empty() ? nullptr : before.back();
    std::vector<Expected> stops = {{At::checkHead, head, tail, {}, value}};
    if (before.empty()) {
        stops.push_back({At::handOverToAddToHead, head, tail, {}, {}});
        const std::vector<Expected> handedOver = addToHeadStops(before, node, value);
        stops.insert(stops.end(), handedOver.begin(), handedOver.end());
        return stops;
    }
    stops.push_back({At::makeLastNode, head, tail, {}, {}});
    stops.push_back({At::walkStart, head, tail, {{"node", node}}, {}});
    // The loop's test before every hop, and once more where it ends the walk.
    for (std::size_t hop = 0; hop + 1 < before.size(); ++hop) {
        stops.push_back({At::walkTest, head, tail, {{"node", node}, {"last", before[hop]}}, {}});
        stops.push_back({At::walkHop, head, tail, {{"node", node}, {"last", before[hop]}}, {}});
    }
    const Pointers atTheEnd = {{"node", node}, {"last", tail}};
    stops.push_back({At::walkTest, head, tail, atTheEnd, {}});
    stops.push_back({At::linkLastToNew, head, tail, atTheEnd, {}});
    stops.push_back({At::linkNewToLast, head, tail, atTheEnd, {}});
    stops.push_back({At::setTail, head, tail, atTheEnd, {}});
    stops.push_back({At::addToTailReturns, head, node, atTheEnd, {}});
    return stops;
}

std::vector<Expected> deleteFromHeadStops(const std::vector<const Node*>& before)
{
    if (before.empty()) {
        return {{At::checkHeadToDelete, nullptr, nullptr, {}, {}}, {At::nothingToDelete, nullptr, nullptr, {}, {}}};
    }
    const Node* const head = before.front();
    const Node* const tail = before.back();
    const Node* const second = before.size() > 1 ? before[1] : nullptr;
    const Pointers withSecond = {{"second", second}};
    std::vector<Expected> stops = {
        {At::checkHeadToDelete, head, tail, {}, {}},
        {At::takeSecond, head, tail, {}, {}},
        {At::checkSecond, head, tail, withSecond, {}},
    };
    if (second != nullptr) {
        stops.push_back({At::clearSecondsPrev, head, tail, withSecond, {}});
    }
    stops.push_back({At::freeFirst, head, tail, withSecond, {}});
    stops.push_back({At::moveHead, head, tail, withSecond, {}});
    stops.push_back({At::checkEmpty, second, tail, withSecond, {}});
    if (second == nullptr) {
        stops.push_back({At::clearTail, second, tail, withSecond, {}});
    }
    stops.push_back({At::deleteFromHeadReturns, second, second == nullptr ? nullptr : tail, withSecond, {}});
    return stops;
}

std::vector<Expected> deleteFromTailStops(const std::vector<const Node*>& before)
{
    if (before.empty()) {
        return {
            {At::checkHeadToDeleteLast, nullptr, nullptr, {}, {}}, {At::nothingToDeleteLast, nullptr, nullptr, {}, {}}};
    }
    const Node* const head = before.front();
    const Node* const tail = before.back();
    std::vector<Expected> stops = {
        {At::checkHeadToDeleteLast, head, tail, {}, {}}, {At::checkOnlyNode, head, tail, {}, {}}};
    if (before.size() == 1) {
        stops.push_back({At::handOverToDeleteFromHead, head, tail, {}, {}});
        const std::vector<Expected> handedOver = deleteFromHeadStops(before);
        stops.insert(stops.end(), handedOver.begin(), handedOver.end());
        return stops;
    }
    stops.push_back({At::walkToNextToLastStart, head, tail, {}, {}});
    // The loop's test at every node but the last, and a hop after each but
    // the next-to-last one.
    for (std::size_t at = 0; at + 2 < before.size(); ++at) {
        stops.push_back({At::walkToNextToLastTest, head, tail, {{"nextToLast", before[at]}}, {}});
        stops.push_back({At::walkToNextToLastHop, head, tail, {{"nextToLast", before[at]}}, {}});
    }
    const Node* const nextToLast = before[before.size() - 2];
    const Pointers atTheEnd = {{"nextToLast", nextToLast}};
    stops.push_back({At::walkToNextToLastTest, head, tail, atTheEnd, {}});
    stops.push_back({At::freeLast, head, tail, atTheEnd, {}});
    stops.push_back({At::clearNextToLastsNext, head, tail, atTheEnd, {}});
    stops.push_back({At::setTailToNextToLast, head, tail, atTheEnd, {}});
    stops.push_back({At::deleteFromTailReturns, head, nextToLast, atTheEnd, {}});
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
    const auto at = [&](At kind, const Node* node) { stops.push_back({kind, nullptr, nullptr, {{"node", node}}, {}}); };
    const auto walk = [&](At test, At write, At hop, At end, auto first, auto last) {
        for (auto node = first; node != last; ++node) {
            at(test, *node);
            at(write, *node);
            at(hop, *node);
        }
        at(test, *last);
        at(end, *last);
    };
    stops.push_back({At::listingForwardStart, nullptr, nullptr, {}, {}});
    walk(At::listingForwardTest, At::listingForwardWrite, At::listingForwardHop, At::listingForwardEnd, nodes.begin(),
        nodes.end() - 1);
    walk(At::listingBackwardTest, At::listingBackwardWrite, At::listingBackwardHop, At::listingBackwardEnd,
        nodes.rbegin(), nodes.rend() - 1);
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
            SCOPED_TRACE("stop " + std::to_string(i) + ", " + steps::names.at(static_cast<std::size_t>(model.at)));
            ASSERT_EQ(steps::names.at(static_cast<std::size_t>(stop.at)),
                steps::names.at(static_cast<std::size_t>(model.at)));
            EXPECT_EQ(stop.statement, statementOf(model.at));
            EXPECT_EQ(nameOf(stop.head, before_), nameOf(model.head, before_)) << "head";
            EXPECT_EQ(stop.head, model.head) << "head";
            EXPECT_EQ(nameOf(stop.tail, before_), nameOf(model.tail, before_)) << "tail";
            EXPECT_EQ(stop.tail, model.tail) << "tail";
            EXPECT_EQ(stop.pointers, model.pointers)
                << describe(stop.pointers, before_) << "where the model has " << describe(model.pointers, before_);
            EXPECT_EQ(stop.value, model.value);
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
    steps::setHook(&record, [](At at) { return at < At::listingForwardStart; });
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
