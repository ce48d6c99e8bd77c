// Notices: what the program says about bad input, one line each.
#ifndef DLIST_NOTICE_H
#define DLIST_NOTICE_H

#include <iosfwd>
#include <string_view>

namespace dlist {

// Writes `notice`, one whole line, to `err` in one piece and flushes it, so
// that an unbuffered error stream makes one write call of it and another
// process's output on the same terminal or log cannot split it.
void writeNotice(std::ostream& err, std::string_view notice);

}  // namespace dlist

#endif  // DLIST_NOTICE_H
