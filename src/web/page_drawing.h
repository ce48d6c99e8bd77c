// What the page is told of a list, to draw it: both link chains as they
// are in memory, read from its ends (page_drawing.cpp).
#ifndef DLIST_WEB_PAGE_DRAWING_H
#define DLIST_WEB_PAGE_DRAWING_H

#include <cstdint>

namespace dlist {
class List;
struct Node;
struct Reading;
}  // namespace dlist

namespace dlist::web {

// What a pass or a call changed, as the page highlights it, by the names
// the page knows them by.
namespace change {
constexpr const char* none = "none";                // Nothing: a stop, a notice, or a delete on an empty list.
constexpr const char* addedAtTail = "addedAtTail";  // A node was appended.
constexpr const char* addedAtHead = "addedAtHead";  // A node was put in front (the bench's addToHead).
constexpr const char* deletedHead = "deletedHead";  // The first node was deleted.
}  // namespace change

// Walks `list` both ways, from its ends, and hands both chains to the page,
// with what the dialogue's pass read (null before the first), and what
// changed since the list was `length` nodes long, the length it had when
// last drawn; `length` is left at the new one.
void draw(const List& list, const Reading* reading, std::int32_t& length);

// The same, for a call of the bench on a list whose ends are `first` and
// `last`, which read nothing: `changed` is what it changed (see `change`).
void draw(const Node* first, const Node* last, const char* changed);

// Tells the page the headings the listing writes before its forward and
// its backward line.
void describeListingOnPage();

}  // namespace dlist::web

#endif  // DLIST_WEB_PAGE_DRAWING_H
