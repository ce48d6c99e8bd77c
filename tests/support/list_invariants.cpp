/*
 * Reads a list's raw links through its first and last nodes, changing nothing. The checks run from
 * the ends inwards and stop at the first problem, because later ones rely on earlier ones. Copying
 * the values follows only next links and checks none of them, so judge the links first when they
 * may be broken.
 */
#include "list_invariants.h"

#include <cstddef>

namespace dlist::test {
namespace {

// More nodes than any check builds: a walk this long has met a cycle.
constexpr std::size_t walkLimit = std::size_t{1} << 26;

}  // namespace

std::string brokenInvariant(const List& list)
{
    const Node* const head = list.firstNode();
    const Node* const tail = list.lastNode();
    if ((head == nullptr) != (tail == nullptr)) {
        return "only one of head and tail is null";
    }
    // The ends are null together by now, so one test covers both, and past it head and tail can be
    // dereferenced.
    if (head == nullptr) {
        return {};
    }
    if (head->prev != nullptr) {
        return "the first node has a prev link";
    }
    if (tail->next != nullptr) {
        return "the last node has a next link";
    }

    // Counts nodes, not links: three nodes take two steps and end at 3.
    std::size_t forward = 1;
    const Node* node = head;
    for (; node->next != nullptr; node = node->next, ++forward) {
        if (node->next->prev != node) {
            return "node " + std::to_string(forward) + " is not the prev of its next";
        }
        if (forward == walkLimit) {
            return "the next links form a cycle";
        }
    }
    if (node != tail) {
        return "the forward walk does not end at tail";
    }

    std::size_t backward = 1;
    for (node = tail; node->prev != nullptr; node = node->prev, ++backward) {
        // The forward count bounds this walk, so a cycle of prev links cannot trap it.
        if (backward > forward) {
            return "the backward walk is longer than the forward walk";
        }
    }
    if (node != head || backward != forward) {
        return "the backward walk does not end at head";
    }
    return {};
}

std::vector<std::int32_t> valuesOf(const List& list)
{
    std::vector<std::int32_t> values;
    // At the limit the values are cut short without any report.
    for (const Node* node = list.firstNode(); node != nullptr && values.size() < walkLimit; node = node->next) {
        values.push_back(node->value);
    }
    return values;
}

}  // namespace dlist::test
