// Where a front end may stop the list's operations and its listing, before
// each statement that reads or changes a pointer or a node, to show them
// working: the web edition's step mode.
//
// A mark stands on its own line before the statement it stops at, names
// what that statement does, and names each of the operation's own pointers
// once, as they are:
//
//     DLIST_STEP(walkHop, node, last);
//     last = last->next;
//
// An operation's first mark also gives the value it adds (DLIST_STEP_VALUE).
//
// Every build compiles a mark's arguments, so a mark that names a pointer
// that is not there fails to build everywhere. Only a build that sets
// DLIST_STEPS to 1 keeps the marks: there a mark calls the hook that a front
// end registers at run time (setHook), and costs a test of one pointer while
// none is registered. Elsewhere the marks are discarded statements, and the
// program holds no stepping code at all.
#ifndef DLIST_STEPS_H
#define DLIST_STEPS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace dlist {

struct Node;

namespace steps {

// Whether this build keeps the marks.
#ifdef DLIST_STEPS
inline constexpr bool compiled = DLIST_STEPS != 0;
#else
inline constexpr bool compiled = false;
#endif

// What the statement after a mark does, for a front end to tell and to
// count: what a walk's hop, a pointer written, a node made or released is.
enum class Does : int {
    make,      // allocates a node and points `changes` at it
    test,      // tests `reads` against null: an if's or a loop's condition
    move,      // points the operation's own pointer `changes` where `reads` points
    hop,       // a walk's step: `changes` moves along a link, to `reads`
    store,     // stores where `reads` points (null if empty) in `changes`: head, tail, or a node's link
    release,   // releases the node `reads` points at (none, if it is null)
    handOver,  // calls another operation of the list, which does the rest
    returns,   // the operation returns
    write,     // the listing writes the value of the node `reads` points at
};

// What a front end calls each of Does, by its number.
inline constexpr std::array doesNames = {
    "make", "test", "move", "hop", "store", "release", "handOver", "returns", "write"};
static_assert(doesNames.size() == static_cast<std::size_t>(Does::write) + 1);

// What a front end is told of the statement after a mark: once, here, for
// every mark of the kind, so that whatever shows or counts a stop reads it
// rather than working it out again.
//
// A path names a pointer as the code does: "head", "tail", one of the
// operation's own ("last"), or one followed along its node's links
// ("last->next", "nextToLast->next->next"); "" names nothing (for a store,
// nullptr). A sentence tells what the statement did, at the stop after it,
// where "{path}" is the node a path then leads to (its value and address,
// or null), "{#path}" its address alone, "{=path}" its value, and
// "{#freed}" the address of the node the statement released.
struct Kind {
    const char* name = "";        // What a front end calls it.
    const char* operation = "";   // The operation it is in, or "the listing".
    Does does = Does::test;       // What the statement does.
    const char* changes = "";     // The pointer or link it changes, or "".
    const char* reads = "";       // What it reads: tests, stores, follows or releases.
    const char* says = "";        // What it did, told at the stop after it.
    const char* saysIfNull = "";  // What it did where `reads` was null, if that differs, or "".
    const char* before = "";      // What is told at its own stop, of the statement about to run, or "".
    bool opens = false;           // Whether it is its operation's first mark.
};

// The kinds of mark in the list's operations and its listing, in the order
// they stand in list.cpp and listing.cpp. A front end may declare kinds of
// its own, for code of its own, the same way.
namespace kinds {

// NOLINTBEGIN(cppcoreguidelines-macro-usage): the one list of the kinds.
// Each kind: its name, its operation, what it does, what it changes and
// reads, what it says and says where what it reads was null, what is told
// at its own stop, and whether it opens its operation.
#define DLIST_STEP_KINDS(X)                                                                                            \
    X(makeFirstNode, "addToHead", make, "node", "",                                                                    \
        "A new node, {node}, is made: its next is the old head, {#node->next}, and its prev is {#node->prev}.", "",    \
        "", true)                                                                                                      \
    X(checkOldHead, "addToHead", test, "", "head", "head is not null: the list has a first node, {head}.",             \
        "head is null: the list was empty.", "", false)                                                                \
    X(linkOldHeadBack, "addToHead", store, "head->prev", "node",                                                       \
        "The old first node's prev now points at the new node, {#node}.", "", "", false)                               \
    X(setTailToNew, "addToHead", store, "tail", "node",                                                                \
        "tail now points at the new node, {#node}: it is the last node too.", "", "", false)                           \
    X(setHeadToNew, "addToHead", store, "head", "node", "head now points at the new node, {node}.", "", "", false)     \
    X(addToHeadReturns, "addToHead", returns, "", "", "addToHead has returned.", "", "addToHead returns.", false)      \
    X(checkHead, "addToTail", test, "", "head", "head is not null: it points at {head}.",                              \
        "head is null: the list is empty.", "", true)                                                                  \
    X(handOverToAddToHead, "addToTail", handOver, "", "",                                                              \
        "The list is empty: addToTail hands the value over to addToHead.", "", "", false)                              \
    X(makeLastNode, "addToTail", make, "node", "",                                                                     \
        "A new node, {node}, is made, with next {#node->next} and prev {#node->prev}.", "", "", false)                 \
    X(walkStart, "addToTail", move, "last", "head", "The walk starts at head: last points at {last}.", "", "", false)  \
    X(walkTest, "addToTail", test, "", "last->next", "last->next is not null: {last->next} follows, so last hops on.", \
        "last->next is null: last is at the last node, {last}, and the walk ends.", "", false)                         \
    X(walkHop, "addToTail", hop, "last", "last->next", "last moves to the next node: {last}.", "", "", false)          \
    X(linkLastToNew, "addToTail", store, "last->next", "node", "last->next now points at the new node, {#node}.", "",  \
        "", false)                                                                                                     \
    X(linkNewToLast, "addToTail", store, "node->prev", "last",                                                         \
        "The new node's prev now points back at last, {#last}.", "", "", false)                                        \
    X(setTail, "addToTail", store, "tail", "node", "tail now points at the new node, {#node}.", "", "", false)         \
    X(addToTailReturns, "addToTail", returns, "", "", "addToTail has returned.", "", "addToTail returns.", false)      \
    X(checkHeadToDelete, "deleteFromHead", test, "", "head", "head is not null: the first node is {head}.",            \
        "head is null: there is no node to delete.", "", true)                                                         \
    X(nothingToDelete, "deleteFromHead", returns, "", "", "deleteFromHead has returned.", "",                          \
        "deleteFromHead returns.", false)                                                                              \
    X(takeSecond, "deleteFromHead", move, "second", "head->next", "second is the first node's next: {second}.",        \
        "second is the first node's next: null, there is no second node.", "", false)                                  \
    X(checkSecond, "deleteFromHead", test, "", "second", "There is a second node: its prev is cleared next.",          \
        "There is no second node, so no prev to clear.", "", false)                                                    \
    X(clearSecondsPrev, "deleteFromHead", store, "second->prev", "",                                                   \
        "The second node's prev is now null: it is to be the first node.", "", "", false)                              \
    X(freeFirst, "deleteFromHead", release, "", "head",                                                                \
        "The first node, {#freed}, is freed: its memory is the allocator's again.", "", "", false)                     \
    X(moveHead, "deleteFromHead", store, "head", "second", "head moves to the second node, {head}.",                   \
        "head moves to second: null. The list is empty.", "", false)                                                   \
    X(checkEmpty, "deleteFromHead", test, "", "head", "head is not null: tail stays where it is.",                     \
        "head is null: the list is empty, and tail must go too.", "", false)                                           \
    X(clearTail, "deleteFromHead", store, "tail", "", "tail is set to null as well.", "", "", false)                   \
    X(deleteFromHeadReturns, "deleteFromHead", returns, "", "", "deleteFromHead has returned.", "",                    \
        "deleteFromHead returns.", false)                                                                              \
    X(checkHeadToDeleteLast, "deleteFromTail", test, "", "head", "head is not null: the first node is {head}.",        \
        "head is null: there is no node to delete.", "", true)                                                         \
    X(nothingToDeleteLast, "deleteFromTail", returns, "", "", "deleteFromTail has returned.", "",                      \
        "deleteFromTail returns.", false)                                                                              \
    X(checkOnlyNode, "deleteFromTail", test, "", "head->next",                                                         \
        "head->next is not null: there are two nodes or more, so the walk looks for the next-to-last one.",            \
        "head->next is null: the first node is the only one.", "", false)                                              \
    X(handOverToDeleteFromHead, "deleteFromTail", handOver, "", "",                                                    \
        "The list has one node: deleteFromTail hands over to deleteFromHead.", "", "", false)                          \
    X(walkToNextToLastStart, "deleteFromTail", move, "nextToLast", "head",                                             \
        "The walk starts at head: nextToLast points at {nextToLast}.", "", "", false)                                  \
    X(walkToNextToLastTest, "deleteFromTail", test, "", "nextToLast->next->next",                                      \
        "nextToLast->next->next is not null: {nextToLast->next} is not the last node, so nextToLast hops on.",         \
        "nextToLast->next->next is null: the node after {nextToLast} is the last, and the walk ends.", "", false)      \
    X(walkToNextToLastHop, "deleteFromTail", hop, "nextToLast", "nextToLast->next",                                    \
        "nextToLast moves to the next node: {nextToLast}.", "", "", false)                                             \
    X(freeLast, "deleteFromTail", release, "", "nextToLast->next",                                                     \
        "The last node, {#freed}, is freed: its memory is the allocator's again.",                                     \
        "nextToLast->next was null: delete frees nothing.", "", false)                                                 \
    X(clearNextToLastsNext, "deleteFromTail", store, "nextToLast->next", "",                                           \
        "nextToLast->next is now null: nextToLast, {nextToLast}, ends the next chain.", "", "", false)                 \
    X(setTailToNextToLast, "deleteFromTail", store, "tail", "nextToLast",                                              \
        "tail now points at {nextToLast}, where nextToLast points.", "", "", false)                                    \
    X(deleteFromTailReturns, "deleteFromTail", returns, "", "", "deleteFromTail has returned.", "",                    \
        "deleteFromTail returns.", false)                                                                              \
    X(listingForwardStart, "the listing", move, "node", "head", "The forward walk starts at head: node is {node}.",    \
        "",                                                                                                            \
        "The listing begins: it walks forwards from head along the next links, then back from the last node along "    \
        "the prev links.",                                                                                             \
        true)                                                                                                          \
    X(listingForwardTest, "the listing", test, "", "node->next", "node->next is not null: {node->next} follows.",      \
        "node->next is null: {node} is the last node, and the forward walk ends.", "", false)                          \
    X(listingForwardWrite, "the listing", write, "", "node",                                                           \
        "node's value, {=node}, is written, and \", \" after it.", "", "", false)                                      \
    X(listingForwardHop, "the listing", hop, "node", "node->next", "node moves to the next node: {node}.", "", "",     \
        false)                                                                                                         \
    X(listingForwardEnd, "the listing", write, "", "node",                                                             \
        "The last value and the line's end are written: the forward line is done. The backward walk starts where it "  \
        "ended, at the last node, {node}.",                                                                            \
        "", "Its value ends the forward line.", false)                                                                 \
    X(listingBackwardTest, "the listing", test, "", "node->prev",                                                      \
        "node->prev is not null: {node->prev} comes before it.",                                                       \
        "node->prev is null: no node is linked before {node}, and the backward walk ends.", "", false)                 \
    X(listingBackwardWrite, "the listing", write, "", "node",                                                          \
        "node's value, {=node}, is written, and \", \" after it.", "", "", false)                                      \
    X(listingBackwardHop, "the listing", hop, "node", "node->prev", "node moves to the previous node: {node}.", "",    \
        "", false)                                                                                                     \
    X(listingBackwardEnd, "the listing", write, "", "node",                                                            \
        "The last value and the line's end are written: the backward line is done.", "",                               \
        "Its value ends the backward line, and the listing.", false)

#define DLIST_STEP_KIND(name, operation, does, changes, reads, says, saysIfNull, before, opens)                        \
    inline constexpr Kind name{#name, operation, Does::does, changes, reads, says, saysIfNull, before, opens};
DLIST_STEP_KINDS(DLIST_STEP_KIND)
#undef DLIST_STEP_KIND

// Every kind, in the order they are declared.
inline constexpr std::array all = {
#define DLIST_STEP_KIND(name, ...) &name,
    DLIST_STEP_KINDS(DLIST_STEP_KIND)
#undef DLIST_STEP_KIND
};
// NOLINTEND(cppcoreguidelines-macro-usage)

}  // namespace kinds

// One of the operation's own pointers: its name, and where it points.
struct Pointer {
    const char* name;
    const Node* node;
};

// A mark reached: its kind, its line, the list's
// ends, `head` and `tail` (null where the mark cannot know them: the
// listing's), the operation's own pointers, the value the operation adds
// (null if none, or after its first mark), and the source file it is in,
// as the compiler named it.
struct Stop {
    const Kind* kind = nullptr;
    int line = 0;
    const Node* head = nullptr;
    const Node* tail = nullptr;
    std::initializer_list<Pointer> pointers;
    const std::int32_t* value = nullptr;
    const char* file = "";
};

// What the marks call: it returns when the front end goes on.
using Hook = void (*)(const Stop& stop);

// Whether the front end stops at marks of a kind now, asked where a stop
// would cost a slower way: the listing's (listing.cpp).
using Wants = bool (*)(const Kind& kind);

// The hook registered now, or null.
inline Hook& registered() noexcept
{
    static Hook hook = nullptr;
    return hook;
}

// What the front end that registered the hook says it wants, or null: it
// wants every kind.
inline Wants& wanted() noexcept
{
    static Wants wants = nullptr;
    return wants;
}

// Makes the marks call `hook` from now on, where `wants` (if given) wants
// their kind; with null, they call nothing.
inline void setHook(Hook hook, Wants wants = nullptr) noexcept
{
    registered() = hook;
    wanted() = wants;
}

// Whether the marks call a hook now, and it wants marks of the kind `kind`:
// then the listing walks in the code it shows, rather than the fast way
// (listing.cpp).
inline bool stopping(const Kind& kind) noexcept
{
    return compiled && registered() != nullptr && (wanted() == nullptr || wanted()(kind));
}

}  // namespace steps

// The kinds, as the marks of the list's code name them (DLIST_STEP): code
// of a front end's own may name kinds of its own in a namespace `kinds` of
// its own that also uses these.
namespace kinds = steps::kinds;

}  // namespace dlist

