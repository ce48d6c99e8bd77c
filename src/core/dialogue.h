// The console dialogue that builds a list from typed values.
#ifndef DLIST_DIALOGUE_H
#define DLIST_DIALOGUE_H

#include <cstdint>
#include <iosfwd>

#include "list.h"
#include "reader.h"

namespace dlist {

// One run of the dialogue over a pair of streams: a greeting, then one pass
// per typed value (prompt, read, update, listing), then a closing listing and
// a wait for one more typed character. Ordinary values are appended, -2
// deletes the first node and -1, like the end of the input, stops the passes.
// Notices about bad input go to the error stream; the output stream carries
// the dialogue alone.
class Dialogue {
public:
    // The value that stops the passes.
    static constexpr std::int32_t stopValue = -1;
    // The value that deletes the first node.
    static constexpr std::int32_t deleteValue = -2;

    // Prepares a dialogue reading `in`, writing `out` and reporting to `err`,
    // and ties `in` to `out` so that everything written is flushed before
    // each read.
    Dialogue(std::istream& in, std::ostream& out, std::ostream& err);

    // Ties `in` again to the stream it was tied to before.
    ~Dialogue();

    // A dialogue holds on to its streams: it is neither copied nor moved.
    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;
    Dialogue(Dialogue&&) = delete;
    Dialogue& operator=(Dialogue&&) = delete;

    // Runs the whole dialogue: greet(), pass() until finished(), then close().
    void run();

    // Writes the greeting.
    void greet();

    // Runs one pass: prompts, reads one value, updates the list and lists it.
    // Returns what the read found.
    Reading pass();

    // Whether the passes are over: the stop value was read, the input ended,
    // or the output can no longer be written.
    [[nodiscard]] bool finished() const;

    // Writes the closing block (the separator, the last listing and the
    // closing prompt) and waits for the closing character.
    void close();

    // The list built so far.
    [[nodiscard]] const List& list() const noexcept { return list_; }

    // errno as the read that ended the input left it, so that a failed read
    // is reported with its own reason even when a write fails after it; 0
    // while the input has not ended.
    [[nodiscard]] int readError() const noexcept { return readError_; }

private:
    // Acts on a value that was read.
    void apply(std::int32_t value);

    // Call right after a read; `wasGood` tells whether the input could be
    // read before it. Keeps errno if this read ended the input.
    void noteRead(bool wasGood) noexcept;

    std::istream& in_;            // Where the typed values come from.
    std::ostream& out_;           // Where the dialogue and listings go.
    std::ostream& err_;           // Where notices about bad input go.
    std::ostream* const oldTie_;  // The stream `in_` was tied to before.
    List list_;                   // The list being built.
    bool stopped_ = false;        // Whether the stop value or the end of input was read.
    int readError_ = 0;           // errno as the read that ended the input left it.
};

}  // namespace dlist

#endif  // DLIST_DIALOGUE_H
