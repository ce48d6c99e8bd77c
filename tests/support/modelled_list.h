// A list with a plain model of what it must hold, changed in step, for the
// tests of the list and of its listing.
#ifndef DLIST_TESTS_MODELLED_LIST_H
#define DLIST_TESTS_MODELLED_LIST_H

#include <cstdint>
#include <deque>
#include <vector>

#include "list.h"

namespace dlist::test {

// Appends each of `values` in turn.
inline void fill(List& list, const std::vector<std::int32_t>& values)
{
    for (const std::int32_t value : values) {
        list.addToTail(value);
    }
}

// A list and a plain model of it, changed in step.
struct ModelledList {
    List list;                       // The list under test.
    std::deque<std::int32_t> model;  // What it must hold.

    void addToHead(std::int32_t value)
    {
        list.addToHead(value);
        model.push_front(value);
    }

    void addToTail(std::int32_t value)
    {
        list.addToTail(value);
        model.push_back(value);
    }

    void deleteFromHead()
    {
        list.deleteFromHead();
        if (!model.empty()) {
            model.pop_front();
        }
    }

    void deleteFromTail()
    {
        list.deleteFromTail();
        if (!model.empty()) {
            model.pop_back();
        }
    }
};

}  // namespace dlist::test

#endif  // DLIST_TESTS_MODELLED_LIST_H
