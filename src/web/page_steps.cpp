// Step mode: the program stops at the marks in the list's operations and
// its listing (steps.h), and the page shows the list as it is in memory
// there, until the learner goes on. Each stop tells the page its kind, as
// steps.h declares it, and which stop of its call it is, of how many.
#include "page_steps.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "node.h"
#include "page_streams.h"
#include "steps.h"

namespace {

// Where the program waits at a stop: the room of the run's waits.
dlist::web::WaitRoom* stopRoom = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// The page reads a kind where steps.h lays it out: nine words, the last
// the flag (at 32, in WebAssembly's four-byte words).
static_assert(
    sizeof(dlist::steps::Kind) == 9 * sizeof(void*) && offsetof(dlist::steps::Kind, opens) == 8 * sizeof(void*));

// What the page is asked of a mark of the kind at `kind`: whether it stops
// there now, as the program passes it (askStop); whether it counts the
// stops of the call that such a mark begins (askCounts); whether it would
// stop there, as a rehearsal counts (askWould), which the page takes for
// no mark passed.
enum Ask : int { askStop = 0, askCounts = 1, askWould = 2 };
// clang-format off
// NOLINTNEXTLINE: Emscripten's macros define JavaScript functions.
EM_JS(int, pageStopsAt, (const dlist::steps::Kind* kind, int ask, const char* const* doesNames), {
    const kinds = Module.kinds ?? (Module.kinds = new Map());
    let record = kinds.get(kind);
    if (record === undefined) {
        // A kind, as steps.h declares it: read once, kept by its address.
        const at = kind >> 2;
        const text = (i) => UTF8ToString(HEAP32[at + i]);
        record = Object.freeze({name: text(0), operation: text(1),
                                does: UTF8ToString(HEAP32[(doesNames >> 2) + HEAP32[at + 2]]), changes: text(3),
                                reads: text(4), says: text(5), saysIfNull: text(6), before: text(7),
                                opens: HEAPU8[kind + 32] !== 0});
        kinds.set(kind, record);
    }
    const page = Module.page;
    return (ask === 0 ? page.stopsAt(record) : ask === 1 ? page.countsStops(record) : page.wouldStopAt(record)) ? 1 : 0;
});

// Shows the stop on the page and waits until the learner goes on: the mark's
// kind (as pageStopsAt() read it) and line, the list's ends (0 when the mark
// cannot know them), `count` of the operation's pointers at `pointers`,
// each the address of its name and where it points, the value the
// operation adds, at `value` (0 if none), the name of the source file the
// mark is in (Emscripten's clang gives the name alone: see
// DLIST_STEP_FILE), and which stop of its call it is, `place`, of `stops`
// (0: not known).
// NOLINTNEXTLINE: as above.
EM_ASYNC_JS(int, stopOnPage, (const dlist::steps::Kind* kind, int line, const void* head, const void* tail,
                              const void* pointers, int count, const std::int32_t* value, const char* file,
                              int place, int stops), {
    const named = [];
    for (let i = 0; i < count; ++i) {
        const at = (pointers >> 2) + 2 * i;
        named.push({name: UTF8ToString(HEAP32[at]), address: HEAP32[at + 1] >>> 0});
    }
    await Module.page.stop({kind: Module.kinds.get(kind), line: line, head: head >>> 0, tail: tail >>> 0,
                            pointers: named, value: value === 0 ? null : HEAP32[value >> 2],
                            file: UTF8ToString(file), place: place, stops: stops});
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

// Whether the page asked for the stops, and how the run counts a call's.
bool stepping = false;            // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
Rehearsal rehearsalOf = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Whether the page stops at marks of the kind `kind` now.
bool pageWants(const steps::Kind& kind)
{
    return pageStopsAt(&kind, askStop, steps::doesNames.data()) != 0;
}

// Whether the page would stop at marks of the kind `kind` now.
bool pageWould(const steps::Kind& kind)
{
    return pageStopsAt(&kind, askWould, steps::doesNames.data()) != 0;
}

// The call under way: which of its stops the page has made, and how many it
// will make (0: not known); and whether the mark passed last handed over
// to another operation, whose first mark then goes on with its call.
struct Call {
    std::size_t place = 0;
    std::size_t stops = 0;
    bool handedOver = false;
};
Call call;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Shows the stop on the page, if the page stops at a mark of its kind now,
// and returns when the learner goes on: the hook the marks call while
// stepping is on. A mark that begins a call first counts its stops. (In
// namespace dlist, as Asyncify's list of what may wait asks.)
void stopOnThePage(const steps::Stop& stop)
{
    const steps::Kind& kind = *stop.kind;
    if (kind.opens && !call.handedOver) {
        const bool counted = rehearsalOf != nullptr && pageStopsAt(&kind, askCounts, steps::doesNames.data()) != 0;
        call = Call{0, counted ? rehearsalOf(kind, stop.value) : 0, false};
    }
    call.handedOver = kind.does == steps::Does::handOver;
    if (!pageWants(kind)) {
        return;
    }
    call.place += 1;
    static_assert(sizeof(steps::Pointer) == 2 * sizeof(void*));
    stopRoom->around([&] {
        return stopOnPage(stop.kind, stop.line, stop.head, stop.tail, stop.pointers.begin(),
            static_cast<int>(stop.pointers.size()), stop.value, stop.file, static_cast<int>(call.place),
            static_cast<int>(call.stops));
    });
}

// Registers the hook while the page asks for the stops and a run may stop.
void registerHook()
{
    steps::setHook(stepping && stopRoom != nullptr ? &stopOnThePage : nullptr, &pageWants);
}

// What a rehearsal has counted.
std::size_t counted = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// The hook while a rehearsal counts: a stop the page would make is counted,
// and none is made.
void countStop(const steps::Stop& stop)
{
    counted += pageWould(*stop.kind) ? 1 : 0;
}

}  // namespace

namespace counting {

void begin() noexcept
{
    counted = 0;
}

std::size_t end() noexcept
{
    registerHook();
    return counted;
}

void pause() noexcept
{
    steps::setHook(nullptr);
}

void resume() noexcept
{
    steps::setHook(&countStop, &pageWould);
}

}  // namespace counting

void stepWithin(WaitRoom* room, Rehearsal rehearsal)
{
    stopRoom = room;
    rehearsalOf = rehearsal;
    call = Call{};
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

// Hands the page every kind of mark, as a mark hands it its own (the page
// keeps them in Module.kinds), asking nothing that stops: what the Write it
// yourself tab tells a learner's statement with, where it is one of the
// list's own.
extern "C" EMSCRIPTEN_KEEPALIVE void dlist_read_kinds()
{
    for (const dlist::steps::Kind* kind : dlist::steps::kinds::all) {
        static_cast<void>(pageStopsAt(kind, askWould, dlist::steps::doesNames.data()));
    }
}
