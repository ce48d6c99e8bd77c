// Stream buffers over the page: the dialogue's input comes from the lines
// typed into the page's terminal, and its output and notices go to it.
#ifndef DLIST_WEB_PAGE_STREAMS_H
#define DLIST_WEB_PAGE_STREAMS_H

#include <array>
#include <cstddef>
#include <streambuf>

namespace dlist::web {

// Input typed into the page. When all of it has been read, underflow() waits
// for the page to deliver more typed text, as a read from a console waits for
// Enter: the dialogue blocks in C++, and the page goes on meanwhile (Asyncify
// suspends the call). Nothing is allocated, so that reading goes on when
// memory has run out.
class PageInputBuffer : public std::streambuf {
public:
    PageInputBuffer();
    ~PageInputBuffer() override;

    PageInputBuffer(const PageInputBuffer&) = delete;
    PageInputBuffer& operator=(const PageInputBuffer&) = delete;
    PageInputBuffer(PageInputBuffer&&) = delete;
    PageInputBuffer& operator=(PageInputBuffer&&) = delete;

protected:
    int_type underflow() override;

private:
    // The room a wait takes: while suspended, the call's stack is kept in a
    // block that Asyncify allocates at every wait and releases after it, of
    // the stack size the program is linked with and a header of three 32-bit
    // words. It is held here between waits and given back just before one,
    // so that the program can still wait once the list has taken all the
    // other memory. Being of the same size, it takes the very block the wait
    // released.
    static constexpr std::size_t waitRoom = DLIST_ASYNCIFY_STACK_SIZE + 3 * 4;

    std::array<char, 4096> buffer_;  // Typed text not yet read.
    void* waitReserve_;              // The room for the next wait; null if it could not be had.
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

    Stream stream_;                       // Which stream of the page this is.
    std::array<char, 64 * 1024> buffer_;  // Text not yet handed over.
};

}  // namespace dlist::web

#endif  // DLIST_WEB_PAGE_STREAMS_H
