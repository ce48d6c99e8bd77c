// The learner's list: the sound list (sound.cpp) but for the operation the
// learner writes, whose declaration the page puts in declaration.h. What
// the learner writes is compiled in the namespace `mine`, after this, with
// the page's marks (web/site/write/instrument.js) calling dlist_at().
#ifndef DLIST_WRITE_YOURS_H
#define DLIST_WRITE_YOURS_H

#define dlist sound
#include "list.h"
#undef dlist

namespace mine {

using ::dlist_checked::Node;

// The mark before each statement: the line it is on.
inline bool dlist_at(int line) noexcept
{
    return ::dlist_checked::at(line);
}

class List : public ::sound::List {
public:
#include "declaration.h"
};

}  // namespace mine

#endif  // DLIST_WRITE_YOURS_H
