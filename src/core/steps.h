// Where a front end may stop the list's operations and its listing, before
// each statement that reads or changes a pointer or a node, to show them
// working: the web edition's step mode.
//
// A mark stands on its own line before the statement it stops at, and names
// what that statement does:
//
//     DLIST_STEP(walkHop, {"node", node}, {"last", last});
//     last = last->next;
//
// with the operation's own pointers as they are; an operation's first mark
// also gives the value it adds (DLIST_STEP_VALUE). Unless the build sets
// DLIST_STEPS (only the web build does), a mark is nothing at all; where it
// is set, a mark costs a test of one flag until the front end turns
// stepping on.
#ifndef DLIST_STEPS_H
#define DLIST_STEPS_H

// What a statement at a mark does, in the order the marks stand in
// list.cpp and listing.cpp: one list, for the names and the front end's
// names of them alike.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): the marks must know their
// line, and be nothing where there is no front end to stop.
#define DLIST_STEP_KINDS(X)                                                                                            \
    X(makeFirstNode)                                                                                                   \
    X(checkOldHead)                                                                                                    \
    X(linkOldHeadBack)                                                                                                 \
    X(setTailToNew)                                                                                                    \
    X(setHeadToNew)                                                                                                    \
    X(addToHeadReturns)                                                                                                \
    X(checkHead)                                                                                                       \
    X(handOverToAddToHead)                                                                                             \
    X(makeLastNode)                                                                                                    \
    X(walkStart)                                                                                                       \
    X(walkHop)                                                                                                         \
    X(linkLastToNew)                                                                                                   \
    X(linkNewToLast)                                                                                                   \
    X(setTail)                                                                                                         \
    X(addToTailReturns)                                                                                                \
    X(checkHeadToDelete)                                                                                               \
    X(nothingToDelete)                                                                                                 \
    X(takeSecond)                                                                                                      \
    X(checkSecond)                                                                                                     \
    X(clearSecondsPrev)                                                                                                \
    X(freeFirst)                                                                                                       \
    X(moveHead)                                                                                                        \
    X(checkEmpty)                                                                                                      \
    X(clearTail)                                                                                                       \
    X(deleteFromHeadReturns)                                                                                           \
    X(listingForwardStart)                                                                                             \
    X(listingForwardHop)                                                                                               \
    X(listingForwardEnd)                                                                                               \
    X(listingBackwardStart)                                                                                            \
    X(listingBackwardHop)                                                                                              \
    X(listingBackwardEnd)

#if DLIST_STEPS

#include <cstdint>
#include <initializer_list>

namespace dlist {

struct Node;

namespace steps {

// What the statement after a mark does.
enum class At : int {
#define DLIST_STEP_KIND(name) name,
    DLIST_STEP_KINDS(DLIST_STEP_KIND)
#undef DLIST_STEP_KIND
};

// One of the operation's own pointers: its name, and where it points.
struct Pointer {
    const char* name;
    const Node* node;
};

// Whether the front end stops at the marks now.
extern bool enabled;

// Stops at the mark on `line` before a statement that does `at`, with the
// list's ends, `head` and `tail` (null when the mark cannot know it), the
// operation's `pointers`, and the value it adds (null if none); returns
// when the front end goes on. Defined by the front end.
void stop(At at, int line, const Node* head, const Node* tail, std::initializer_list<Pointer> pointers,
    const std::int32_t* value);

}  // namespace steps
}  // namespace dlist

// A mark with the list's ends, `head` and `tail`, as it names them, and the
// address of the value the operation adds, or nullptr.
#define DLIST_STOP_WITH(at, head, tail, value, ...)                                                                    \
    do {                                                                                                               \
        if (::dlist::steps::enabled) {                                                                                 \
            ::dlist::steps::stop(at, __LINE__, head, tail, {__VA_ARGS__}, value);                                      \
        }                                                                                                              \
    } while (false)

#else

#define DLIST_STOP_WITH(at, head, tail, value, ...) static_cast<void>(0)

#endif

// A mark with the list's ends, `head` and `tail`, as it names them.
#define DLIST_STOP(at, head, tail, ...) DLIST_STOP_WITH(at, head, tail, nullptr, __VA_ARGS__)

// A mark in an operation of the list, which has `head` and `tail`.
#define DLIST_STEP(at, ...) DLIST_STOP(::dlist::steps::At::at, head, tail, __VA_ARGS__)

// The first mark of an operation that adds `value`.
#define DLIST_STEP_VALUE(at, value) DLIST_STOP_WITH(::dlist::steps::At::at, head, tail, &(value))

// NOLINTEND(cppcoreguidelines-macro-usage)

#endif  // DLIST_STEPS_H
