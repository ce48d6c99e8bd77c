#include "listing.h"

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
#include "steps.h"

namespace dlist {
namespace {

// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): the listing is
// written through raw pointers, into the memo's entries and the room for a
// line, whose room is checked before each value.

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

// Where an entry keeps its text's length, and the value it is of.
constexpr std::size_t lengthAt = maxTextLength;
constexpr std::size_t valueAt = lengthAt + 1;

// Entries are added 1,024 at a time (16 KiB): a session typed at a console
// needs one step, and a line of 20,000 values wastes at most 1,023 entries;
// each step costs one listing formatted afresh.
constexpr std::size_t memoStep = 1024;

// The room for a line: 13 bytes a place (a value's text and ", "), and room
// beyond it for its heading and for lines some hundred values longer than
// the memo.
constexpr std::size_t bytesPerPlace = maxTextLength + 2;
constexpr std::size_t lineSlack = std::size_t{4} * 1024;

}  // namespace

// --- The memo

Listing::TextMemo::TextMemo(char* entries, std::size_t count) noexcept : entries_(entries), count_(count)
{
    for (std::size_t at = 0; at < count_; ++at) {
        store(entry(at), 0);
    }
}

char* Listing::TextMemo::entry(std::size_t place) const noexcept
{
    assert(place < count_);
    return entries_ + place * entrySize;
}

std::int32_t Listing::TextMemo::held(std::size_t place) const noexcept
{
    std::int32_t value = 0;
    std::memcpy(&value, entry(place) + valueAt, sizeof value);
    return value;
}

void Listing::TextMemo::store(char* entry, std::int32_t value) noexcept
{
    static_assert(valueAt + sizeof(std::int32_t) == entrySize);
    entry[lengthAt] = static_cast<char>(writeText(entry, value) - entry);
    std::memcpy(entry + valueAt, &value, sizeof value);
}

char* Listing::TextMemo::write(char* out, char* entry, std::int32_t value) noexcept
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

// Every value of a list that lost its first node since the last listing has
// moved one place toward the head, so the entries move with them, and are
// still found: without this, each deletion at the head would have the whole
// next listing formatted afresh. The first two values tell: they are held
// one place further on. A wrong guess costs time only, since an entry
// serves only the value it holds.
//
// Moving the entries (16 KiB a thousand places) at every deletion costs
// no time that shows: measured side by side with a memo that had spare
// entries and moved where it starts instead, the sessions were as fast.
void Listing::TextMemo::followShift(const Node* head) noexcept
{
    const Node* const second = head->next;
    if (second == nullptr || size() < 3 || held(0) == head->value || held(1) != head->value ||
        held(2) != second->value) {
        return;
    }
    // The entries of places 1 and on become those of places 0 and on; the
    // last entry is left as it was, stale but valid: it holds the text of
    // the value it holds.
    std::memmove(entries_, entry(1), (size() - 1) * entrySize);
}

// --- The block

Listing::Listing(std::size_t mostBytes) noexcept : mostBytes_(mostBytes)
{
}

Listing::~Listing() = default;

void Listing::reserve(std::size_t places) noexcept
{
    places = std::max<std::size_t>(places, 1);
    if (places <= memo_.size()) {
        return;
    }
    const std::size_t entries = roundUp(places, memoStep);
    const std::size_t lineSize = entries * bytesPerPlace + lineSlack;
    const std::size_t size = entries * TextMemo::entrySize + lineSize;
    // The old block goes before the new one is asked for, so that the two
    // are never held at once. An allocator such as glibc's serves a block
    // this large with pages of its own, and takes them back when it goes.
    memo_ = TextMemo();
    line_ = nullptr;
    lineSize_ = 0;
    block_.reset();
    blockSize_ = 0;
    if (size > mostBytes_) {
        return;
    }
    // Not cleared, so that the pages of the room no line has reached are
    // never made resident.
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): owned at once; libc++ 14 has no make_unique_for_overwrite.
    block_.reset(new (std::nothrow) char[size]);
    if (block_ == nullptr) {
        return;
    }
    blockSize_ = size;
    memo_ = TextMemo(block_.get(), entries);
    line_ = block_.get() + entries * TextMemo::entrySize;
    lineSize_ = lineSize;
}

// --- Writing

// Gathers the text of a listing line by line and hands each line to the
// stream in one piece, so that printing a value costs neither a stream call
// nor an allocation.
class Listing::Writer {
public:
    // The most one value adds to a line: what TextMemo::write() stores, and
    // ", " or the newline that ends the line.
    static constexpr std::ptrdiff_t maxItemLength = TextMemo::entrySize + 2;

