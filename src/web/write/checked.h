// The checked node that code written in the page is compiled against: the
// program's own Node (src/core/node.h), with the same members used the same
// way, but each read or write of a member through a pointer checks, first,
// that the pointer leads to a node made by new and not yet deleted. A use
// of a deleted node, a null dereference, a pointer to something that is no
// node, a double delete, a walk that never ends: each is caught where it is
// about to happen, at the line the code last reached, and recorded for the
// page (harness.cpp), and the call stops there (a trap) instead of going on
// with memory that no longer means anything.
//
// The page compiles this for WebAssembly with no C++ library: nothing is
// included, and what the code needs of std is declared here.
#ifndef DLIST_WRITE_CHECKED_H
#define DLIST_WRITE_CHECKED_H

namespace std {
using int32_t = int;
using size_t = decltype(sizeof 0);
using uintptr_t = unsigned long;
using nullptr_t = decltype(nullptr);
}  // namespace std

namespace dlist_checked {

struct Node;

// What went wrong, as the page names it (write/faults.js reads these numbers).
enum Fault : int {
    noFault = 0,
    nullRead = 1,       // A member read through a null pointer.
    nullWrite = 2,      // A member written through a null pointer.
    deletedRead = 3,    // A member of a deleted node read.
    deletedWrite = 4,   // A member of a deleted node written.
    strayRead = 5,      // A member read through a pointer to no node.
    strayWrite = 6,     // A member written through a pointer to no node.
    strayStore = 7,     // A pointer to no node made by new stored in a link.
    doubleDelete = 8,   // A node deleted twice.
    strayDelete = 9,    // delete of a pointer to no node made by new.
    notANode = 10,      // new of something other than one node.
    tooManyNodes = 11,  // More nodes made than a case could need.
    tooManySteps = 12,  // More steps than a case could need: a walk that never ends.
};

// Records `fault` at the line the code last reached and stops the call.
[[noreturn]] void fail(Fault fault) noexcept;

// Checks that the member at `member` may be read or written: a member of a
// list, or of a node made by new and not deleted; and counts a step.
void reading(std::uintptr_t member) noexcept;
void writing(std::uintptr_t member) noexcept;

// Checks that `node` may be stored in a link: null, or a node made by new
// (deleted or not: a pointer to a deleted node may be held, just not used).
void storing(const Node* node) noexcept;

// Counts a step at `line` of the code written in the page; the marks the
// page puts before each statement call it. Returns true, for a loop's
// condition.
bool at(int line) noexcept;

// While it lives, the learner's local pointer `where` is shown at each stop
// as local number `index` (the page's marks number them,
// web/site/write/instrument.js); the one it hides, if any, comes back after.
void see(int index, Node* const* where) noexcept;
Node* const* seen(int index) noexcept;
class Seen {
public:
    Seen(int index, Node* const* where) noexcept : index_(index), before_(seen(index)) { see(index, where); }
    ~Seen() { see(index_, before_); }
    Seen(const Seen&) = delete;
    Seen& operator=(const Seen&) = delete;
    Seen(Seen&&) = delete;
    Seen& operator=(Seen&&) = delete;

private:
    int index_;            // Which local.
    Node* const* before_;  // What was shown as it before.
};

// A member that holds a pointer to a node: a node's `next` and `prev`, and
// the list's `head` and `tail`. One type for all four, as Node* is, so that
// code may choose between them (`(p->prev ? p->prev->next : head) = q`).
// Which node a member belongs to is found by where it lies (harness.cpp):
// in a node's place, in a list, or elsewhere.
class Link {
public:
    constexpr Link() noexcept = default;
    Link(Node* node) noexcept : node_(node) { storing(node); }  // NOLINT(google-explicit-constructor)
    Link(const Link& link) noexcept : Link(static_cast<Node*>(link)) {}
    ~Link() = default;

    Link& operator=(Node* node) noexcept
    {
        writing(address());
        storing(node);
        node_ = node;
        return *this;
    }
    Link& operator=(const Link& link) noexcept { return *this = static_cast<Node*>(link); }

    operator Node*() const noexcept  // NOLINT(google-explicit-constructor)
    {
        reading(address());
        return node_;
    }
    Node* operator->() const noexcept
    {
        reading(address());
        return node_;
    }

private:
    [[nodiscard]] std::uintptr_t address() const noexcept { return reinterpret_cast<std::uintptr_t>(this); }

    Node* node_ = nullptr;  // What the link holds.
};

// A node's value, checked the same way.
class Value {
public:
    constexpr Value() noexcept = default;
    Value(std::int32_t value) noexcept : value_(value) {}  // NOLINT(google-explicit-constructor)
    Value(const Value& value) noexcept : Value(static_cast<std::int32_t>(value)) {}
    ~Value() = default;

    Value& operator=(std::int32_t value) noexcept
    {
        writing(reinterpret_cast<std::uintptr_t>(this));
        value_ = value;
        return *this;
    }
    Value& operator=(const Value& value) noexcept { return *this = static_cast<std::int32_t>(value); }

    operator std::int32_t() const noexcept  // NOLINT(google-explicit-constructor)
    {
        reading(reinterpret_cast<std::uintptr_t>(this));
        return value_;
    }

private:
    std::int32_t value_ = 0;  // The number.
};

// The program's node: the value, then the link toward the tail, then the
// one toward the head, as src/core/node.h lays them out.
struct Node {
    Value value;  // The stored number.
    Link next;    // The following node, toward the tail; null on the last node.
    Link prev;    // The preceding node, toward the head; null on the first node.
};

}  // namespace dlist_checked

#endif  // DLIST_WRITE_CHECKED_H
