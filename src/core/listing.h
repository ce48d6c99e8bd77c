// The two-way listing of a list, written fast.
#ifndef DLIST_LISTING_H
#define DLIST_LISTING_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string_view>

namespace dlist {

struct Node;

// Writes the two-way listing of a list, and keeps between listings what
// makes the next one fast. A List has one, for its print(), and it lives as
// long as the list.
//
// The dialogue lists the whole list after every change, and most values are
// then where they were the last time. So the listing keeps the text of the
// values it listed last, by their place (the memo), and copies a value's
// text rather than formatting it again when the value is still the one its
// place held; and it gathers each line in room of its own, to hand it to
// the stream in one piece (one write call per line).
//
// Both are kept in one block, allocated at the first listing and replaced
// by a larger one, between listings, when the list outgrows it:
//
//     |<------ count entries, 16 bytes each ------>|<---- room for a line ---->|
//     +---------+---------+-----+------------------+---------------------------+
//     | entry 0 | entry 1 | ... | entry count - 1  | count * 13 bytes + 4 KiB  |
//     +---------+---------+-----+------------------+---------------------------+
//
// An entry holds the text of the value it was made for, and that value:
//
//     0                            11       12                16
//     +----------------------------+--------+-----------------+
//     | text: a sign, ten digits   | length | value (32 bits) |
//     +----------------------------+--------+-----------------+
//
// A place is a node's position from the head, from 0. The backward line
// walks the same nodes from the last, so it finds the same entries at the
// same places, counting down.
class Listing {
public:
    // No limit on what is kept.
    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

    // The headings before the forward line and before the backward line.
    static constexpr std::string_view headHeading = "---List looking from the head-------\n";
    static constexpr std::string_view tailHeading = "---List looking from the tail-------\n";

    // A listing that keeps nothing yet, and at most `mostBytes` later: a
    // list that would need a larger block is listed without one, as when
    // memory runs out (see write()).
    explicit Listing(std::size_t mostBytes = unlimited) noexcept;
    ~Listing();

    // It holds a block of its own: it is neither copied nor moved.
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    Listing(Listing&&) = delete;
    Listing& operator=(Listing&&) = delete;

    // Writes `lead` and then the two-way listing of the list whose first
    // node is `head` to `out`: a heading and the values read forwards by the next links, then
    // a heading and the values read back from the last node by the prev
    // links, each line ended and flushed. Writes nothing at all for an empty
    // list (`head` null). Makes no stream call per value. After the listing
    // the block grows, if the list outgrew it; if it cannot, nothing is kept,
    // values are formatted afresh, and lines go to the stream in pieces.
    // Where a front end stops at the listing's marks (steps.h), the listing
    // walks the list in plain code instead, for it to show, and writes the
    // same bytes.
    //
    // `lead` (the dialogue's heading before the listing) goes to the stream
    // in one piece with the first line: one write call rather than a
    // gathered one of two pieces, which a pipe takes a microsecond longer to
    // take in, at every pass (docs/performance.md). For an empty list it is
    // written alone.
    void write(std::ostream& out, const Node* head, std::string_view lead = {});

    // The bytes kept now: the block's size, or 0.
    [[nodiscard]] std::size_t keptBytes() const noexcept { return blockSize_; }

private:
    // The text of the values listed last, by place (see above), in entries
    // of the block.
    class TextMemo {
    public:
        // The size of an entry, and what write() copies of it.
        static constexpr std::size_t entrySize = 16;

        // A memo with no entries: every place is formatted directly.
        TextMemo() noexcept = default;

        // A memo in the `count` entries at `entries`, one for each of as many
        // places, from 0; each starts as the text of 0.
        TextMemo(char* entries, std::size_t count) noexcept;

        // The places that have an entry: those below size().
        [[nodiscard]] std::size_t size() const noexcept { return count_; }

        // The entry of place 0; the others follow it, entrySize bytes apart.
        [[nodiscard]] char* entries() const noexcept { return entries_; }

        // Writes the text of `value` at `out`, which must have room for
        // entrySize bytes, from `entry`, the entry of its place, which is
        // made to hold that value first if it does not. Returns the end of
        // the text.
        static char* write(char* out, char* entry, std::int32_t value) noexcept;

        // Follows a list that lost its first node since the last listing.
        void followShift(const Node* head) noexcept;

    private:
        [[nodiscard]] char* entry(std::size_t place) const noexcept;
        [[nodiscard]] std::int32_t held(std::size_t place) const noexcept;
        static void store(char* entry, std::int32_t value) noexcept;

        char* entries_ = nullptr;  // The entry of place 0, in the block.
        std::size_t count_ = 0;    // How many entries there are.
    };

    // Gives the memo an entry for each of `places`, and at least one, with
    // room for a line of as many values, if the limit and memory allow;
    // otherwise keeps nothing.
    void reserve(std::size_t places) noexcept;

    // A lead longer than this goes to the stream on its own: the room for a
    // line has this much to spare.
    static constexpr std::size_t mostLead = 256;

    class Writer;  // Gathers a listing's lines; see listing.cpp.

    std::size_t mostBytes_;          // The most the block may take.
    std::unique_ptr<char[]> block_;  // NOLINT(*-avoid-c-arrays): the memo's entries, then the room for a line.
    std::size_t blockSize_ = 0;      // Its size in bytes; 0 when there is none.
    TextMemo memo_;                  // The text of the values listed last.
    char* line_ = nullptr;           // The room for a line, in block_.
    std::size_t lineSize_ = 0;       // Its size in bytes.
};

}  // namespace dlist

#endif  // DLIST_LISTING_H