// NOLINTBEGIN(cppcoreguidelines-macro-usage): the marks must know their
// line and the names of the pointers they hand over.

// Each pointer named once: {"node", node}, {"last", last}; up to three.
#define DLIST_STEP_POINTER(pointer)                                                                                    \
    ::dlist::steps::Pointer                                                                                            \
    {                                                                                                                  \
#pointer, pointer                                                                                              \
    }
#define DLIST_STEP_POINTERS(...) __VA_OPT__(DLIST_STEP_POINTERS_1(__VA_ARGS__))
#define DLIST_STEP_POINTERS_1(pointer, ...) DLIST_STEP_POINTER(pointer) __VA_OPT__(, DLIST_STEP_POINTERS_2(__VA_ARGS__))
#define DLIST_STEP_POINTERS_2(pointer, ...) DLIST_STEP_POINTER(pointer) __VA_OPT__(, DLIST_STEP_POINTERS_3(__VA_ARGS__))
#define DLIST_STEP_POINTERS_3(pointer) DLIST_STEP_POINTER(pointer)

// The file a mark is in: its name alone where the compiler gives it (clang
// and GCC 12), so that no build's path is in the program.
#ifdef __FILE_NAME__
#define DLIST_STEP_FILE __FILE_NAME__
#else
#define DLIST_STEP_FILE __FILE__
#endif

