// What the page runs code written in it with: the nodes' memory, the checks
// of checked.h, and the calls the page makes, exported from the module.
//
// Two lists live side by side: the sound one (0), whose operations are the
// program's own, src/core/list.cpp, and more_operations.cpp, compiled here
// in the namespace `sound`; and the learner's (1), whose class (yours.h,
// made by the page) takes them from the sound one but for the operation the
// learner writes. The page builds both the same way, calls the same
// operation on each, and compares what each list holds afterwards.
//
// Nodes are never reused: a deleted node keeps its place, poisoned, for the
// whole run, so a pointer to it always leads to a deleted node, and using
// it is caught rather than reaching some later node.
#include "checked.h"

#define dlist sound
#include "list.h"
#undef dlist

#include "yours.h"

#define DLIST_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace dlist_checked {

namespace {

constexpr int mostNodes = 2048;                        // More than a case could need.
constexpr long mostSteps = 100000;                     // Likewise: a walk over 5 nodes takes some 20.
constexpr int poison = static_cast<int>(0xDEADBEEFU);  // What a deleted node's members hold.

static_assert(sizeof(Node) == 12, "the page reads a node's value, next and prev at 0, 4 and 8");

// What a node's place holds.
enum State : int { unused = 0, live = 1, deleted = 2 };

alignas(16) unsigned char memory[mostNodes * sizeof(Node)];  // The nodes.
State states[mostNodes];                                     // Each place's state.
int made = 0;                                                // Places used.
long steps = 0;                                              // Steps counted in this call.
int line = 0;                                                // The line of written code last reached.

// The stops of a traced call: at each mark, the line, where the learner's
// list's head and tail and each shown local point, and every node made so
// far (value, next, prev, state), one record after another.
constexpr int mostLocals = 16;
constexpr int mostStops = 500;
constexpr int mostWords = 1 << 17;
Node* const* locals[mostLocals];  // Where each local shown lies, or null.
bool tracing = false;             // Whether this call records its stops.
int localCount = 0;               // How many locals the page's marks number.
int stopCount = 0;                // Stops recorded.
int stopAt[mostStops];            // Where each stop's record begins in `trace`.
int traceWords = 0;               // Words of `trace` used.
int trace[mostWords];             // The records.
Fault fault = noFault;            // What went wrong in this call.
int faultLine = 0;                // The line it went wrong at.

// The place of the node at `address`, or -1 if no node made lies there.
int placeOf(std::uintptr_t address) noexcept
{
    const auto first = reinterpret_cast<std::uintptr_t>(memory);
    if (address < first || (address - first) % sizeof(Node) != 0) {
        return -1;
    }
    const auto place = static_cast<int>((address - first) / sizeof(Node));
    return place < made ? place : -1;
}

void step() noexcept
{
    if (++steps > mostSteps) {
        fail(tooManySteps);
    }
}

// The lists, made afresh for each case.
alignas(16) unsigned char lists[2][sizeof(mine::List)];

// Members reached through a null pointer lie this close to address 0.
constexpr std::uintptr_t nearNull = 64;

void check(std::uintptr_t member, Fault ifNull, Fault ifDeleted, Fault ifStray) noexcept
{
    step();
    const auto listsAt = reinterpret_cast<std::uintptr_t>(lists);
    if (member >= listsAt && member < listsAt + sizeof lists) {
        return;  // The list's own head or tail.
    }
    if (member < nearNull) {
        fail(ifNull);
    }
    const auto first = reinterpret_cast<std::uintptr_t>(memory);
    if (member < first || member >= first + made * sizeof(Node)) {
        fail(ifStray);
    }
    if (states[(member - first) / sizeof(Node)] == deleted) {
        fail(ifDeleted);
    }
}

}  // namespace

