// How the console served the dialogue: what the program reports, and the
// exit status it ends with, when its input or output failed.
#ifndef DLIST_CONSOLE_STATUS_H
#define DLIST_CONSOLE_STATUS_H

#include <cstdio>
#include <iosfwd>

namespace dlist {

// Call right after the dialogue over `in` and `out` has ended: flushes `out`,
// then writes one line to `err` for each way the console failed the dialogue,
// with the system's reason:
//  - the input could not be read: `in` is bad, or the C stream `inFile` that
//    its buffer reads (null if none) met an error rather than the end; the
//    reason is `readError`, errno as the failed read left it (0 if unknown);
//  - the output could not be written: `out` failed, now or earlier; the
//    reason is errno as the failed write left it, since after a failed write
//    the dialogue neither reads nor writes.
// Returns the exit status: EXIT_SUCCESS when neither failed, EXIT_FAILURE
// otherwise.
[[nodiscard]] int consoleStatus(
    std::istream& in, std::FILE* inFile, int readError, std::ostream& out, std::ostream& err);

}  // namespace dlist

#endif  // DLIST_CONSOLE_STATUS_H
