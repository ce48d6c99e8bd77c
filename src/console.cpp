/*
 * Judges both streams before writing any notice, so one run can report an input and an output
 * failure together.
 */
#include "console.h"

#include <cerrno>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

namespace dlist {

namespace {

// Writes the notice that `what` failed, with the reason `error` names.
void report(std::ostream& err, const char* what, int error)
{
    err << "dlist: " << what;
    // With errno zero the line ends after `what`.
    if (error != 0) {
        err << ": " << std::generic_category().message(error);
    }
    err << '\n';
}

}  // namespace

int consoleStatus(std::istream& in, std::FILE* inFile, std::ostream& out, std::ostream& err)
{
    // Saved first, since the flush below can overwrite errno.
    const int readError = errno;
    const bool inputFailed = in.bad() || (inFile != nullptr && std::ferror(inFile) != 0);
    // flush() returns the stream, which also tests false for a failure before this call.
    const bool outputFailed = !out.flush();
    const int writeError = errno;

    if (inputFailed) {
        report(err, "the input could not be read", readError);
    }
    if (outputFailed) {
        report(err, "the output could not be written", writeError);
    }
    err.flush();
    return inputFailed || outputFailed ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace dlist
