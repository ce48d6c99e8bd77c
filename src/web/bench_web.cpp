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

// An operation the bench calls: the name the page calls it by, and the
// operation of the list it is, or copies.
struct Operation {
    std::string_view name;
    std::string_view copies;
};

// The list's own operations, then the broken copies.
constexpr std::array operations = {Operation{"addToHead", "addToHead"}, Operation{"addToTail", "addToTail"},
    Operation{"deleteFromHead", "deleteFromHead"}, Operation{"deleteFromTail", "deleteFromTail"},
    Operation{"addToHeadA", "addToHead"}, Operation{"addToTailA", "addToTail"}, Operation{"addToTailB", "addToTail"},
    Operation{"deleteFromTailA", "deleteFromTail"}};

// What a call returns to the page.
enum Outcome : int { done = 0, unknownOperation = 1, outOfMemory = 2 };

// The bench's list: the one in this instance of the module.
List& benchList()
{
    static List list;
    return list;
}

// The number of nodes of `list`, counted along next from its first.
std::size_t lengthOf(const List& list)
{
    std::size_t length = 0;
    for (const Node* node = list.firstNode(); node != nullptr; node = node->next) {
        ++length;
    }
    return length;
}

// What a call of `operation` that left the list `before` nodes long at
// `after` changed, as the dialogue's passes highlight it: a node appended
// at the tail, or the first node deleted.
const char* changeOf(const Operation& operation, std::size_t before, std::size_t after)
{
    if (operation.copies == "addToTail" && after > before) {
        return change::addedAtTail;
    }
    return operation.copies == "deleteFromHead" && after < before ? change::deletedHead : change::none;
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

// Lists `list` on the page's output stream.
void writeListing(const List& list)
{
    PageOutputBuffer output(PageOutputBuffer::Stream::output);
    std::ostream out(&output);
    list.print(out);
    out.flush();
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
    std::size_t operation = 0;
    while (operation < operations.size() && operations.at(operation).name != name) {
        ++operation;
    }
    if (operation == operations.size()) {
        return unknownOperation;
    }
    dlist::List& bench = benchList();
    // Counted before the call, as the marks may stop it: a walk of the
    // list, which the listing after it walks again anyway.
    const std::size_t before = lengthOf(bench);
    WaitRoom room;
    stepWithin(&room);
    Outcome outcome = done;
    try {
        call(bench, operation, value);
    } catch (const std::bad_alloc&) {
        outcome = outOfMemory;
    }
    writeListing(bench);
    stepWithin(nullptr);
    draw(bench, changeOf(operations.at(operation), before, lengthOf(bench)));
    return outcome;
}

// Tells the page the listing's headings and draws the bench's list, empty:
// the page calls it once, as the instance starts.
extern "C" EMSCRIPTEN_KEEPALIVE void dlist_bench_begin()
{
    dlist::web::describeListingOnPage();
    dlist::web::draw(dlist::web::benchList(), dlist::web::change::none);
}
