#include "list.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string_view>

namespace {

constexpr std::string_view headHeading = "---List looking from the head-------\n";
constexpr std::string_view tailHeading = "---List looking from the tail-------\n";
constexpr std::string_view separator = ", ";

// The longest decimal text of a 32-bit value: a sign and ten digits.
constexpr std::ptrdiff_t maxValueLength = std::numeric_limits<std::int32_t>::digits10 + 2;

// Gathers the text of the listing in a fixed buffer and hands it to the
// stream in large pieces, so that printing a value costs neither a stream
// call nor an allocation.
class LineWriter {
public:
    explicit LineWriter(std::ostream& out) noexcept : out_(out) {}

    // Appends a piece of fixed text, at most one buffer long.
    void text(std::string_view piece)
    {
        reserve(static_cast<std::ptrdiff_t>(piece.size()));
        pos_ = std::copy(piece.begin(), piece.end(), pos_);
    }

    // Appends `value` in decimal.
    void number(std::int32_t value)
    {
        reserve(maxValueLength);
        pos_ = std::to_chars(pos_, end(), value).ptr;
    }

    // Ends the line: writes a newline and everything gathered, then flushes.
    void endLine()
    {
        text("\n");
        spill();
        out_.flush();
    }

private:
    char* end() noexcept { return buffer_.data() + buffer_.size(); }

    // Makes room for `length` more characters.
    void reserve(std::ptrdiff_t length)
    {
        if (end() - pos_ < length) {
            spill();
        }
    }

    // Hands everything gathered to the stream.
    void spill()
    {
        out_.write(buffer_.data(), pos_ - buffer_.data());
        pos_ = buffer_.data();
    }

    std::ostream& out_;                 // Where the listing goes.
    std::array<char, 16 * 1024> buffer_;  // Text not yet handed to the stream.
    char* pos_ = buffer_.data();        // End of the gathered text.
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
    LineWriter line(out);

    line.text(headHeading);
    const Node* node = head;
    for (; node->next != nullptr; node = node->next) {
        line.number(node->value);
        line.text(separator);
    }
    line.number(node->value);
    line.endLine();

    line.text(tailHeading);
    for (; node->prev != nullptr; node = node->prev) {
        line.number(node->value);
        line.text(separator);
    }
    line.number(node->value);
    line.endLine();
}
