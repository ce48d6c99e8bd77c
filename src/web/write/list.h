// The program's List (src/core/list.h), as code written in the page is
// compiled against it: the same members, over the checked node, and the
// operations courses ask for beyond the program's four (more_operations.cpp).
// Its members are protected rather than private, so that the operation the
// learner writes, in a class made from this one, reaches them; the listing
// is the program's own, run by the page on what the list holds afterwards,
// so print() here writes nothing.
//
// src/core/list.cpp is compiled against this with the namespace renamed
// (harness.cpp), as the sound operations that the learner's are compared
// with.
#ifndef DLIST_WRITE_LIST_H
#define DLIST_WRITE_LIST_H

#include "node.h"

namespace std {
template <class Char>
struct char_traits;
template <class Char, class Traits>
class basic_ostream;
using ostream = basic_ostream<char, char_traits<char>>;
}  // namespace std

namespace dlist_checked {
struct Access;
}  // namespace dlist_checked

namespace dlist {

class List {
public:
    List() noexcept = default;
    ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    List(List&&) = delete;
    List& operator=(List&&) = delete;

    void addToHead(std::int32_t value);
    void addToTail(std::int32_t value);
    void deleteFromHead() noexcept;
    void deleteFromTail() noexcept;
    void print(std::ostream& out) const;

    // Makes a new node holding `value` the one after `node`, a node of the list.
    void insertAfter(Node* node, std::int32_t value);
    // Unlinks and releases the first node holding `value`, if there is one.
    void removeValue(std::int32_t value) noexcept;
    // Turns the list around: the last node becomes the first.
    void reverse() noexcept;

protected:
    ::dlist_checked::Link head;  // The first node; null when the list is empty.
    ::dlist_checked::Link tail;  // The last node; null when the list is empty.

private:
    // Where list.cpp's print() writes to: nothing.
    struct Listing {
        template <class... Arguments>
        void write(const Arguments&... /*arguments*/) const noexcept
        {
        }
    };
    mutable Listing listing_;

    friend struct ::dlist_checked::Access;
};

}  // namespace dlist

#endif  // DLIST_WRITE_LIST_H