    // Writes to `out` through the room `listing` keeps, or, if it keeps none,
    // through a small buffer of the writer's own.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): fallback_ is written before it is read.
    Writer(std::ostream& out, const Listing& listing) : out_(out), memo_(listing.memo_)
    {
        if (listing.line_ != nullptr) {
            begin_ = listing.line_;
            end_ = listing.line_ + listing.lineSize_;
        }
        pos_ = begin_;
    }

    // Appends a heading, or the lead before the first. Headings come before
    // a line's values only, and fit in the room with the line that follows.
    void heading(std::string_view text) noexcept
    {
        if (text.empty()) {
            return;  // An empty text may come with no pointer at all.
        }
        assert(static_cast<std::ptrdiff_t>(text.size()) < end_ - pos_ - maxItemLength);
        pos_ = std::copy(text.begin(), text.end(), pos_);
    }

    // Writes the values met following `link` from `node` on, separated by
    // ", ", ends the line and flushes. The first value is at `place` and
    // each next one `step` places further on; `place` is left at the last
    // one. Returns the last node met.
    template <Node* Node::*link, int step>
    const Node* line(const Node* node, std::size_t& place)
    {
        // Local copies: writing text through them cannot change them, so they
        // stay in registers.
        char* pos = pos_;
        std::size_t at = place;
        const std::size_t memoSize = memo_.size();
        char* const entries = memo_.entries();
        bool more = true;
        while (more) {
            // The values that surely fit before the room is full.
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
        assert(pos < end_);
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
    const TextMemo& memo_;             // The text of the values listed last.
    std::array<char, 1024> fallback_;  // Room for text when the listing keeps none.
    char* begin_ = fallback_.data();   // The room for text, at [begin_, end_).
    char* end_ = fallback_.data() + fallback_.size();
    char* pos_ = nullptr;  // End of the gathered text.
};

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

// The listing as a first-year would write it, for a front end that stops
// at the marks (steps.h) to show the walks: the code it shows is the code
// that runs. It writes the same bytes as the fast way, a stream call per
// value, which no one stepping through it waits for. The marks do not know
// the list's ends.
void writeByWalking(std::ostream& out, const Node* head)
{
    out << Listing::headHeading;
    DLIST_STOP(kinds::listingForwardStart, nullptr, nullptr);
    const Node* node = head;
    DLIST_STOP(kinds::listingForwardTest, nullptr, nullptr, node);
    while (node->next != nullptr) {
        DLIST_STOP(kinds::listingForwardWrite, nullptr, nullptr, node);
        out << node->value << ", ";
        DLIST_STOP(kinds::listingForwardHop, nullptr, nullptr, node);
        node = node->next;
        DLIST_STOP(kinds::listingForwardTest, nullptr, nullptr, node);
    }
    DLIST_STOP(kinds::listingForwardEnd, nullptr, nullptr, node);
    out << node->value << '\n' << std::flush;

    // Back from the last node, where the forward walk ended.
    out << Listing::tailHeading;
    DLIST_STOP(kinds::listingBackwardTest, nullptr, nullptr, node);
    while (node->prev != nullptr) {
        DLIST_STOP(kinds::listingBackwardWrite, nullptr, nullptr, node);
        out << node->value << ", ";
        DLIST_STOP(kinds::listingBackwardHop, nullptr, nullptr, node);
        node = node->prev;
        DLIST_STOP(kinds::listingBackwardTest, nullptr, nullptr, node);
    }
    DLIST_STOP(kinds::listingBackwardEnd, nullptr, nullptr, node);
    out << node->value << '\n' << std::flush;
}

void Listing::write(std::ostream& out, const Node* head, std::string_view lead)
{
    if (head == nullptr) {
        if (!lead.empty()) {
            out << lead;
        }
        return;
    }
    // Asking costs a call to the front end: once a listing, not once a value.
    const bool walking = steps::stopping(kinds::listingForwardStart);
    if ((walking || lead.size() > mostLead) && !lead.empty()) {
        out << lead;
        lead = {};
    }
    if (walking) {
        writeByWalking(out, head);
        return;
    }
    reserve(0);  // The first listing has room for a line, and a memo.
    memo_.followShift(head);
    std::size_t place = 0;
    std::size_t places = 0;
    {
        Writer writer(out, *this);
        writer.heading(lead);
        writer.heading(headHeading);
        const Node* const last = writer.line<&Node::next, 1>(head, place);
        places = place + 1;
        writer.heading(tailHeading);
        writer.line<&Node::prev, -1>(last, place);
    }
    // Not while the writer holds the room for a line: this may replace it.
    reserve(places);
}

}  // namespace dlist
