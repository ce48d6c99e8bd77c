// The program's node, as code written in the page is compiled against it:
// the checked node (checked.h), with the same members.
#ifndef DLIST_WRITE_NODE_H
#define DLIST_WRITE_NODE_H

#include "checked.h"

namespace dlist {

using Node = ::dlist_checked::Node;

}  // namespace dlist

#endif  // DLIST_WRITE_NODE_H
