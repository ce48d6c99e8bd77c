#include "listing_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

#include "decimal.h"
#include "list.h"

namespace dlist {
namespace {

// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): the listing is
// written through raw pointers, into the memo's entries and the writer's
// buffer, whose room is checked before each value.

constexpr std::string_view headHeading = "---List looking from the head-------\n";
constexpr std::string_view tailHeading = "---List looking from the tail-------\n";

// The text of the values listed last, by their place in the line.
//
// The dialogue lists the whole list after every change, and most values are
// then where they were the last time: their text is copied from here rather
// than formatted again, which makes a listing cost little more than its walk.
// Each entry keeps the value its text is of and serves that value only, so a
// stale entry costs one formatting, never a wrong text.
class TextMemo {
public:
    // The size of an entry, and the bytes write() stores at its output.
    static constexpr std::size_t entrySize = 16;

    // A place names the entry of a position in the line by its offset in
    // bytes, position * entrySize, so that finding the entry is one mask;
    // places past the end wrap around. Lines longer than the memo share
    // entries and format more often.
    using Place = std::size_t;

    // Every entry starts as the text of 0.
    TextMemo() noexcept
    {
        for (Place place = 0; place < entries_.size(); place += entrySize) {
            store(&entries_[place], 0);
        }
    }

    // Writes the text of `value`, listed at `place`, at `out`, which must
    // have room for entrySize bytes. Returns the end of the text.
    char* write(char* out, Place place, std::int32_t value) noexcept
    {
        char* const entry = &entries_[place & (entries_.size() - 1)];
        std::int32_t held = 0;
        std::memcpy(&held, entry + valueAt, sizeof held);
        if (held != value) {
            store(entry, value);
        }
        // One fixed-size copy of the whole entry: cheaper than copying the
        // text's own length, and what follows the text is overwritten next.
        std::memcpy(out, entry, entrySize);
        return out + static_cast<unsigned char>(entry[lengthAt]);
    }

private:
    // An entry holds the text at [0, lengthAt), its length at lengthAt and
    // the value it is of at [valueAt, entrySize).
    static constexpr std::size_t lengthAt = decimal::maxLength;
    static constexpr std::size_t valueAt = lengthAt + 1;
    static_assert(valueAt + sizeof(std::int32_t) == entrySize);

    // Makes `entry` hold the text of `value`.
    static void store(char* entry, std::int32_t value) noexcept
    {
        entry[lengthAt] = static_cast<char>(decimal::writeDecimal(entry, value) - entry);
        std::memcpy(entry + valueAt, &value, sizeof value);
    }

    // 4,096 entries: a list of a few thousand values, as typed at a console.
    alignas(entrySize) std::array<char, 4096 * entrySize> entries_{};
};

// The memo of the calling thread: one per thread, so that lists can be listed
// on several threads at once.
TextMemo& threadMemo()
{
    thread_local TextMemo memo;
    return memo;
}

// The most one value adds to a line: what TextMemo::write() stores, and ", "
// or the newline that ends the line.
constexpr std::ptrdiff_t maxItemLength = TextMemo::entrySize + 2;

// Gathers the text of a listing in a fixed buffer and hands it to the stream
// in large pieces, so that printing a value costs neither a stream call nor an
// allocation.
class ListingWriter {
public:
    // The buffer is left uninitialised: it is written before it is read, and
    // zeroing 16 KiB would cost more than listing a short list.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    explicit ListingWriter(std::ostream& out) : out_(out), memo_(threadMemo()) {}

    // Appends a heading. Headings come before lines only, when the buffer
    // holds nothing yet.
    void heading(std::string_view text) noexcept
    {
        assert(pos_ == buffer_.data() && text.size() < buffer_.size());
        pos_ = std::copy(text.begin(), text.end(), pos_);
    }

    // Writes the values met following `link` from `node` on, separated by
    // ", ", ends the line and flushes. The first value is at `place` in the
    // line and each next one `step` entries further on; `place` is left at
    // the last one. Returns the last node met.
    template <Node* Node::*link, int step>
    const Node* line(const Node* node, TextMemo::Place& place)
    {
        // Local copies: writing text through them cannot change them, so they
        // stay in registers.
        char* pos = pos_;
        TextMemo::Place at = place;
        // Places are unsigned: a step back wraps around, as places do anyway.
        constexpr TextMemo::Place advance = step > 0 ? TextMemo::entrySize : 0 - TextMemo::entrySize;
        char* const full = end() - maxItemLength;
        for (;;) {
            if (pos > full) {
                pos = spill(pos);
            }
            pos = memo_.write(pos, at, node->value);
            const Node* const following = node->*link;
            if (following == nullptr) {
                break;
            }
            *pos++ = ',';
            *pos++ = ' ';
            node = following;
            at += advance;
        }
        *pos++ = '\n';
        pos_ = spill(pos);
        out_.flush();
        place = at;
        return node;
    }

private:
    char* end() noexcept { return buffer_.data() + buffer_.size(); }

    // Hands the text gathered up to `upTo` to the stream; returns where the
    // next text goes.
    char* spill(const char* upTo)
    {
        out_.write(buffer_.data(), upTo - buffer_.data());
        return buffer_.data();
    }

    std::ostream& out_;                                // Where the listing goes.
    TextMemo& memo_;                                   // The text of the values listed last.
    std::array<char, std::size_t{16} * 1024> buffer_;  // Text not yet handed to the stream.
    char* pos_ = buffer_.data();                       // End of the gathered text.
};

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

}  // namespace

void writeListing(std::ostream& out, const Node* head)
{
    if (head == nullptr) {
        return;
    }
    ListingWriter writer(out);
    TextMemo::Place place = 0;
    writer.heading(headHeading);
    const Node* const last = writer.line<&Node::next, 1>(head, place);
    writer.heading(tailHeading);
    writer.line<&Node::prev, -1>(last, place);
}

}  // namespace dlist