// Reaches the lists' members for the page.
struct Access {
    static sound::List& list(int which) noexcept { return *reinterpret_cast<sound::List*>(lists[which]); }
    static mine::List& yours() noexcept { return *reinterpret_cast<mine::List*>(lists[1]); }
    static Node* head(int which) noexcept { return raw(list(which).head); }
    static Node* tail(int which) noexcept { return raw(list(which).tail); }
    // What a link holds, read without a check.
    static Node* raw(const Link& link) noexcept
    {
        Node* node = nullptr;
        __builtin_memcpy(&node, &link, sizeof node);
        return node;
    }
};

void fail(Fault what) noexcept
{
    fault = what;
    faultLine = line;
    __builtin_trap();
}

void reading(std::uintptr_t node) noexcept
{
    check(node, nullRead, deletedRead, strayRead);
}

void writing(std::uintptr_t node) noexcept
{
    check(node, nullWrite, deletedWrite, strayWrite);
}

void storing(const Node* node) noexcept
{
    if (node != nullptr && placeOf(reinterpret_cast<std::uintptr_t>(node)) < 0) {
        fail(strayStore);
    }
}

namespace {

// Records a stop at the line reached, if the call is traced and there is room.
void record() noexcept
{
    const int words = 4 + 2 * localCount + 4 * made;
    if (!tracing || stopCount == mostStops || traceWords + words > mostWords) {
        return;
    }
    stopAt[stopCount++] = traceWords;
    int* out = trace + traceWords;
    traceWords += words;
    const auto address = [](const Node* node) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(node)); };
    *out++ = line;
    *out++ = address(Access::head(1));
    *out++ = address(Access::tail(1));
    *out++ = made;
    for (int local = 0; local < localCount; ++local) {
        *out++ = locals[local] == nullptr ? 0 : 1;
        *out++ = locals[local] == nullptr ? 0 : address(*locals[local]);
    }
    const auto* words32 = reinterpret_cast<const int*>(memory);
    for (int place = 0; place < made; ++place) {
        *out++ = words32[3 * place];
        *out++ = words32[3 * place + 1];
        *out++ = words32[3 * place + 2];
        *out++ = states[place];
    }
}

}  // namespace

bool at(int reached) noexcept
{
    line = reached;
    step();
    record();
    return true;
}

void see(int index, Node* const* where) noexcept
{
    if (index >= 0 && index < mostLocals) {
        locals[index] = where;
    }
}

Node* const* seen(int index) noexcept
{
    return index >= 0 && index < mostLocals ? locals[index] : nullptr;
}

}  // namespace dlist_checked

using dlist_checked::Access;
using dlist_checked::Node;

void* operator new(std::size_t size)
{
    using namespace dlist_checked;
    if (size != sizeof(Node)) {
        fail(notANode);
    }
    if (made == mostNodes) {
        fail(tooManyNodes);
    }
    const int place = made++;
    states[place] = live;
    return memory + place * sizeof(Node);
}

void* operator new(std::size_t /*size*/, void* place) noexcept
{
    return place;
}

void operator delete(void* node) noexcept
{
    using namespace dlist_checked;
    if (node == nullptr) {
        return;
    }
    const int place = placeOf(reinterpret_cast<std::uintptr_t>(node));
    if (place < 0) {
        fail(strayDelete);
    }
    if (states[place] == deleted) {
        fail(doubleDelete);
    }
    states[place] = deleted;
    int* const words = reinterpret_cast<int*>(node);
    words[0] = words[1] = words[2] = poison;
}

void operator delete(void* node, std::size_t /*size*/) noexcept
{
    operator delete(node);
}

void* operator new[](std::size_t /*size*/)
{
    dlist_checked::fail(dlist_checked::notANode);
}

void operator delete[](void* /*nodes*/) noexcept
{
    dlist_checked::fail(dlist_checked::strayDelete);
}

namespace {

// The node at `position` from the head of list `which`, or null.
Node* nodeAt(int which, int position) noexcept
{
    Node* node = Access::head(which);
    for (; node != nullptr && position > 0; --position) {
        __builtin_memcpy(&node, reinterpret_cast<unsigned char*>(node) + 4, sizeof node);
    }
    return node;
}

// Begins a call: nothing counted, nothing gone wrong yet.
void begin() noexcept
{
    using namespace dlist_checked;
    steps = 0;
    line = 0;
    fault = noFault;
}

}  // namespace

