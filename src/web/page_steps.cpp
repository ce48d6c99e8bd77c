// Step mode: the program stops at the marks in the list's operations and
// its listing (steps.h), and the page shows the list as it is in memory
// there, until the learner goes on.
#include "steps.h"

#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "node.h"
#include "page_steps.h"
#include "page_streams.h"

namespace {

// Where the program waits at a stop: the room of the run's waits.
dlist::web::WaitRoom* stopRoom = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Whether the page stops at a mark of the kind named `kind` now.
// clang-format off
// NOLINTNEXTLINE: Emscripten's macros define JavaScript functions.
EM_JS(int, pageStopsAt, (const char* kind), {
    return Module.page.stopsAt(UTF8ToString(kind)) ? 1 : 0;
});

// Shows the stop on the page and waits until the learner goes on: the mark's
// kind and line, the list's ends (0 when the mark cannot know them), `count`
// of the operation's pointers at `pointers`, each the address of its name
// and where it points, and the value the operation adds, at `value` (0 if
// none), and the name of the source file the mark is in (Emscripten's
// clang gives the name alone: see DLIST_STEP_FILE).
// NOLINTNEXTLINE: as above.
EM_ASYNC_JS(int, stopOnPage, (const char* kind, int line, const void* head, const void* tail,
                              const void* pointers, int count, const std::int32_t* value, const char* file), {
    const named = [];
    for (let i = 0; i < count; ++i) {
        const at = (pointers >> 2) + 2 * i;
        named.push({name: UTF8ToString(HEAP32[at]), address: HEAP32[at + 1] >>> 0});
    }
    await Module.page.stop({kind: UTF8ToString(kind), line: line, head: head >>> 0, tail: tail >>> 0,
                            pointers: named, value: value === 0 ? null : HEAP32[value >> 2],
                            file: UTF8ToString(file)});
    return 0;
});

// Tells the page where a node keeps its fields.
// NOLINTNEXTLINE: as above.
EM_JS(void, describeNodes, (int size, int valueAt, int nextAt, int prevAt), {
    Module.page.describeNodes({size: size, value: valueAt, next: nextAt, prev: prevAt});
});
// clang-format on

}  // namespace

namespace dlist::web {
namespace {

// Whether the page asked for the stops, and the run that may stop.
bool stepping = false;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Shows the stop on the page, if the page stops at a mark of its kind now,
// and returns when the learner goes on: the hook the marks call while
// stepping is on. (In namespace dlist, as Asyncify's list of what may wait
// asks.)
void stopOnThePage(const steps::Stop& stop)
{
    const char* const kind = steps::names.at(static_cast<std::size_t>(stop.at));
    if (pageStopsAt(kind) == 0) {
        return;
    }
    static_assert(sizeof(steps::Pointer) == 2 * sizeof(void*));
    stopRoom->around([&] {
        return stopOnPage(kind, stop.line, stop.head, stop.tail, stop.pointers.begin(),
            static_cast<int>(stop.pointers.size()), stop.value, stop.file);
    });
}

// Whether the page stops at marks of the kind `at` now.
bool pageWants(steps::At at)
{
    return pageStopsAt(steps::names.at(static_cast<std::size_t>(at))) != 0;
}

// Registers the hook while the page asks for the stops and a run may stop.
void registerHook()
{
    steps::setHook(stepping && stopRoom != nullptr ? &stopOnThePage : nullptr, &pageWants);
}

}  // namespace

void stepWithin(WaitRoom* room)
{
    stopRoom = room;
    if (room != nullptr) {
        describeNodes(sizeof(Node), offsetof(Node, value), offsetof(Node, next), offsetof(Node, prev));
    }
    registerHook();
}

}  // namespace dlist::web

// Turns the stops on or off; the page calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void dlist_set_stepping(int on)
{
    dlist::web::stepping = on != 0;
    dlist::web::registerHook();
}
