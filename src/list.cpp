#include "list.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>

#include "decimal.h"

namespace {

constexpr std::string_view headHeading = "---List looking from the head-------\n";
constexpr std::string_view tailHeading = "---List looking from the tail-------\n";

// The most one value adds to a line: its text, and ", " or the newline that
// ends the line.
constexpr std::ptrdiff_t maxItemLength = decimal::maxLength + 2;

// Gathers the text of the listing in a fixed buffer and hands it to the
// stream in large pieces, so that printing a value costs neither a stream
// call nor an allocation.
class ListingWriter {
public:
    explicit ListingWriter(std::ostream& out) noexcept : out_(out) {}

    // Appends a piece of fixed text, shorter than the buffer.
    void text(std::string_view piece)
    {
        if (end() - pos_ < static_cast<std::ptrdiff_t>(piece.size())) {
            pos_ = spill(pos_);
        }
        pos_ = std::copy(piece.begin(), piece.end(), pos_);
    }

    // Writes the values met following `link` from `node` on, separated by
    // ", ", ends the line and flushes. Returns the last node met.
    template <Node* Node::*link>
    const Node* line(const Node* node)
    {
        // A local end of text: writing digits through it cannot change it,
        // so it stays in a register.
        char* pos = pos_;
        for (;;) {
            if (end() - pos < maxItemLength) {
                pos = spill(pos);
            }
            pos = decimal::writeDecimal(pos, node->value);
            const Node* const following = node->*link;
            if (following == nullptr) {
                break;
            }
            *pos++ = ',';
            *pos++ = ' ';
            node = following;
        }
        *pos++ = '\n';
        pos_ = spill(pos);
        out_.flush();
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

    std::ostream& out_;                   // Where the listing goes.
    std::array<char, 16 * 1024> buffer_;  // Text not yet handed to the stream.
    char* pos_ = buffer_.data();          // End of the gathered text.
};

}  // namespace

List::~List()
{
    while (head != nullptr) {
        deleteFromHead();
    }
}

void List::addToHead(std::int32_t value)
{
    Node* const node = new Node{value, head, nullptr};
    if (head != nullptr) {
        head->prev = node;
    } else {
        tail = node;
    }
    head = node;
}

void List::addToTail(std::int32_t value)
{
    if (head == nullptr) {
        addToHead(value);
        return;
    }
    Node* const node = new Node{value, nullptr, nullptr};
    Node* last = head;
    while (last->next != nullptr) {
        last = last->next;
    }
    last->next = node;
    node->prev = last;
    tail = node;
}

void List::deleteFromHead() noexcept
{
    if (head == nullptr) {
        return;
    }
    Node* const second = head->next;
    if (second != nullptr) {
        second->prev = nullptr;
    }
    delete head;
    head = second;
    if (head == nullptr) {
        tail = nullptr;
    }
}

void List::deleteFromTail() noexcept
{
    if (head == nullptr) {
        return;
    }
    if (head->next == nullptr) {
        deleteFromHead();
        return;
    }
    Node* nextToLast = head;
    while (nextToLast->next->next != nullptr) {
        nextToLast = nextToLast->next;
    }
    delete nextToLast->next;
    nextToLast->next = nullptr;
    tail = nextToLast;
}

void List::print(std::ostream& out) const
{
    if (head == nullptr) {
        return;
    }
    ListingWriter writer(out);
    writer.text(headHeading);
    const Node* const last = writer.line<&Node::next>(head);
    writer.text(tailHeading);
    writer.line<&Node::prev>(last);
}
