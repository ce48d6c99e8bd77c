#include "console_input.h"

#if DLIST_HAVE_CONSOLE_OUTPUT

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <ios>

namespace dlist {

ConsoleInput::ConsoleInput(int fd) noexcept : fd_(fd)
{
}

ConsoleInput::int_type ConsoleInput::underflow()
{
    for (;;) {
        const ssize_t got = ::read(fd_, read_.data(), read_.size());
        if (got > 0) {
            // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the end of what was read.
            setg(read_.data(), read_.data(), read_.data() + got);
            return traits_type::to_int_type(read_[0]);
        }
        if (got == 0) {
            return traits_type::eof();
        }
        if (errno != EINTR) {
            // The reader keeps errno as this read left it (reader.h).
            throw std::ios_base::failure("the input could not be read");
        }
    }
}

}  // namespace dlist

#endif  // DLIST_HAVE_CONSOLE_OUTPUT
