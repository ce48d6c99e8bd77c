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
#include <cstdint>
#include <initializer_list>

// What a statement at a mark does, in the order the marks stand in
// list.cpp and listing.cpp, then the statements only the web edition's
// broken copies of the operations have (src/web/variants.cpp): one list,
// for the names and the front end's names of them alike.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): the marks must know their
// line and the names of the pointers they hand over.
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
    X(walkTest)                                                                                                        \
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
    X(checkHeadToDeleteLast)                                                                                           \
    X(nothingToDeleteLast)                                                                                             \
    X(checkOnlyNode)                                                                                                   \
    X(handOverToDeleteFromHead)                                                                                        \
    X(walkToNextToLastStart)                                                                                           \
    X(walkToNextToLastTest)                                                                                            \
    X(walkToNextToLastHop)                                                                                             \
    X(freeLast)                                                                                                        \
    X(clearNextToLastsNext)                                                                                            \
    X(setTailToNextToLast)                                                                                             \
    X(deleteFromTailReturns)                                                                                           \
    X(listingForwardStart)                                                                                             \
    X(listingForwardTest)                                                                                              \
    X(listingForwardWrite)                                                                                             \
    X(listingForwardHop)                                                                                               \
    X(listingForwardEnd)                                                                                               \
    X(listingBackwardTest)                                                                                             \
    X(listingBackwardWrite)                                                                                            \
    X(listingBackwardHop)                                                                                              \
    X(listingBackwardEnd)                                                                                              \
    X(linkNewToOldHead)                                                                                                \
    X(clearNewNodesNext)                                                                                               \
    X(walkPastLastTest)

namespace dlist {

struct Node;

namespace steps {

// Whether this build keeps the marks.
#ifdef DLIST_STEPS
inline constexpr bool compiled = DLIST_STEPS != 0;
#else
inline constexpr bool compiled = false;
#endif

// What the statement after a mark does.
enum class At : int {
#define DLIST_STEP_KIND(name) name,
    DLIST_STEP_KINDS(DLIST_STEP_KIND)
#undef DLIST_STEP_KIND
};

// The kinds' names, by their number: what a front end calls them.
inline constexpr std::array names = {
#define DLIST_STEP_NAME(name) #name,
    DLIST_STEP_KINDS(DLIST_STEP_NAME)
#undef DLIST_STEP_NAME
};

// One of the operation's own pointers: its name, and where it points.
struct Pointer {
    const char* name;
    const Node* node;
};

// A mark reached: what the statement after it does, its line, the list's
// ends, `head` and `tail` (null where the mark cannot know them: the
// listing's), the operation's own pointers, the value the operation adds
// (null if none, or after its first mark), and the source file it is in,
// as the compiler named it.
struct Stop {
    At at{};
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
using Wants = bool (*)(At at);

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

// Whether the marks call a hook now, and it wants marks of the kind `at`:
// then the listing walks in the code it shows, rather than the fast way
// (listing.cpp).
inline bool stopping(At at) noexcept
{
    return compiled && registered() != nullptr && (wanted() == nullptr || wanted()(at));
}

}  // namespace steps
}  // namespace dlist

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
                    at, __LINE__, head, tail, {DLIST_STEP_POINTERS(__VA_ARGS__)}, value, DLIST_STEP_FILE});            \
            }                                                                                                          \
        }                                                                                                              \
    } while (false)

// A mark with the list's ends, `head` and `tail`, as it names them.
#define DLIST_STOP(at, head, tail, ...) DLIST_STOP_WITH(at, head, tail, nullptr, __VA_ARGS__)

// A mark in an operation of the list, which has `head` and `tail`.
#define DLIST_STEP(at, ...) DLIST_STOP(::dlist::steps::At::at, head, tail, __VA_ARGS__)

// The first mark of an operation that adds `value`.
#define DLIST_STEP_VALUE(at, value) DLIST_STOP_WITH(::dlist::steps::At::at, head, tail, &(value))

// NOLINTEND(cppcoreguidelines-macro-usage)

#endif  // DLIST_STEPS_H
