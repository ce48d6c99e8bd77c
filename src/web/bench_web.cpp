// The bench: a list of its own, in an instance of this module of its own,
// whose operations the page calls one at a time, each through step mode
// like the dialogue's, and then lists and draws. The list is the list's
// own, or, for an exercise, a copy of it with one fault (faults.h, made
// from faults.json), for a learner to find with the two-way listing.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "faults.h"
#include "list.h"
#include "node.h"
#include "operations.h"
#include "page_drawing.h"
#include "page_steps.h"
#include "page_streams.h"

// In namespace dlist, as Asyncify's list of what may wait asks: a call
// that stops waits through these.
namespace dlist::web {
namespace {

// What a call returns to the page.
enum Outcome : int { done = 0, unknownOperation = 1, outOfMemory = 2 };

// The number of nodes from `first`, counted along next.
std::size_t lengthFrom(const Node* first)
{
    std::size_t length = 0;
    for (const Node* node = first; node != nullptr; node = node->next) {
        ++length;
    }
    return length;
}

// What a call of `operation` that left the list `before` nodes long at
// `after` changed, as the drawing highlights it: a node appended at the
// tail or put in front, or the first node deleted.
const char* changeOf(std::string_view operation, std::size_t before, std::size_t after)
{
    if (after > before) {
        return operation == "addToTail"   ? change::addedAtTail
               : operation == "addToHead" ? change::addedAtHead
                                          : change::none;
    }
    return operation == "deleteFromHead" && after < before ? change::deletedHead : change::none;
}

// The bench's list, of whichever kind it is.
class Bench {
public:
    Bench() = default;
    virtual ~Bench() = default;
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
    Bench(Bench&&) = delete;
    Bench& operator=(Bench&&) = delete;

    // Calls the operation named `name`, with `value` where it takes one,
    // then lists and draws the list.
    virtual Outcome call(std::string_view name, std::int32_t value) = 0;

    // Draws the list as it is.
    virtual void draw() const = 0;

    // The stops the page will make in the call a mark of `opening` begins.
    virtual std::size_t rehearse(const steps::Kind& opening, const std::int32_t* value) = 0;
};

// The bench on a list of the kind `L`: its list, and the calls that made
// it, which a copy makes again to count a call's stops (a copy with a
// fault may have links no other way gives).
// Whether there is room for all a call may allocate: `nodes` nodes (those
// it adds, and the copy step mode counts its stops on) and `bytes` more (the
// copy's values, the listing and the drawing handed to the page). Asked
// before the call, because a call made in step mode may not meet a failed
// allocation: the exception does not reach its handler in a call the page
// waits on to step it, but ends the call with the page's promise rejected.
// The room taken is given back at once, for the call to take again; the
// blocks are chained through themselves, so that asking takes no more.
bool roomFor(std::size_t nodes, std::size_t bytes)
{
    static_assert(sizeof(Node) >= sizeof(void*));
    void* chain = nullptr;
    bool room = true;
    for (std::size_t taken = 0; taken < nodes && room; ++taken) {
        void* const block = ::operator new(sizeof(Node), std::nothrow);
        room = block != nullptr;
        if (room) {
            *static_cast<void**>(block) = chain;
            chain = block;
        }
    }
    void* const more = room ? ::operator new(bytes, std::nothrow) : nullptr;
    room = room && more != nullptr;
    ::operator delete(more);
    while (chain != nullptr) {
        void* const next = *static_cast<void**>(chain);
        ::operator delete(chain);
        chain = next;
    }
    return room;
}

// The room asked for, beyond the nodes, for the page's share of a call: the
// listing's lines and the drawing, as the page reads them.
constexpr std::size_t pageRoom = std::size_t{64} * 1024;

template <class L>
class BenchOf final : public Bench {
public:
    Outcome call(std::string_view name, std::int32_t value) override
    {
        const Operation<L>* const operation = operationNamed<L>(name);
        if (operation == nullptr) {
            return unknownOperation;
        }
        // Counted before the call, as the marks may stop it: a walk of the
        // list, which the listing after it walks again anyway.
        const std::size_t before = lengthFrom(list_.firstNode());
        Outcome outcome = done;
        try {
            calls_.emplace_back(operation, value);
        } catch (const std::bad_alloc&) {
            return outOfMemory;
        }
        // Two nodes at most (an exercise's copy of addToTail may add its
        // value twice), and a copy of the list with its values.
        if (!roomFor(before + 2, before * sizeof(std::int32_t) + pageRoom)) {
            calls_.pop_back();  // Nothing is called, so the list, its listing and its drawing stay as they were.
            return outOfMemory;
        }
        try {
            operation->call(list_, value);
        } catch (const std::bad_alloc&) {
            calls_.pop_back();  // The list is as it was.
            outcome = outOfMemory;
        }
        writeListing();
        stepWithin(nullptr, nullptr);
        web::draw(list_.firstNode(), list_.lastNode(), changeOf(name, before, lengthFrom(list_.firstNode())));
        return outcome;
    }

