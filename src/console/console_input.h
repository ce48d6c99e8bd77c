// The console's input buffer, over a file descriptor, where the system has
// them (POSIX).
#ifndef DLIST_CONSOLE_INPUT_H
#define DLIST_CONSOLE_INPUT_H

// DLIST_HAVE_CONSOLE_OUTPUT is 1 where the system has file descriptors and
// gathered writes, as the build finds: see CMakeLists.txt.
#ifndef DLIST_HAVE_CONSOLE_OUTPUT
#error "DLIST_HAVE_CONSOLE_OUTPUT is set by the build"
#endif

#if DLIST_HAVE_CONSOLE_OUTPUT

#include <array>
#include <cstddef>
#include <streambuf>

namespace dlist {

// An input stream buffer that reads a file descriptor, as much as one read
// call gives at a time.
//
// With it and ConsoleOutput the program needs none of the standard streams,
// whose set-up (eight streams, each with a buffer once they leave stdio) is
// most of what a short session costs beyond the walks (docs/performance.md).
//
// A read interrupted by a signal is made again. A read that fails throws
// std::ios_base::failure with errno as the system set it, which the reader
// takes as a bad stream (reader.h).
class ConsoleInput final : public std::streambuf {
public:
    // Reads `fd`, which it does not own: nor does it close it.
    explicit ConsoleInput(int fd) noexcept;

    // It holds the text of one descriptor: it is neither copied nor moved.
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;
    ConsoleInput(ConsoleInput&&) = delete;
    ConsoleInput& operator=(ConsoleInput&&) = delete;
    ~ConsoleInput() override = default;

protected:
    int_type underflow() override;

private:
    // As much as a read gives at once from a pipe or a file, mostly: a
    // session of 20,000 values is some 230 KiB.
    static constexpr std::size_t size = 8192;

    int fd_;                         // Where the text comes from.
    std::array<char, size> read_{};  // What the last read gave.
};

}  // namespace dlist

#endif  // DLIST_HAVE_CONSOLE_OUTPUT

#endif  // DLIST_CONSOLE_INPUT_H
