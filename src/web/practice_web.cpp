// Practice's trial: what a move a learner makes on the list under practice
// would really do, found in an instance of the program of its own, never
// the practice's. The page hands over the list as it stands at a stop, node
// by node, and one move; the program makes the list in its own memory, makes
// the move, and runs its own two-way listing on it (listing.cpp), stopped
// at the listing's marks so that a walk that goes round for ever ends and is
// reported, and a read of a released node is reported instead of made.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "listing.h"
#include "node.h"
#include "page_drawing.h"
#include "steps.h"

namespace dlist::web {
namespace {

// How a trial's listing ended.
enum Ending : std::int32_t {
    listed = 0,         // Both lines were written to their ends.
    cycleForward = 1,   // The forward walk came back to a node it had met.
    cycleBackward = 2,  // The backward walk did.
    readsReleased = 3,  // A walk was about to read a released node.
    badTrial = 4,       // The page handed over what is no list: nothing was made.
    noMemory = 5,       // Memory for the copy ran out.
};

// Where a move stores, besides a node's link: `head` and `tail`.
constexpr std::int32_t atHead = -2;
constexpr std::int32_t atTail = -3;
constexpr std::int32_t none = -1;  // A null link, as an index.

// What a move does.
enum Move : std::int32_t { nothing = 0, store = 1, release = 2 };

// A walk stopped where it had to, thrown from a mark of the listing's and
// caught by the trial: where the walk was.
struct Stopped {
    Ending ending;
    const Node* at;
};

// The nodes of a trial, released or not: a released node keeps its place,
// so that its address is never reused during the trial, and is poisoned, so
// that a read of it that got past the marks would show.
class TrialNodes {
public:
    explicit TrialNodes(std::size_t count) : nodes_(count), released_(count, false) {}

