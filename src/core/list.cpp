#include "list.h"

namespace dlist {

List::~List()
{
    while (head != nullptr) {
        deleteFromHead();
    }
}

void List::addToHead(std::int32_t value)
{
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the list owns its nodes through plain links.
    Node* const node = new Node{value, head, nullptr};
    if (head != nullptr) {
        head->prev = node;
    } else {
        tail = node;
    }
    head = node;
}

void List::addToTail(std::int32_t value)
{
    if (head == nullptr) {
        addToHead(value);
        return;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): as in addToHead().
    Node* const node = new Node{value, nullptr, nullptr};
    Node* last = head;
    while (last->next != nullptr) {
        last = last->next;
    }
    last->next = node;
    node->prev = last;
    tail = node;
}

void List::deleteFromHead() noexcept
{
    if (head == nullptr) {
        return;
    }
    Node* const second = head->next;
    if (second != nullptr) {
        second->prev = nullptr;
    }
    delete head;  // NOLINT(cppcoreguidelines-owning-memory): the list owns its nodes through plain links.
    head = second;
    if (head == nullptr) {
        tail = nullptr;
    }
}

void List::deleteFromTail() noexcept
{
    if (head == nullptr) {
        return;
    }
    if (head->next == nullptr) {
        deleteFromHead();
        return;
    }
    Node* nextToLast = head;
    while (nextToLast->next->next != nullptr) {
        nextToLast = nextToLast->next;
    }
    delete nextToLast->next;  // NOLINT(cppcoreguidelines-owning-memory): as in deleteFromHead().
    nextToLast->next = nullptr;
    tail = nextToLast;
}

void List::print(std::ostream& out) const
{
    listing_.write(out, head);
}

}  // namespace dlist
