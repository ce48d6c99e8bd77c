// Broken copies of the list's operations, for the bench's exercises
// (variants.cpp): the web edition's only.
#ifndef DLIST_WEB_VARIANTS_H
#define DLIST_WEB_VARIANTS_H

#include <cstdint>

#include "list.h"

namespace dlist {

// The operations' copies, each working on the links of `list` as the
// operation it copies does; each has one fault.
class Variants {
public:
    explicit Variants(List& of) noexcept : list(of), head(of.head), tail(of.tail) {}

    void addToHeadA(std::int32_t value);
    void addToTailA(std::int32_t value);
    void addToTailB(std::int32_t value);
    void deleteFromTailA() noexcept;

private:
    List& list;   // The list worked on, for the operations a copy hands over to.
    Node*& head;  // Its first node, as the operations name it.
    Node*& tail;  // Its last node.
};

}  // namespace dlist

#endif  // DLIST_WEB_VARIANTS_H
