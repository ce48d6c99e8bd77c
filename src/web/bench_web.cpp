// The bench: a list of its own, in an instance of this module of its own,
// whose operations the page calls one at a time, each through step mode
// like the dialogue's, and then lists and draws. Beside the list's own
// operations it calls their broken copies (variants.cpp), for exercises in
// finding a fault with the two-way listing.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>

#include "list.h"
#include "page_drawing.h"
#include "page_steps.h"
#include "page_streams.h"
#include "variants.h"

// In namespace dlist, as Asyncify's list of what may wait asks: a call
// that stops waits through these.
namespace dlist::web {
namespace {

// The operations the bench calls, by the names the page calls them by: the
// list's own, then the broken copies.
constexpr std::array<std::string_view, 8> operations = {"addToHead", "addToTail", "deleteFromHead", "deleteFromTail",
    "addToHeadA", "addToTailA", "addToTailB", "deleteFromTailA"};

// What a call returns to the page.
enum Outcome : int { done = 0, unknownOperation = 1, outOfMemory = 2 };

// The bench's list, made at the first call and again by a clear.
std::optional<List>& benchList()
{
    static std::optional<List> list;
    if (!list) {
        list.emplace();
    }
    return list;
}

// How many nodes the bench's list had when last drawn.
std::int32_t& drawnLength()
{
    static std::int32_t length = 0;
    return length;
}

// Calls the operation numbered `operation` in `operations` on `list`, with
// `value` where it adds one. (A switch, not a table of functions: a call
// that stops must be a direct one, for Asyncify to follow it.)
void call(List& list, std::size_t operation, std::int32_t value)
{
    Variants variants(list);
    switch (operation) {
    case 0:
        list.addToHead(value);
        break;
    case 1:
        list.addToTail(value);
        break;
    case 2:
        list.deleteFromHead();
        break;
    case 3:
        list.deleteFromTail();
        break;
    case 4:
        variants.addToHeadA(value);
        break;
    case 5:
        variants.addToTailA(value);
        break;
    case 6:
        variants.addToTailB(value);
        break;
    case 7:
        variants.deleteFromTailA();
        break;
    default:
        break;
    }
}

// Lists the bench's list on the page's output stream and draws it.
void showList(List& list)
{
    PageOutputBuffer output(PageOutputBuffer::Stream::output);
    std::ostream out(&output);
    list.print(out);
    out.flush();
    draw(list, nullptr, drawnLength());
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
    std::size_t operation = 0;
    using namespace dlist::web;
    while (operation < operations.size() && operations.at(operation) != name) {
        ++operation;
    }
    if (operation == operations.size()) {
        return unknownOperation;
    }
    dlist::List& list = *benchList();
    dlist::web::WaitRoom room;
    dlist::web::describeListingOnPage();
    dlist::web::stepWithin(&room);
    Outcome outcome = done;
    try {
        call(list, operation, value);
    } catch (const std::bad_alloc&) {
        outcome = outOfMemory;
    }
    showList(list);
    dlist::web::stepWithin(nullptr);
    return outcome;
}

// Empties the bench: a new list, drawn.
extern "C" EMSCRIPTEN_KEEPALIVE void dlist_bench_clear()
{
    dlist::web::stepWithin(nullptr);
    std::optional<dlist::List>& list = dlist::web::benchList();
    list.reset();
    list.emplace();
    dlist::web::describeListingOnPage();
    dlist::web::draw(*list, nullptr, dlist::web::drawnLength());
}
