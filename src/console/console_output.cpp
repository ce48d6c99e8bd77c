#include "console_output.h"

#if DLIST_HAVE_CONSOLE_OUTPUT

#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dlist {

namespace {

// Writes the pieces [first, last) in one call, leaving out empty ones at
// either end. A plain write where only one has bytes, as at most flushes:
// the kernel's gathered write is the slower.
ssize_t writePieces(int fd, iovec* first, iovec* last) noexcept
{
    // NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): within [first, last).
    while (first != last && first->iov_len == 0) {
        ++first;
    }
    while (last != first && last[-1].iov_len == 0) {
        --last;
    }
    if (last - first == 1) {
        return ::write(fd, first->iov_base, first->iov_len);
    }
    return ::writev(fd, first, static_cast<int>(last - first));
    // NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
}

}  // namespace

ConsoleOutput::ConsoleOutput(int fd) noexcept : fd_(fd)
{
    empty();
}

ConsoleOutput::~ConsoleOutput()
{
    sync();
}

int ConsoleOutput::sync()
{
    if (pptr() == pbase()) {
        return 0;
    }
    return writeHeldAnd(nullptr, 0) ? 0 : -1;
}

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c)
{
    // Called with the buffer full, or with end of file for a flush.
    if (sync() != 0) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize ConsoleOutput::xsputn(const char_type* text, std::streamsize count)
{
    if (count <= 0) {
        return 0;  // An empty text may come with no pointer at all.
    }
    const auto size = static_cast<std::size_t>(count);
    if (size < directFrom && size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), text, size);
        pbump(static_cast<int>(count));
        return count;
    }
    return writeHeldAnd(text, size) ? count : 0;
}

bool ConsoleOutput::writeHeldAnd(const char* text, std::size_t count)
{
    // NOLINTBEGIN(cppcoreguidelines-pro-type-const-cast,cppcoreguidelines-pro-bounds-pointer-arithmetic):
    // iovec takes a pointer to mutable bytes, which writev only reads, and a
    // short write is followed through the pieces by pointer.
    std::array<iovec, 2> pieces{{
        {pbase(), static_cast<std::size_t>(pptr() - pbase())},
        {const_cast<char*>(text), count},
    }};
    empty();
    iovec* piece = pieces.data();
    iovec* const end = pieces.data() + pieces.size();
    while (piece != end) {
        const ssize_t written = writePieces(fd_, piece, end);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // Past what was written: whole pieces, then part of the next one.
        auto left = static_cast<std::size_t>(written);
        for (; piece != end && left >= piece->iov_len; ++piece) {
            left -= piece->iov_len;
        }
        if (piece != end) {
            piece->iov_base = static_cast<char*>(piece->iov_base) + left;
            piece->iov_len -= left;
        }
    }
    return true;
    // NOLINTEND(cppcoreguidelines-pro-type-const-cast,cppcoreguidelines-pro-bounds-pointer-arithmetic)
}

void ConsoleOutput::empty() noexcept
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the end of the buffer.
    setp(held_.data(), held_.data() + held_.size());
}

}  // namespace dlist

#endif  // DLIST_HAVE_CONSOLE_OUTPUT
