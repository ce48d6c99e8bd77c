/*
 * Settles whether the console's input and output failed, then writes a notice for each failure and
 * picks the exit status.
 */
#include "console_status.h"

#include <cerrno>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "notice.h"

namespace dlist {

namespace {

// Writes the notice that `what` failed, with the reason `error` names.
void report(std::ostream& err, std::string_view what, int error)
{
    std::string notice = "dlist: ";
    notice += what;
    // With 0 the notice ends right after `what`, since there is no reason to name.
    if (error != 0) {
        notice += ": " + std::generic_category().message(error);
    }
    notice += '\n';
    writeNotice(err, notice);
}

}  // namespace

int consoleStatus(std::istream& in, std::FILE* inFile, int readError, std::ostream& out, std::ostream& err)
{
    const bool inputFailed = in.bad() || (inFile != nullptr && std::ferror(inFile) != 0);
    const bool outputFailed = !out.flush();
    // Saved at once, because writing the notice about the input may itself change errno before the
    // second notice needs it.
    const int writeError = errno;

    if (inputFailed) {
        report(err, "the input could not be read", readError);
    }
    if (outputFailed) {
        report(err, "the output could not be written", writeError);
    }
    return inputFailed || outputFailed ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace dlist