// A mark with the list's ends, `head` and `tail`, as it names them, the
// address of the value the operation adds, or nullptr, and the pointers.
// Where the marks are not kept, the statement is discarded: compiled, and
// never run or emitted.
#define DLIST_STOP_WITH(at, head, tail, value, ...)                                                                    \
    do {                                                                                                               \
        if constexpr (::dlist::steps::compiled) {                                                                      \
            if (const ::dlist::steps::Hook dlistHook = ::dlist::steps::registered(); dlistHook != nullptr) {           \
                dlistHook(::dlist::steps::Stop{                                                                        \
                    &(at), __LINE__, head, tail, {DLIST_STEP_POINTERS(__VA_ARGS__)}, value, DLIST_STEP_FILE});         \
            }                                                                                                          \
        }                                                                                                              \
    } while (false)

// A mark with the list's ends, `head` and `tail`, as it names them.
#define DLIST_STOP(at, head, tail, ...) DLIST_STOP_WITH(at, head, tail, nullptr, __VA_ARGS__)

// A mark in an operation of the list, which has `head` and `tail`, of the
// kind `kinds::at`, as the namespace `kinds` seen from the mark holds it.
#define DLIST_STEP(at, ...) DLIST_STOP(kinds::at, head, tail, __VA_ARGS__)

// The first mark of an operation that adds `value`.
#define DLIST_STEP_VALUE(at, value) DLIST_STOP_WITH(kinds::at, head, tail, &(value))

// NOLINTEND(cppcoreguidelines-macro-usage)

#endif  // DLIST_STEPS_H