// Records the stops of the next calls, with `count` locals shown, or not.
DLIST_EXPORT(dlist_trace) void traceCalls(int on, int count) noexcept
{
    using namespace dlist_checked;
    tracing = on != 0;
    localCount = count < 0 ? 0 : count > mostLocals ? mostLocals : count;
    stopCount = 0;
    traceWords = 0;
    for (auto& local : locals) {
        local = nullptr;
    }
}

// The stops recorded, and where stop `index`'s record lies.
DLIST_EXPORT(dlist_stops) int stopsOf() noexcept
{
    return dlist_checked::stopCount;
}
DLIST_EXPORT(dlist_stop) const int* stopOf(int index) noexcept
{
    return dlist_checked::trace + dlist_checked::stopAt[index];
}

// Empties both lists and forgets every node.
DLIST_EXPORT(dlist_reset) void reset() noexcept
{
    using namespace dlist_checked;
    for (int place = 0; place < made; ++place) {
        states[place] = unused;
    }
    __builtin_memset(memory, 0, sizeof memory);
    made = 0;
    begin();
    new (lists[0]) sound::List();
    new (lists[1]) mine::List();
}

// Appends `value` to list `which` with the sound operation.
DLIST_EXPORT(dlist_append) void append(int which, int value)
{
    begin();
    Access::list(which).addToTail(value);
}

// The operations, called on list `which`; `position` names a node by its
// place from the head, for insertAfter. The learner's list calls the
// learner's operation where it has one.
#define DLIST_OPERATION(name, call)                                                                                    \
    DLIST_EXPORT(dlist_##name) void name##Call(int which, int position, int value)                                     \
    {                                                                                                                  \
        (void)position;                                                                                                \
        (void)value;                                                                                                   \
        begin();                                                                                                       \
        if (which == 0) {                                                                                              \
            Access::list(0).call;                                                                                      \
        } else {                                                                                                       \
            Access::yours().call;                                                                                      \
        }                                                                                                              \
    }
DLIST_OPERATION(addToHead, addToHead(value))
DLIST_OPERATION(addToTail, addToTail(value))
DLIST_OPERATION(deleteFromHead, deleteFromHead())
DLIST_OPERATION(deleteFromTail, deleteFromTail())
DLIST_OPERATION(insertAfter, insertAfter(nodeAt(which, position), value))
DLIST_OPERATION(removeValue, removeValue(value))
DLIST_OPERATION(reverse, reverse())

// What the last call left: its fault (checked.h), and the line of written
// code it stopped at.
DLIST_EXPORT(dlist_fault) int faultOf() noexcept
{
    return dlist_checked::fault;
}
DLIST_EXPORT(dlist_fault_line) int faultLine() noexcept
{
    return dlist_checked::faultLine;
}
// The line of written code the last call last reached, however it ended.
DLIST_EXPORT(dlist_line) int lineOf() noexcept
{
    return dlist_checked::line;
}

// The nodes made so far, by place: where each lies, and its state.
DLIST_EXPORT(dlist_made) int madeCount() noexcept
{
    return dlist_checked::made;
}
DLIST_EXPORT(dlist_node) Node* nodeOf(int place) noexcept
{
    return reinterpret_cast<Node*>(dlist_checked::memory + place * sizeof(Node));
}
DLIST_EXPORT(dlist_state) int stateOf(int place) noexcept
{
    return dlist_checked::states[place];
}

// Where list `which`'s head and tail point.
DLIST_EXPORT(dlist_head) Node* headOf(int which) noexcept
{
    return Access::head(which);
}
DLIST_EXPORT(dlist_tail) Node* tailOf(int which) noexcept
{
    return Access::tail(which);
}
