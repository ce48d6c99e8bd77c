// What the reference programs of the whole-process comparison share: the
// dialogue of a benchmark session (decimal values one per line, then -1 and
// a character), run over a list of their own, with the output gathered in
// memory and handed to standard output in one write call per flush point.
#ifndef DLIST_BENCH_REFERENCE_H
#define DLIST_BENCH_REFERENCE_H

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace dlist::bench {

inline constexpr std::string_view headHeading = "---List looking from the head-------\n";
inline constexpr std::string_view tailHeading = "---List looking from the tail-------\n";

// Output gathered in memory until a flush point, then written at once.
class Output {
public:
    // Standard output is left unbuffered, so that each fwrite() is one write
    // call, made from this buffer.
    Output() { std::setvbuf(stdout, nullptr, _IONBF, 0); }

    // Room for `more` bytes at the end of the output; commit() what is used.
    char* reserve(std::size_t more)
    {
        if (buffer_.size() - length_ < more) {
            buffer_.resize(2 * (length_ + more));
        }
        return buffer_.data() + length_;
    }

    // Takes the bytes written at reserve() up to `end`.
    void commit(const char* end) { length_ = static_cast<std::size_t>(end - buffer_.data()); }

    void put(std::string_view text)
    {
        std::memcpy(reserve(text.size()), text.data(), text.size());
        length_ += text.size();
    }

    // Writes everything gathered.
    void flush()
    {
        if (length_ != 0 && std::fwrite(buffer_.data(), 1, length_, stdout) != length_) {
            std::exit(EXIT_FAILURE);
        }
        length_ = 0;
    }

private:
    std::vector<char> buffer_ = std::vector<char>(1 << 16);  // The output not yet written.
    std::size_t length_ = 0;                                 // How much of it is used.
};

// The most bytes a listed value takes: its text and the ", " after it; a
// text kept for listing is this wide, copied whole, whatever it holds.
inline constexpr std::size_t listedRoom = 16;

// Writes `value` and ", " at `text`, which has listedRoom bytes; returns how
// many it wrote.
inline unsigned writeListed(char* text, std::int32_t value)
{
    char* const end = std::to_chars(text, text + 11, value).ptr;
    end[0] = ',';
    end[1] = ' ';
    return static_cast<unsigned>(end + 2 - text);
}

// Links `node` after the last node of the list `head` starts, found by
// walking the next links from head, as dlist's addToTail does.
template <class Node>
void appendByWalking(Node*& head, Node* node)
{
    if (head == nullptr) {
        head = node;
        return;
    }
    Node* last = head;
    while (last->next != nullptr) {
        last = last->next;
    }
    last->next = node;
    node->prev = last;
}

// Takes the first node out of the list `head` starts, which must not be
// empty; returns it, for the caller to delete.
template <class Node>
Node* unlinkFirst(Node*& head)
{
    Node* const first = head;
    head = first->next;
    if (head != nullptr) {
        head->prev = nullptr;
    }
    return first;
}

// Writes as one line the texts of the nodes met following `link` from
// `node` on, where `textOf(node)` gives each node's {text, length} (its
// text listedRoom bytes wide), and flushes; returns the last node met.
template <auto link, class Node, class TextOf>
const Node* writeLine(Output& out, const Node* node, TextOf textOf)
{
    std::size_t count = 0;
    char* pos = out.reserve(4096);
    for (;;) {
        if (++count % 256 == 0) {  // Room for the next 256 texts.
            out.commit(pos);
            pos = out.reserve(256 * listedRoom);
        }
        const auto [text, length] = textOf(node);
        std::memcpy(pos, text, listedRoom);
        pos += length;
        if (node->*link == nullptr) {
            break;
        }
        node = node->*link;
    }
    pos[-2] = '\n';  // The last value has no ", " after it.
    out.commit(pos - 1);
    out.flush();
    return node;
}

// The whole of standard input.
inline std::string readInput()
{
    std::string input;
    std::vector<char> chunk(1 << 16);
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), stdin)) != 0;) {
        input.append(chunk.data(), got);
    }
    return input;
}

// Runs the dialogue of the session on standard input over `list`, which
// offers append(value), deleteFirst() and print(Output&), the listing with
// its headings and its two flush points; returns the exit status.
template <class List>
int runSession(List& list)
{
    const std::string input = readInput();
    const char* next = input.data();
    const char* const end = input.data() + input.size();
    const std::string_view separator = "\n\n***************************************************\n";

    Output out;
    out.put("Begin\n");
    std::int32_t value = 0;
    while (value != -1) {
        out.put("Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n......");
        out.flush();
        while (next != end && (*next == '\n' || *next == ' ')) {
            ++next;
        }
        const auto [stop, error] = std::from_chars(next, end, value);
        if (error != std::errc()) {
            value = -1;
        }
        next = stop;
        if (value == -2) {
            list.deleteFirst();
        } else if (value != -1) {
            list.append(value);
        }
        out.put("\n\nThe list contents now: \n");
        list.print(out);
        out.put(separator);
    }
    out.put(separator);
    out.put("And now the list contents: \n");
    list.print(out);
    out.put("\n\nInput any symbol and press'ENTER' to escape...\n");
    out.flush();
    return EXIT_SUCCESS;
}

}  // namespace dlist::bench

#endif  // DLIST_BENCH_REFERENCE_H
