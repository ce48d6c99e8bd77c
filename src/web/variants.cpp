// Copies of the list's operations, each with one fault in one line, for a
// learner to find by calling it on the bench and reading the two-way
// listing. What each fault is, the page says once it has been found
// (web/site/exercises.js). Every fault leaves the list's memory sound: no
// link leads to a freed node, and the list still frees every node it made.
#include "variants.h"

#include "list.h"
#include "node.h"
#include "steps.h"

namespace dlist {

void Variants::addToHeadA(std::int32_t value)
{
    DLIST_STEP_VALUE(makeFirstNode, value);
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the list owns its nodes through plain links.
    Node* const node = new Node{value, head, nullptr};
    DLIST_STEP(checkOldHead, node);
    if (head != nullptr) {
        DLIST_STEP(linkNewToOldHead, node);
        node->next = head;
    } else {
        DLIST_STEP(setTailToNew, node);
        tail = node;
    }
    DLIST_STEP(setHeadToNew, node);
    head = node;
    DLIST_STEP(addToHeadReturns, node);
}

void Variants::addToTailA(std::int32_t value)
{
    DLIST_STEP_VALUE(checkHead, value);
    if (head == nullptr) {
        DLIST_STEP(handOverToAddToHead);
        list.addToHead(value);
        return;
    }
    DLIST_STEP(makeLastNode);
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): as in addToHeadA().
    Node* const node = new Node{value, nullptr, nullptr};
    DLIST_STEP(walkStart, node);
    Node* last = head;
    DLIST_STEP(walkTest, node, last);
    while (last->next != nullptr) {
        DLIST_STEP(walkHop, node, last);
        last = last->next;
        DLIST_STEP(walkTest, node, last);
    }
    DLIST_STEP(linkLastToNew, node, last);
    last->next = node;
    DLIST_STEP(clearNewNodesNext, node, last);
    node->next = nullptr;
    DLIST_STEP(setTail, node, last);
    tail = node;
    DLIST_STEP(addToTailReturns, node, last);
}

void Variants::addToTailB(std::int32_t value)
{
    DLIST_STEP_VALUE(checkHead, value);
    if (head == nullptr) {
        DLIST_STEP(handOverToAddToHead);
        list.addToHead(value);
    }
    DLIST_STEP(makeLastNode);
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): as in addToHeadA().
    Node* const node = new Node{value, nullptr, nullptr};
    DLIST_STEP(walkStart, node);
    Node* last = head;
    DLIST_STEP(walkTest, node, last);
    // NOLINTNEXTLINE(clang-analyzer-core.NullDereference): an empty list's head is addToHead()'s new node.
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

void Variants::deleteFromTailA() noexcept
{
    DLIST_STEP(checkHeadToDeleteLast);
    if (head == nullptr) {
        DLIST_STEP(nothingToDeleteLast);
        return;
    }
    DLIST_STEP(checkOnlyNode);
    if (head->next == nullptr) {
        DLIST_STEP(handOverToDeleteFromHead);
        list.deleteFromHead();
        return;
    }
    DLIST_STEP(walkToNextToLastStart);
    Node* nextToLast = head;
    DLIST_STEP(walkPastLastTest, nextToLast);
    while (nextToLast->next != nullptr) {
        DLIST_STEP(walkToNextToLastHop, nextToLast);
        nextToLast = nextToLast->next;
        DLIST_STEP(walkPastLastTest, nextToLast);
    }
    DLIST_STEP(freeLast, nextToLast);
    delete nextToLast->next;  // NOLINT(cppcoreguidelines-owning-memory): as in addToHeadA().
    DLIST_STEP(clearNextToLastsNext, nextToLast);
    nextToLast->next = nullptr;
    DLIST_STEP(setTailToNextToLast, nextToLast);
    tail = nextToLast;
    DLIST_STEP(deleteFromTailReturns, nextToLast);
}

}  // namespace dlist
