// Stream buffers over the page: the dialogue's input comes from the lines
// typed into the page's terminal, and its output and notices go to it.
#ifndef DLIST_WEB_PAGE_STREAMS_H
#define DLIST_WEB_PAGE_STREAMS_H

#include <array>
#include <cstddef>
#include <streambuf>

namespace dlist::web {

// The room a wait for the page takes. While the program waits (for typed
// text, or for the page to catch up), the call's stack is kept in a block
// that Asyncify allocates at every wait and releases after it, of the stack
// size the program is linked with and a header of three 32-bit words. This
// holds a block of that size between waits and gives it back just before
// one, so that the program can still wait once the list has taken all the
// other memory. Being of the same size, it is the very block the wait takes.
class WaitRoom {
public:
    WaitRoom();
    ~WaitRoom();

    WaitRoom(const WaitRoom&) = delete;
    WaitRoom& operator=(const WaitRoom&) = delete;
    WaitRoom(WaitRoom&&) = delete;
    WaitRoom& operator=(WaitRoom&&) = delete;

    // Runs `wait`, which waits for the page, in the room held for it;
    // returns what it returns.
    template <class Wait>
    auto around(Wait wait)
    {
        release();
        const auto result = wait();
        hold();
        return result;
    }

private:
    static constexpr std::size_t size = DLIST_ASYNCIFY_STACK_SIZE + 3 * 4;

    void release() noexcept;
    void hold() noexcept;

    void* block_;  // The room for the next wait; null if it could not be had.
};

// Input typed into the page. When all of it has been read, underflow() waits
// for the page to deliver more typed text, as a read from a console waits for
// Enter: the dialogue blocks in C++, and the page goes on meanwhile (Asyncify
// suspends the call). Nothing is allocated, so that reading goes on when
// memory has run out.
class PageInputBuffer : public std::streambuf {
public:
    // Waits in `room`.
    explicit PageInputBuffer(WaitRoom& room);

protected:
    int_type underflow() override;

private:
    std::array<char, 4096> buffer_{};  // Typed text not yet read.
    WaitRoom& room_;                   // Where a wait for typed text takes its room.
};

// What is written to one of the page's streams: gathered here and handed to
// the page at each flush, or when this buffer is full.
class PageOutputBuffer : public std::streambuf {
public:
    // The page's streams.
    enum class Stream { output, notices };

    explicit PageOutputBuffer(Stream stream);

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Hands the gathered text to the page.
    void handOver();

    Stream stream_;                         // Which stream of the page this is.
    std::array<char, 64 * 1024> buffer_{};  // Text not yet handed over.
};

// Gives the page its thread back for a moment if it asks for it: to draw,
// to take keys, and to let the terminal catch up with what the program
// wrote. Waits in `room`.
void pauseIfThePageAsks(WaitRoom& room);

}  // namespace dlist::web

#endif  // DLIST_WEB_PAGE_STREAMS_H
