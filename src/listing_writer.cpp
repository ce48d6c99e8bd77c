#include "listing_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <string_view>

#include "node.h"

namespace dlist {
namespace {

// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): the listing is
// written through raw pointers, into the memo's entries and the writer's
// buffer, whose room is checked before each value.

constexpr std::string_view headHeading = "---List looking from the head-------\n";
constexpr std::string_view tailHeading = "---List looking from the tail-------\n";

// The most bytes the text of a value takes: a sign and ten digits.
constexpr std::size_t maxTextLength = 11;

// Writes the text of `value` at `out`, which must have room for
// maxTextLength bytes; returns its end. The memo leaves little to format, a
// value that is new at its place, so the standard formatting is fast enough:
// a table of digit groups gained about 1% of a session's time, within the
// spread from run to run.
char* writeText(char* out, std::int32_t value) noexcept
{
    return std::to_chars(out, out + maxTextLength, value).ptr;
}

// `size` rounded up to a multiple of `step`.
constexpr std::size_t roundUp(std::size_t size, std::size_t step) noexcept
{
    return (size + step - 1) / step * step;
}

// The text of the values listed last, by their place in the line.
//
// The dialogue lists the whole list after every change, and most values are
// then where they were the last time: their text is copied from here rather
// than formatted again, which makes a listing cost little more than its walk.
// Each entry keeps the value its text is of and serves that value only, so a
// stale entry costs one formatting, never a wrong text.
//
// The memo has an entry for every place of the longest line listed (see
// ListingState): lines that outgrew a fixed memo would share entries, each
// evicting the other, and nearly every value would be formatted again.
class TextMemo {
public:
    // The size of an entry, and the bytes write() stores at its output.
    static constexpr std::size_t entrySize = 16;

    // A place is the position of a value in the line, from 0.
    using Place = std::size_t;

    // A memo with no entries: every place is formatted directly.
    TextMemo() = default;

    // Entries a memo has beyond the places it is made for, so that following
    // a shift moves where the entries start rather than the entries.
    static constexpr Place spare = 256;

    // A memo whose `count` entries are at `entries`, entrySize bytes each,
    // which it uses until it is replaced; it has an entry for count - spare
    // places at least. Every entry starts as the text of 0, and valid.
    TextMemo(char* entries, Place count) noexcept : entries_(entries), count_(count)
    {
        for (Place at = 0; at < count_; ++at) {
            store(entries_ + at * entrySize, 0);
        }
    }

    // The places that have an entry: those below size().
    [[nodiscard]] Place size() const noexcept { return count_ - start_; }

    // The entries, entrySize bytes per place, for write().
    [[nodiscard]] char* entries() noexcept { return entry(0); }

