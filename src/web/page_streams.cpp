#include "page_streams.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Waits for text typed into the page, a whole line at a time, and copies at
// most `room` bytes of it to `text`; returns how many, 0 once the input has
// ended.
// clang-format off
// NOLINTNEXTLINE: Emscripten's macros define JavaScript functions.
EM_ASYNC_JS(int, nextTypedText, (char* text, int room), {
    const bytes = await Module.page.nextText(room);
    HEAPU8.set(bytes, text);
    return bytes.length;
});

// Hands `length` bytes of text at `text` to the page's stream named
// `stream` ("output" or "notices"), where they are: the page copies what it
// keeps.
// NOLINTNEXTLINE: as above.
EM_JS(void, handToPage, (const char* stream, const char* text, int length), {
    Module.page.write(UTF8ToString(stream), HEAPU8.subarray(text, text + length));
});

// Whether the page wants its thread back: the program has run for a while,
// or the terminal has fallen behind.
// NOLINTNEXTLINE: as above.
EM_JS(int, pageAsksForAPause, (), {
    return Module.page.wantsPause() ? 1 : 0;
});

// Waits until the page has had its turn.
// NOLINTNEXTLINE: as above.
EM_ASYNC_JS(int, pauseForPage, (), {
    await Module.page.pause();
    return 0;
});
// clang-format on

}  // namespace

namespace dlist::web {

// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory): the room for a wait is raw
// memory, handed back and forth with Asyncify's allocations.
WaitRoom::WaitRoom() : block_(std::malloc(size))
{
}

WaitRoom::~WaitRoom()
{
    std::free(block_);
}

void WaitRoom::release() noexcept
{
    std::free(block_);
    block_ = nullptr;
}

void WaitRoom::hold() noexcept
{
    block_ = std::malloc(size);
}
// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)

PageInputBuffer::PageInputBuffer(WaitRoom& room) : room_(room)
{
}

PageInputBuffer::int_type PageInputBuffer::underflow()
{
    const int length = room_.around([this] { return nextTypedText(buffer_.data(), static_cast<int>(buffer_.size())); });
    if (length <= 0) {
        return traits_type::eof();
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a get area is given by pointers.
    setg(buffer_.data(), buffer_.data(), buffer_.data() + length);
    return traits_type::to_int_type(buffer_.front());
}

PageOutputBuffer::PageOutputBuffer(Stream stream) : stream_(stream)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a put area is given by pointers.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

PageOutputBuffer::int_type PageOutputBuffer::overflow(int_type c)
{
    handOver();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int PageOutputBuffer::sync()
{
    handOver();
    return 0;
}

void PageOutputBuffer::handOver()
{
    if (pptr() != pbase()) {
        handToPage(stream_ == Stream::output ? "output" : "notices", pbase(), static_cast<int>(pptr() - pbase()));
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): as in the constructor.
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
}

void pauseIfThePageAsks(WaitRoom& room)
{
    if (pageAsksForAPause() != 0) {
        room.around(pauseForPage);
    }
}

}  // namespace dlist::web
