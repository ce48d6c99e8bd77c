/*
 * Keeps a chain of heap nodes linked both ways, with null at each outer end. The tail operations
 * walk from the head, so their cost grows with the list, and they hand the empty or one-node case
 * to the head operations, which keep both end pointers right. Each DLIST_STEP mark stands just
 * before the step it names, so the two must move together.
 */
#include "list.h"

#include "steps.h"

namespace dlist {

List::~List()
{
    while (head != nullptr) {
        deleteFromHead();
    }
}

void List::addToHead(std::int32_t value)
{
    // The node is allocated before any link changes, so a throwing new leaves nothing to undo.
    DLIST_STEP_VALUE(makeFirstNode, value);
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the list owns its nodes through plain links.
    Node* const node = new Node{value, head, nullptr};
    DLIST_STEP(checkOldHead, node);
    if (head != nullptr) {
        DLIST_STEP(linkOldHeadBack, node);
        // `head` must still be the old first node here; moved earlier, it would make the new node
        // its own predecessor.
        head->prev = node;
    } else {
        DLIST_STEP(setTailToNew, node);
        tail = node;
    }
    DLIST_STEP(setHeadToNew, node);
    head = node;
    DLIST_STEP(addToHeadReturns, node);
}

void List::addToTail(std::int32_t value)
{
    DLIST_STEP_VALUE(checkHead, value);
    // An empty list has no node to start the walk from, and addToHead() sets `tail` as well.
    if (head == nullptr) {
        DLIST_STEP(handOverToAddToHead);
        addToHead(value);
        return;
    }
    DLIST_STEP(makeLastNode);
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): as in addToHead().
    Node* const node = new Node{value, nullptr, nullptr};
    DLIST_STEP(walkStart, node);
    Node* last = head;
    DLIST_STEP(walkTest, node, last);
    // With 5, 7, 9 the walk hops twice and stops at 9, whose next is null.
    while (last->next != nullptr) {
        DLIST_STEP(walkHop, node, last);
        last = last->next;
        DLIST_STEP(walkTest, node, last);
    }
    DLIST_STEP(linkLastToNew, node, last);
    last->next = node;
    DLIST_STEP(linkNewToLast, node, last);
    node->prev = last;
    DLIST_STEP(setTail, node, last);
    tail = node;
    DLIST_STEP(addToTailReturns, node, last);
}

void List::deleteFromHead() noexcept
{
    DLIST_STEP(checkHeadToDelete);
    if (head == nullptr) {
        DLIST_STEP(nothingToDelete);
        return;
    }
    DLIST_STEP(takeSecond);
    // Read before the delete, since the first node's links are gone after it.
    Node* const second = head->next;
    DLIST_STEP(checkSecond, second);
    if (second != nullptr) {
        DLIST_STEP(clearSecondsPrev, second);
        second->prev = nullptr;
    }
    DLIST_STEP(freeFirst, second);
    delete head;  // NOLINT(cppcoreguidelines-owning-memory): the list owns its nodes through plain links.
    DLIST_STEP(moveHead, second);
    head = second;
    DLIST_STEP(checkEmpty, second);
    // When the only node was deleted, `tail` still points at the freed memory and must be cleared
    // too.
    if (head == nullptr) {
        DLIST_STEP(clearTail, second);
        tail = nullptr;
    }
    DLIST_STEP(deleteFromHeadReturns, second);
}

void List::deleteFromTail() noexcept
{
    DLIST_STEP(checkHeadToDeleteLast);
    if (head == nullptr) {
        DLIST_STEP(nothingToDeleteLast);
        return;
    }
    DLIST_STEP(checkOnlyNode);
    if (head->next == nullptr) {
        DLIST_STEP(handOverToDeleteFromHead);
        deleteFromHead();
        return;
    }
    DLIST_STEP(walkToNextToLastStart);
    Node* nextToLast = head;
    DLIST_STEP(walkToNextToLastTest, nextToLast);
    // Stops one node early, because the new last node needs its next cleared: with 5, 7, 9 it hops
    // once, to 7. At least two nodes remain here, so next->next never goes through null.
    while (nextToLast->next->next != nullptr) {
        DLIST_STEP(walkToNextToLastHop, nextToLast);
        nextToLast = nextToLast->next;
        DLIST_STEP(walkToNextToLastTest, nextToLast);
    }
    DLIST_STEP(freeLast, nextToLast);
    delete nextToLast->next;  // NOLINT(cppcoreguidelines-owning-memory): as in deleteFromHead().
    DLIST_STEP(clearNextToLastsNext, nextToLast);
    nextToLast->next = nullptr;
    DLIST_STEP(setTailToNextToLast, nextToLast);
    tail = nextToLast;
    DLIST_STEP(deleteFromTailReturns, nextToLast);
}

void List::print(std::ostream& out) const
{
    // `listing_` is mutable, so this const method still changes the kept text; two prints of one
    // list must not overlap.
    listing_.write(out, head);
}

}  // namespace dlist