    [[nodiscard]] std::size_t size() const noexcept { return nodes_.size(); }
    Node* at(std::int32_t index) noexcept { return index < 0 ? nullptr : &nodes_[static_cast<std::size_t>(index)]; }
    void release(std::size_t index) noexcept
    {
        released_[index] = true;
        constexpr auto poison = static_cast<std::int32_t>(0xDEADBEEFU);
        nodes_[index].value = poison;
    }
    // The node's index, or -1 for one not among them (or null): found by
    // where it lies, as the listing asks at every mark.
    [[nodiscard]] std::int32_t indexOf(const Node* node) const noexcept
    {
        const std::less<> before;
        if (nodes_.empty() || node == nullptr || before(node, &nodes_.front()) || before(&nodes_.back(), node)) {
            return none;
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a node's index is where it lies.
        return static_cast<std::int32_t>(node - &nodes_.front());
    }
    [[nodiscard]] bool released(const Node* node) const noexcept
    {
        const std::int32_t index = indexOf(node);
        return index >= 0 && released_[static_cast<std::size_t>(index)];
    }

private:
    std::vector<Node> nodes_;     // The nodes, at addresses that stay put.
    std::vector<bool> released_;  // Which of them are released.
};

// The trial under way: what the listing's marks check against.
struct Watch {
    const TrialNodes* nodes = nullptr;
    std::size_t hopsForward = 0;
    std::size_t hopsBackward = 0;
};

Watch& watch()
{
    static Watch theWatch;
    return theWatch;
}

// At each of the listing's marks, before the statement that reads the node
// `node` names: that node must not be released, and a walk must not hop
// more often than there are nodes, which only a walk round a cycle does.
void watchListing(const steps::Stop& stop)
{
    Watch& w = watch();
    if (w.nodes == nullptr) {
        return;
    }
    const Node* node = nullptr;
    for (const steps::Pointer& pointer : stop.pointers) {
        if (std::string_view(pointer.name) == "node") {
            node = pointer.node;
        }
    }
    if (node != nullptr && w.nodes->released(node)) {
        throw Stopped{readsReleased, node};
    }
    if (stop.kind == &kinds::listingForwardHop && ++w.hopsForward >= w.nodes->size()) {
        throw Stopped{cycleForward, node};
    }
    if (stop.kind == &kinds::listingBackwardHop && ++w.hopsBackward >= w.nodes->size()) {
        throw Stopped{cycleBackward, node};
    }
}

// What a trial hands back to the page: how the listing ended, the index of
// the node it ended at (or -1), where head and tail point after the move
// (indices, or -1), and the listing's text, as far as it went.
struct Result {
    std::int32_t ending = listed;
    std::int32_t at = none;
    std::int32_t head = none;
    std::int32_t tail = none;
    const char* text = "";
    std::int32_t length = 0;
};

Result& result()
{
    static Result theResult;
    return theResult;
}

std::string& resultText()
{
    static std::string text;
    return text;
}

// Runs the trial `spec` (see dlist_practice_trial()).
// NOLINTNEXTLINE(readability-function-cognitive-complexity): one check for each part of the spec.
Result trial(const std::int32_t* spec, std::size_t count)
{
    Result r;
    const std::span<const std::int32_t> words(spec, count);
    const auto word = [&](std::size_t at) { return at < words.size() ? words[at] : std::int32_t{-9}; };
    const std::int32_t n = word(0);
    constexpr std::size_t header = 3;
    constexpr std::size_t perNode = 4;
    constexpr std::size_t perMove = 4;
    if (n < 0 || header + static_cast<std::size_t>(n) * perNode + perMove != count) {
        r.ending = badTrial;
        return r;
    }
    const auto valid = [&](std::int32_t index) { return index >= none && index < n; };
    TrialNodes nodes(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::size_t at = header + static_cast<std::size_t>(i) * perNode;
        if (!valid(word(at + 1)) || !valid(word(at + 2))) {
            r.ending = badTrial;
            return r;
        }
        Node* const node = nodes.at(i);
        node->value = word(at);
        node->next = nodes.at(word(at + 1));
        node->prev = nodes.at(word(at + 2));
        if (word(at + 3) != 0) {
            nodes.release(static_cast<std::size_t>(i));
        }
    }
    if (!valid(word(1)) || !valid(word(2))) {
        r.ending = badTrial;
        return r;
    }
    Node* head = nodes.at(word(1));
    Node* tail = nodes.at(word(2));
    // The move, made in this instance's memory as the learner made it.
    const std::size_t move = header + static_cast<std::size_t>(n) * perNode;
    const std::int32_t what = word(move);
    const std::int32_t owner = word(move + 1);
    const std::int32_t field = word(move + 2);
    const std::int32_t target = word(move + 3);
    if (what == store && valid(target) && (owner == atHead || owner == atTail || (owner >= 0 && owner < n))) {
        Node* const to = nodes.at(target);
        if (owner == atHead) {
            head = to;
        } else if (owner == atTail) {
            tail = to;
        } else if (field == 0) {
            nodes.at(owner)->next = to;
        } else {
            nodes.at(owner)->prev = to;
        }
    } else if (what == release && target >= 0 && target < n) {
        nodes.release(static_cast<std::size_t>(target));
    } else if (what != nothing) {
        r.ending = badTrial;
        return r;
    }
    // The listing starts at head, and turns back where the forward walk ends,
    // not at tail: the page tells where tail points.
    r.head = nodes.indexOf(head);
    r.tail = nodes.indexOf(tail);

    // The program's own listing, stopped at its marks.
    std::ostringstream out;
    const steps::Hook hookBefore = steps::registered();
    const steps::Wants wantsBefore = steps::wanted();
    watch() = Watch{&nodes, 0, 0};
    steps::setHook(&watchListing);
    try {
        Listing listing;
        listing.write(out, head);
    } catch (const Stopped& stopped) {
        r.ending = stopped.ending;
        r.at = nodes.indexOf(stopped.at);
    } catch (const std::bad_alloc&) {
        r.ending = noMemory;
    }
    steps::setHook(hookBefore, wantsBefore);
    watch() = Watch{};  // The nodes go with this call.
    resultText() = out.str();
    r.text = resultText().c_str();
    r.length = static_cast<std::int32_t>(resultText().size());
    return r;
}

}  // namespace
}  // namespace dlist::web

// Makes the list the page hands over in `spec` (`count` 32-bit words), makes
// one move on it and lists it, and returns where the result is: {ending,
// at, head, tail, text, length} (see Result), valid until the next trial. The spec:
//
//     n, head, tail,                    the number of nodes and the ends, as indices (-1: null)
//     value, next, prev, released       for each node, its links as indices
//     move, owner, field, target        nothing (0), a store (1) or a release (2)
//
// A store puts the node `target` (-1: null) in `owner`'s link `field` (0:
// next, 1: prev), or in head (owner -2) or tail (-3); a release releases the
// node `target`. Released nodes stay where they are, poisoned, and are
// never read.
extern "C" EMSCRIPTEN_KEEPALIVE const dlist::web::Result* dlist_practice_trial(
    const std::int32_t* spec, std::int32_t count)
{
    using namespace dlist::web;
    describeListingOnPage();  // The page finds the listing's lines by its headings.
    try {
        result() = trial(spec, count < 0 ? 0 : static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        result() = Result{noMemory, none, none, none, "", 0};
    }
    return &result();
}
