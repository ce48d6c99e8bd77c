// The two-way listing of a list, written fast.
#ifndef DLIST_LISTING_WRITER_H
#define DLIST_LISTING_WRITER_H

#include <iosfwd>

namespace dlist {

struct Node;

// Writes the two-way listing of the list whose first node is `head` to `out`:
// a heading and the values read forwards by the next links, then a heading and
// the values read back from the last node by the prev links, each line ended
// and flushed. Writes nothing at all for an empty list (`head` null). Neither
// allocates nor makes a stream call per value.
void writeListing(std::ostream& out, const Node* head);

}  // namespace dlist

#endif  // DLIST_LISTING_WRITER_H
