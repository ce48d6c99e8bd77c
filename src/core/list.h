// A doubly linked list of 32-bit integers that owns its nodes.
#ifndef DLIST_LIST_H
#define DLIST_LIST_H

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "listing.h"
#include "node.h"

namespace dlist {

// A doubly linked list that allocates one node per added value and releases
// it when the value is deleted or the list is destroyed.
//
// Appending and deleting at the tail reach the last node by walking the next
// links from the head; `tail` is kept up to date but never used to navigate.
// An operation that cannot allocate its node throws std::bad_alloc and leaves
// the list exactly as it was. The list keeps what makes its next listing
// fast (see Listing) for as long as it lives.
class List {
public:
    // Creates an empty list.
    List() noexcept = default;

    // Releases every node the list still holds.
    ~List();

    // A list owns its nodes, so it is neither copied nor moved.
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    List(List&&) = delete;
    List& operator=(List&&) = delete;

    // Makes a new node holding `value` the first node.
    void addToHead(std::int32_t value);

    // Makes a new node holding `value` the last node.
    void addToTail(std::int32_t value);

    // Unlinks and releases the first node; does nothing on an empty list.
    void deleteFromHead() noexcept;

    // Unlinks and releases the last node; does nothing on an empty list.
    void deleteFromTail() noexcept;

    // Writes the two-way listing to `out`: the values read forwards from the
    // head, then backwards from the last node, each line ended and flushed.
    // An empty list writes nothing at all. Changes nothing in the list; it
    // keeps the text it wrote, for the next listing.
    void print(std::ostream& out) const;

    // The same, after `lead`, the heading the dialogue writes before it,
    // which goes out with the first line (see Listing::write).
    void print(std::ostream& out, std::string_view lead) const { listing_.write(out, head, lead); }

    // The first node, or null when the list is empty.
    [[nodiscard]] const Node* firstNode() const noexcept { return head; }

    // The last node, or null when the list is empty.
    [[nodiscard]] const Node* lastNode() const noexcept { return tail; }

private:
    Node* head = nullptr;      // The first node; null when the list is empty.
    Node* tail = nullptr;      // The last node; null when the list is empty.
    mutable Listing listing_;  // What the last listing keeps for the next.
};

}  // namespace dlist

#endif  // DLIST_LIST_H