    // Writes the text of `value` at `out`, which must have room for
    // entrySize bytes, from `entry`, the entry of its place, which is made to
    // hold that value first if it does not. Returns the end of the text.
    static char* write(char* out, char* entry, std::int32_t value) noexcept
    {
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

    // Follows a list that lost its first node since the last listing: every
    // value has then moved one place toward the head, so the entries move
    // with them, and are still found. Without this, each deletion at the
    // head would have the whole next listing formatted afresh. The first two
    // values tell: they are held one place further on. A wrong guess costs
    // time only, since an entry serves only the value it holds.
    //
    // The entries follow by moving where they start one entry on; only when
    // the spare entries are used up are they moved back to the first, once
    // every `spare` shifts. Moving them at every shift (16 KiB a thousand
    // places) cost 2% of the time of a session of 20,000 values.
    void followShift(const Node* head) noexcept
    {
        const Node* const second = head->next;
        if (second == nullptr || size() < 3 || held(0) == head->value || held(1) != head->value ||
            held(2) != second->value) {
            return;
        }
        if (start_ < spare) {
            ++start_;
            return;
        }
        // What is left past the end is stale but valid: each entry still
        // holds the text of the value it holds.
        std::memmove(entries_, entry(1), (size() - 1) * entrySize);
        start_ = 0;
    }

private:
    // An entry holds the text at [0, lengthAt), its length at lengthAt and
    // the value it is of at [valueAt, entrySize).
    static constexpr std::size_t lengthAt = maxTextLength;
    static constexpr std::size_t valueAt = lengthAt + 1;
    static_assert(valueAt + sizeof(std::int32_t) == entrySize);

    // The entry of `place`.
    [[nodiscard]] char* entry(Place place) const noexcept { return entries_ + (start_ + place) * entrySize; }

    // The value the entry of `place` holds the text of.
    [[nodiscard]] std::int32_t held(Place place) const noexcept
    {
        std::int32_t value = 0;
        std::memcpy(&value, entry(place) + valueAt, sizeof value);
        return value;
    }

    // Makes `entry` hold the text of `value`.
    static void store(char* entry, std::int32_t value) noexcept
    {
        entry[lengthAt] = static_cast<char>(writeText(entry, value) - entry);
        std::memcpy(entry + valueAt, &value, sizeof value);
    }

    char* entries_ = nullptr;  // entrySize bytes each.
    Place count_ = 0;          // How many entries there are.
    Place start_ = 0;          // Where the entry of place 0 is, up to spare.
};

// What listing keeps between listings, one per thread, so that lists can be
// listed on several threads at once: the memo, and room to gather a line in
// until it ends, so that the stream gets each line in one piece (one write
// call per line, straight from here when the stream's own buffer is
// smaller).
//
// Both are in one block, which grows between listings, never during one, to
// an entry for each place listed and room for the longest line of as many
// values and some more, so that a line a few values longer than the last one
// still fits. A line that does not fit is handed over in several pieces.
//
// One block, which only grows, because an allocator such as glibc's serves a
// block that large with pages of its own and gives them back when it is
// released, where a memo and a line buffer that grew in turn left old line
// buffers as holes in the heap, free but resident. The room for a line is
// not cleared, so the pages no line has reached are not resident either.
// Together that is 10 bytes less per held value at 20,000 values.
class ListingState {
public:
    // The text of the values listed last.
    [[nodiscard]] TextMemo& memo() noexcept { return memo_; }

    // The room for a line, at [lineBegin(), lineEnd()).
    [[nodiscard]] char* lineBegin() const noexcept { return line_; }
    [[nodiscard]] char* lineEnd() const noexcept { return line_ + lineSize_; }

    // Gives the memo an entry for each of `places`, and at least one, with
    // room for a line of as many values, if memory allows. A new block loses
    // what the memo held, and if it cannot be had, nothing is kept: every
    // place is formatted directly, and lines go through a small buffer of the
    // writer's own.
    void reserve(TextMemo::Place places) noexcept
    {
        places = std::max<TextMemo::Place>(places, 1);
        if (places <= memo_.size()) {
            return;
        }
        const TextMemo::Place entries = roundUp(places, memoStep) + TextMemo::spare;
        const std::size_t lineSize = entries * (maxTextLength + 2) + slack;
        // The old block goes before the new one is asked for, so that the two
        // are never held at once.
        memo_ = TextMemo();
        line_ = nullptr;
        lineSize_ = 0;
        block_.reset();
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): owned at once; libc++ 14 has no make_unique_for_overwrite.
        block_.reset(new (std::nothrow) char[entries * TextMemo::entrySize + lineSize]);
        if (block_ == nullptr) {
            return;
        }
        memo_ = TextMemo(block_.get(), entries);
        line_ = block_.get() + entries * TextMemo::entrySize;
        lineSize_ = lineSize;
    }

private:
    // Entries are added 1,024 at a time (16 KiB): a session typed at a
    // console needs one step, and a line of 20,000 values wastes at most 1,023
    // entries; each step costs one listing formatted afresh.
    static constexpr TextMemo::Place memoStep = 1024;
    // Room for a line beyond its values' text and ", " after each: for its
    // heading, and for lines some hundred values longer than the memo.
    static constexpr std::size_t slack = std::size_t{4} * 1024;

