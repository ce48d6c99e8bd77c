// The node of a doubly linked list of 32-bit integers.
#ifndef DLIST_NODE_H
#define DLIST_NODE_H

#include <cstdint>

namespace dlist {

// One element of a List: the stored number and the links to its neighbours.
struct Node {
    std::int32_t value;  // The stored number; any value, duplicates allowed.
    Node* next;          // The following node, toward the tail; null on the last node.
    Node* prev;          // The preceding node, toward the head; null on the first node.
};

}  // namespace dlist

#endif  // DLIST_NODE_H
