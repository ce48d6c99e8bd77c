// How the console served the dialogue: what the program reports, and the
// exit status it ends with, when its input or output failed.
#ifndef DLIST_CONSOLE_H
#define DLIST_CONSOLE_H

#include <cstdio>
#include <iosfwd>

namespace dlist {

// Call right after the dialogue over `in` and `out` has ended: flushes `out`,
// then writes one line to `err` for each way the console failed the dialogue,
// with the system's reason:
//  - the input could not be read: `in` is bad, or the C stream `inFile` that
//    its buffer reads (null if none) met an error rather than the end;
//  - the output could not be written: `out` failed, now or earlier.
// The reason is errno as the failed read or write left it; since a failed
// read, the dialogue has only written. Returns the exit status: EXIT_SUCCESS
// when neither failed, EXIT_FAILURE otherwise.
[[nodiscard]] int consoleStatus(std::istream& in, std::FILE* inFile, std::ostream& out, std::ostream& err);

}  // namespace dlist

#endif  // DLIST_CONSOLE_H
