// The sound forms of the operations that courses ask for beyond the
// program's four, in the style of src/core/list.cpp; the page compares the
// learner's with these.
#include "list.h"

namespace dlist {

void List::insertAfter(Node* node, std::int32_t value)
{
    Node* const added = new Node{value, node->next, node};
    if (node->next != nullptr) {
        node->next->prev = added;
    } else {
        tail = added;
    }
    node->next = added;
}

void List::removeValue(std::int32_t value) noexcept
{
    Node* node = head;
    while (node != nullptr && node->value != value) {
        node = node->next;
    }
    if (node == nullptr) {
        return;
    }
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        head = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else {
        tail = node->prev;
    }
    delete node;
}

void List::reverse() noexcept
{
    Node* node = head;
    while (node != nullptr) {
        Node* const next = node->next;
        node->next = node->prev;
        node->prev = next;
        node = next;
    }
    Node* const first = head;
    head = tail;
    tail = first;
}

}  // namespace dlist
