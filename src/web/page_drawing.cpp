// The list handed to the page to draw: its two link chains, as they are
// in memory (see page_drawing.h).
#include "page_drawing.h"

#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "dialogue.h"
#include "list.h"
#include "listing.h"
#include "node.h"
#include "reader.h"

namespace dlist::web {
namespace {

// What a read found, by the name the page knows it by.
const char* nameOf(Reading::Kind kind)
{
    switch (kind) {
    case Reading::Kind::number:
        return "number";
    case Reading::Kind::notANumber:
        return "notANumber";
    case Reading::Kind::endOfInput:
        return "endOfInput";
    }
    return "";
}

// What the dialogue does with what was read: "append" the number, "delete"
// the first node, "stop" the passes, or "none" for a read that found no
// number.
const char* roleOf(const Reading& reading)
{
    if (reading.kind != Reading::Kind::number) {
        return "none";
    }
    if (reading.value == Dialogue::stopValue) {
        return "stop";
    }
    return reading.value == Dialogue::deleteValue ? "delete" : "append";
}

// How many nodes at each end of a chain the page is given: it draws those,
// and says how many lie between. Four at each end and the one between them
// fit the width of a page at a legible size.
constexpr std::size_t endNodes = 4;

// The most nodes a chain is given whole: with one more, two are left out,
// and the page draws a box that stands for them. (A box for one node would
// take the room of the node it hides.)
constexpr std::size_t wholeChain = 2 * endNodes + 1;

// The nodes of one chain that the page is given: an id and a value each, for
// all of them when there are at most wholeChain, otherwise for the first and
// the last endNodes. Held in place, so that drawing allocates nothing and
// goes on when memory has run out.
struct Chain {
    std::array<std::int32_t, 2 * wholeChain> links{};  // Id, value, id, value, ...
    int shown = 0;                                     // How many nodes `links` holds.
    std::int32_t length = 0;                           // How many nodes the chain has.
};

// Adds `node` to the nodes of `chain` that the page is given: its address,
// which the page takes for its id, and its value.
void add(Chain& chain, const Node* node)
{
    const auto at = 2 * static_cast<std::size_t>(chain.shown);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the page knows a node by its address.
    chain.links.at(at) = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(node));
    chain.links.at(at + 1) = node->value;
    ++chain.shown;
}

// The chain met following `link` from `first`.
template <Node* Node::*link>
Chain walk(const Node* const first)
{
    Chain chain;
    std::array<const Node*, endNodes> last{};  // The last endNodes met, round robin.
    std::size_t met = 0;
    for (const Node* node = first; node != nullptr; node = node->*link, ++met) {
        if (met < wholeChain) {
            add(chain, node);
        }
        last.at(met % endNodes) = node;
    }
    if (met > wholeChain) {
        // The first endNodes, then the last endNodes.
        chain.shown = static_cast<int>(endNodes);
        for (std::size_t i = met - endNodes; i < met; ++i) {
            add(chain, last.at(i % endNodes));
        }
    }
    chain.length = static_cast<std::int32_t>(met);
    return chain;
}

// Hands the page the list as it is in memory, what the pass read, and what
// it changed: the nodes of the forward chain and of the backward chain, each
// an id and a value, and each chain's length; what changed (see `change`);
// and what was read (null before the first pass): its kind, its value, and
// its role in the dialogue. The page draws what it is given. (No arrow
// functions here: the preprocessor would split "=>" apart.)
// clang-format off
// NOLINTNEXTLINE: Emscripten's macros define JavaScript functions.
EM_JS(void, drawOnPage, (const std::int32_t* forward, int forwardShown, int forwardLength,
                         const std::int32_t* backward, int backwardShown, int backwardLength, const char* change,
                         const char* readKind, int readValue, const char* readRole), {
    function chain(links, count) {
        const words = HEAP32.subarray(links >> 2, (links >> 2) + 2 * count);
        const nodes = [];
        for (let i = 0; i < count; ++i) {
            nodes.push({id: words[2 * i], value: words[2 * i + 1]});
        }
        return nodes;
    }
    Module.page.draw({
        forward: chain(forward, forwardShown),
        backward: chain(backward, backwardShown),
        forwardLength: forwardLength,
        backwardLength: backwardLength,
        change: UTF8ToString(change),
        read: readKind === 0 ? null
            : {kind: UTF8ToString(readKind), value: readValue, role: UTF8ToString(readRole)}
    });
});
// Tells the page the headings the listing writes before its forward and
// its backward line.
// NOLINTNEXTLINE: as above.
EM_JS(void, describeListing, (const char* head, int headLength, const char* tail, int tailLength), {
    Module.page.describeListing({forwardHeading: UTF8ToString(head, headLength),
                                 backwardHeading: UTF8ToString(tail, tailLength)});
});
// clang-format on

// Hands the page the chains `forward` and `backward`, what was read (null
// for none) and what changed.
void handOver(const Chain& forward, const Chain& backward, const Reading* reading, const char* changed)
{
    drawOnPage(forward.links.data(), forward.shown, forward.length, backward.links.data(), backward.shown,
        backward.length, changed, reading == nullptr ? nullptr : nameOf(reading->kind),
        reading == nullptr ? 0 : reading->value, reading == nullptr ? nullptr : roleOf(*reading));
}

}  // namespace

void draw(const List& list, const Reading* reading, std::int32_t& length)
{
    const Chain forward = walk<&Node::next>(list.firstNode());
    const char* const changed = forward.length > length   ? change::addedAtTail
                                : forward.length < length ? change::deletedHead
                                                          : change::none;
    length = forward.length;
    handOver(forward, walk<&Node::prev>(list.lastNode()), reading, changed);
}

void draw(const Node* first, const Node* last, const char* changed)
{
    handOver(walk<&Node::next>(first), walk<&Node::prev>(last), nullptr, changed);
}

void describeListingOnPage()
{
    describeListing(Listing::headHeading.data(), static_cast<int>(Listing::headHeading.size()),
        Listing::tailHeading.data(), static_cast<int>(Listing::tailHeading.size()));
}

}  // namespace dlist::web
