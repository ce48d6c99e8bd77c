#include "listing_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string_view>
#include <vector>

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

// Makes `bytes` hold `size` bytes, `size` rounded up to a multiple of `step`,
// unless it holds that many already. The old bytes are released before the
// new ones are allocated, so that the two are never held at once. Returns
// whether it allocated; if memory is short, `bytes` is left empty.
bool regrow(std::vector<char>& bytes, std::size_t size, std::size_t step) noexcept
{
    if (size <= bytes.size()) {
        return false;
    }
    std::vector<char>().swap(bytes);
    try {
        bytes.resize((size + step - 1) / step * step);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The text of the values listed last, by their place in the line.
//
// The dialogue lists the whole list after every change, and most values are
// then where they were the last time: their text is copied from here rather
// than formatted again, which makes a listing cost little more than its walk.
// Each entry keeps the value its text is of and serves that value only, so a
// stale entry costs one formatting, never a wrong text.
//
// The memo grows with the longest line listed, so that every place of every
// line has an entry: lines that outgrew a fixed memo would share entries,
// each evicting the other, and nearly every value would be formatted again.
class TextMemo {
public:
    // The size of an entry, and the bytes write() stores at its output.
    static constexpr std::size_t entrySize = 16;

    // A place is the position of a value in the line, from 0.
    using Place = std::size_t;

    // The places that have an entry: those below size().
    [[nodiscard]] Place size() const noexcept { return entries_.size() / entrySize; }

    // The entries, entrySize bytes per place, for write(); valid until the
    // memo grows.
    [[nodiscard]] char* entries() noexcept { return entries_.data(); }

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
    void followShift(const Node* head) noexcept
    {
        const Node* const second = head->next;
        if (second == nullptr || size() < 3 || held(0) == head->value || held(1) != head->value ||
            held(2) != second->value) {
            return;
        }
        std::memmove(entries_.data(), &entries_[entrySize], entries_.size() - entrySize);
    }

    // Gives every place below `length` an entry, if memory allows; otherwise
    // the memo may have fewer entries than before, even none, and the places
    // without one are formatted directly. The memo grows in steps of
    // growthStep entries, so it is allocated only now and then, never per
    // value.
    void reserve(Place length) noexcept
    {
        if (!regrow(entries_, length * entrySize, growthStep * entrySize)) {
            return;
        }
        // Every entry starts as the text of 0, and valid.
        for (Place place = 0; place < size(); ++place) {
            store(&entries_[place * entrySize], 0);
        }
    }

private:
    // An entry holds the text at [0, lengthAt), its length at lengthAt and
    // the value it is of at [valueAt, entrySize).
    static constexpr std::size_t lengthAt = maxTextLength;
    static constexpr std::size_t valueAt = lengthAt + 1;
    static_assert(valueAt + sizeof(std::int32_t) == entrySize);

    // Entries are added 1,024 at a time (16 KiB): a session typed at a
    // console needs one step, and a line of 20,000 values wastes at most 1,023
    // entries; each step costs one listing formatted afresh.
    static constexpr Place growthStep = 1024;

    // The value the entry of `place` holds the text of.
    [[nodiscard]] std::int32_t held(Place place) const noexcept
    {
        std::int32_t value = 0;
        std::memcpy(&value, &entries_[place * entrySize + valueAt], sizeof value);
        return value;
    }

    // Makes `entry` hold the text of `value`.
    static void store(char* entry, std::int32_t value) noexcept
    {
        entry[lengthAt] = static_cast<char>(writeText(entry, value) - entry);
        std::memcpy(entry + valueAt, &value, sizeof value);
    }

    std::vector<char> entries_;  // entrySize bytes per place.
};

// Where the text of a line is gathered until the line ends, so that the
// stream gets each line in one piece: one write call per line, and a stream
// whose buffer is smaller than the line writes it straight from here.
//
// It grows between listings, never during one, to the longest line written
// and some more, so that a line a few values longer than the last one still
// fits. A line that does not fit is handed over in several pieces.
class LineBuffer {
public:
    // The gathered text goes at [begin(), end()).
    [[nodiscard]] char* begin() noexcept { return bytes_.data(); }
    [[nodiscard]] char* end() noexcept { return bytes_.data() + bytes_.size(); }

    // Makes room for a line of `length` bytes and slack more, if memory
    // allows; otherwise the buffer may be smaller than before, even empty.
    void reserve(std::size_t length) noexcept { regrow(bytes_, length + slack, growthStep); }

private:
    // Room kept beyond the longest line: the dialogue adds one value, at most
    // 13 bytes, to a line between two listings.
    static constexpr std::size_t slack = std::size_t{4} * 1024;
    // The buffer grows 16 KiB at a time.
    static constexpr std::size_t growthStep = std::size_t{16} * 1024;

    std::vector<char> bytes_;  // The room for a line.
};

// What listing keeps between listings, one per thread, so that lists can be
// listed on several threads at once.
struct ListingState {
    TextMemo memo;      // The text of the values listed last.
    LineBuffer buffer;  // Room for the longest line.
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
        state_.buffer.reserve(0);
        if (state_.buffer.begin() != state_.buffer.end()) {
            begin_ = state_.buffer.begin();
            end_ = state_.buffer.end();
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
        const TextMemo::Place memoSize = state_.memo.size();
        char* const entries = state_.memo.entries();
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
        longest_ = std::max(longest_, static_cast<std::size_t>(pos - begin_));
        pos_ = spill(pos);
        out_.flush();
        place = at;
        return node;
    }

    // The longest line written, heading included, in bytes.
    [[nodiscard]] std::size_t longest() const noexcept { return longest_; }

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
    char* pos_ = nullptr;      // End of the gathered text.
    std::size_t longest_ = 0;  // The longest line written, in bytes.
};

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

}  // namespace

void writeListing(std::ostream& out, const Node* head)
{
    if (head == nullptr) {
        return;
    }
    ListingState& state = threadState();
    state.memo.followShift(head);
    TextMemo::Place place = 0;
    {
        ListingWriter writer(out, state);
        writer.heading(headHeading);
        const Node* const last = writer.line<&Node::next, 1>(head, place);
        // The backward line fills what the memo gained, for the next listing.
        state.memo.reserve(place + 1);
        writer.heading(tailHeading);
        writer.line<&Node::prev, -1>(last, place);
        state.buffer.reserve(writer.longest());
    }
}

}  // namespace dlist
