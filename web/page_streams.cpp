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

// Hands `length` bytes of text at `text` to the page's output (stream 0) or
// notices (stream 1).
// NOLINTNEXTLINE: as above.
EM_JS(void, handToPage, (int stream, const char* text, int length), {
    Module.page.write(stream, HEAPU8.slice(text, text + length));
});
// clang-format on

}  // namespace

namespace dlist::web {

// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory): the room for a wait is raw
// memory, handed back and forth with Asyncify's allocations.
PageInputBuffer::PageInputBuffer() : waitReserve_(std::malloc(waitRoom))
{
}

PageInputBuffer::~PageInputBuffer()
{
    std::free(waitReserve_);
}

PageInputBuffer::int_type PageInputBuffer::underflow()
{
    std::free(waitReserve_);
    const int length = nextTypedText(buffer_.data(), static_cast<int>(buffer_.size()));
    waitReserve_ = std::malloc(waitRoom);
    if (length <= 0) {
        return traits_type::eof();
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a get area is given by pointers.
    setg(buffer_.data(), buffer_.data(), buffer_.data() + length);
    return traits_type::to_int_type(buffer_.front());
}
// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)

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
        handToPage(stream_ == Stream::output ? 0 : 1, pbase(), static_cast<int>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
}

}  // namespace dlist::web
