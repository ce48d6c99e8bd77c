// The console's output buffer, over a file descriptor, where the system has
// them (POSIX).
#ifndef DLIST_CONSOLE_OUTPUT_H
#define DLIST_CONSOLE_OUTPUT_H

// DLIST_HAVE_CONSOLE_OUTPUT is 1 where the system has file descriptors and
// gathered writes, as the build finds: see CMakeLists.txt.
#ifndef DLIST_HAVE_CONSOLE_OUTPUT
#error "DLIST_HAVE_CONSOLE_OUTPUT is set by the build"
#endif

#if DLIST_HAVE_CONSOLE_OUTPUT

#include <array>
#include <cstddef>
#include <ios>
#include <streambuf>

namespace dlist {

// An output stream buffer that writes to a file descriptor, one write call
// per flush: what it holds and a text too long to be held go out together in
// one gathered write, straight from where the text is. A short text is
// held until the next flush or until the buffer is full.
//
// The standard file buffer does the same, but its code on the way to and
// back from each write call (the code conversion it checks for, the C file
// underneath) costs time at three write calls per value typed
// (docs/performance.md has the figures); this one has nothing else to do.
//
// A write interrupted by a signal is made again, and a short write goes on
// with the rest. A write that fails leaves errno as the system set it: the
// call that flushed fails, and what was held is dropped.
class ConsoleOutput final : public std::streambuf {
public:
    // Writes to `fd`, which it does not own: nor does it close it.
    explicit ConsoleOutput(int fd) noexcept;

    // Flushes what it holds; a failure then is not reported.
    ~ConsoleOutput() override;

    // It holds the text of one descriptor: it is neither copied nor moved.
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;
    ConsoleOutput(ConsoleOutput&&) = delete;
    ConsoleOutput& operator=(ConsoleOutput&&) = delete;

protected:
    int sync() override;
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* text, std::streamsize count) override;

private:
    // Texts from this many bytes on are written from where they are, with
    // what is held: a listing line, mostly, which is flushed right after
    // anyway. Shorter ones are held, in a buffer of this size: the dialogue
    // writes less than that between two flushes, and a buffer that small
    // costs a short session no memory.
    static constexpr std::size_t directFrom = 1024;

    // Writes what is held and then `count` bytes at `text`; returns whether
    // all of it was written. Either way, nothing is held afterwards.
    bool writeHeldAnd(const char* text, std::size_t count);

    // Starts holding text again from the beginning of the buffer.
    void empty() noexcept;

    int fd_;                               // Where the text goes.
    std::array<char, directFrom> held_{};  // The text held until the next write call.
};

}  // namespace dlist

#endif  // DLIST_HAVE_CONSOLE_OUTPUT

#endif  // DLIST_CONSOLE_OUTPUT_H