    // The memo's entries, then the room for a line. Not a std::vector, which
    // would clear it and so make every page of it resident.
    std::unique_ptr<char[]> block_;  // NOLINT(*-avoid-c-arrays): a block of bytes, left uncleared.
    TextMemo memo_;                  // The text of the values listed last.
    char* line_ = nullptr;           // The room for a line, in block_.
    std::size_t lineSize_ = 0;       // Its size in bytes.
};

ListingState& threadState()
{
    thread_local ListingState state;
    return state;
}

// The most one value adds to a line: what TextMemo::write() stores, and ", "
// or the newline that ends the line.
constexpr std::ptrdiff_t maxItemLength = TextMemo::entrySize + 2;

// Gathers the text of a listing line by line and hands each line to the
// stream in one piece, so that printing a value costs neither a stream call
// nor an allocation.
class ListingWriter {
public:
    // Writes to `out` through the room in `state`, or, if it has none for
    // lack of memory, through a small buffer of the writer's own.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): fallback_ is written before it is read.
    ListingWriter(std::ostream& out, ListingState& state) : out_(out), state_(state)
    {
        state_.reserve(0);
        if (state_.lineBegin() != state_.lineEnd()) {
            begin_ = state_.lineBegin();
            end_ = state_.lineEnd();
        }
        pos_ = begin_;
    }

    // Appends a heading. Headings come before lines only, when the buffer
    // holds nothing yet.
    void heading(std::string_view text) noexcept
    {
        assert(pos_ == begin_ && static_cast<std::ptrdiff_t>(text.size()) < end_ - begin_);
        pos_ = std::copy(text.begin(), text.end(), pos_);
    }

    // Writes the values met following `link` from `node` on, separated by
    // ", ", ends the line and flushes. The first value is at `place` in the
    // line and each next one `step` places further on; `place` is left at the
    // last one. Returns the last node met.
    template <Node* Node::*link, int step>
    const Node* line(const Node* node, TextMemo::Place& place)
    {
        // Local copies: writing text through them cannot change them, so they
        // stay in registers.
        char* pos = pos_;
        TextMemo::Place at = place;
        const TextMemo::Place memoSize = state_.memo().size();
        char* const entries = state_.memo().entries();
        bool more = true;
        while (more) {
            // The values that surely fit before the buffer is full.
            std::ptrdiff_t fits = (end_ - pos) / maxItemLength;
            if (fits == 0) {
                pos = spill(pos);
                continue;
            }
            for (; fits > 0; --fits) {
                pos = at < memoSize ? TextMemo::write(pos, entries + at * TextMemo::entrySize, node->value)
                                    : writeText(pos, node->value);
                const Node* const following = node->*link;
                if (following == nullptr) {
                    more = false;
                    break;
                }
                *pos++ = ',';
                *pos++ = ' ';
                node = following;
                if constexpr (step > 0) {
                    ++at;
                } else {
                    --at;
                }
            }
        }
        *pos++ = '\n';
        pos_ = spill(pos);
        out_.flush();
        place = at;
        return node;
    }

private:
    // Hands the text gathered up to `upTo` to the stream; returns where the
    // next text goes.
    char* spill(const char* upTo)
    {
        out_.write(begin_, upTo - begin_);
        return begin_;
    }

    std::ostream& out_;                // Where the listing goes.
    ListingState& state_;              // The memo, and the room for lines.
    std::array<char, 1024> fallback_;  // Room for text when the state has none.
    char* begin_ = fallback_.data();   // The room for text, at [begin_, end_).
    char* end_ = fallback_.data() + fallback_.size();
    char* pos_ = nullptr;  // End of the gathered text.
};

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

}  // namespace

void writeListing(std::ostream& out, const Node* head)
{
    if (head == nullptr) {
        return;
    }
    ListingState& state = threadState();
    state.memo().followShift(head);
    TextMemo::Place place = 0;
    TextMemo::Place places = 0;
    {
        ListingWriter writer(out, state);
        writer.heading(headHeading);
        const Node* const last = writer.line<&Node::next, 1>(head, place);
        places = place + 1;
        writer.heading(tailHeading);
        writer.line<&Node::prev, -1>(last, place);
    }
    // Not while the writer holds the room for a line: this may replace it.
    state.reserve(places);
}

}  // namespace dlist