    void draw() const override { web::draw(list_.firstNode(), list_.lastNode(), change::none); }

    std::size_t rehearse(const steps::Kind& opening, const std::int32_t* value) override
    {
        // The operation's stops on the list before its call; the listing's
        // on the list after it.
        const bool listing = std::string_view(opening.operation) == "the listing";
        if constexpr (std::is_same_v<L, List>) {
            // The list's own operations keep it sound, so its values make
            // the copy, in one pass rather than every call made again.
            // Before the call, the list is the one the call is about to
            // change: the listing's copy is of the list as it is now.
            return rehearseCall<L>(opening, value, [&](L& copy) { copySound(list_, copy); });
        } else {
            const std::size_t made = calls_.size() - (listing ? 0 : 1);
            return rehearseCall<L>(opening, value, [&](L& copy) {
                for (std::size_t i = 0; i < made; ++i) {
                    calls_[i].first->call(copy, calls_[i].second);
                }
            });
        }
    }

private:
    // Lists the list on the page's output stream.
    void writeListing() const
    {
        PageOutputBuffer output(PageOutputBuffer::Stream::output);
        std::ostream out(&output);
        list_.print(out);
        out.flush();
    }

    L list_;                                                           // The bench's list.
    std::vector<std::pair<const Operation<L>*, std::int32_t>> calls_;  // The calls made on it.
};

// The bench of this instance, once the page has begun it.
std::unique_ptr<Bench>& bench()
{
    static std::unique_ptr<Bench> theBench;
    return theBench;
}

// What step mode counts a call's stops by: the bench's copy.
std::size_t rehearseOnTheBench(const steps::Kind& opening, const std::int32_t* value)
{
    return bench() == nullptr ? 0 : bench()->rehearse(opening, value);
}

// A bench on the list of the exercise `exercise` (faults.h), or on the
// list's own for "".
std::unique_ptr<Bench> benchFor(std::string_view exercise)
{
    if (exercise.empty()) {
        return std::make_unique<BenchOf<List>>();
    }
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): one test a copy, as DLIST_FAULTS lists them.
#define DLIST_BENCH_FOR(name, id)                                                                                      \
    if (exercise == (id)) {                                                                                            \
        return std::make_unique<BenchOf<faults::name::List>>();                                                        \
    }
    DLIST_FAULTS(DLIST_BENCH_FOR)
#undef DLIST_BENCH_FOR
    return nullptr;
}

}  // namespace
}  // namespace dlist::web

// Calls the operation the page names `name` on the bench's list, adding
// `value` where it adds one, stopping at its marks while the page asks (see
// page_steps.cpp), then lists and draws the list: 0 when done, 1 for a name
// the bench does not know, 2 when memory for the node ran out (the list is
// as it was).
extern "C" EMSCRIPTEN_KEEPALIVE int dlist_bench_call(const char* name, std::int32_t value)
{
    using namespace dlist::web;
    if (bench() == nullptr) {
        return unknownOperation;
    }
    WaitRoom room;
    stepWithin(&room, &rehearseOnTheBench);
    const Outcome outcome = bench()->call(name, value);
    stepWithin(nullptr, nullptr);
    return outcome;
}

// Begins the bench on the list of the exercise `exercise`, or the list's own
// for "", tells the page the listing's headings and draws the list, empty:
// the page calls it once, as the instance starts. 0 when begun, 1 for an
// exercise the bench does not know, 2 when memory ran out.
extern "C" EMSCRIPTEN_KEEPALIVE int dlist_bench_begin(const char* exercise)
{
    using namespace dlist::web;
    try {
        bench() = benchFor(exercise);
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    }
    if (bench() == nullptr) {
        return unknownOperation;
    }
    describeListingOnPage();
    bench()->draw();
    return done;
}
