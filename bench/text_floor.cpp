// The text floor: dlist's walks over nodes as small as dlist's own (a value
// and two links, 24 bytes), with each value's text formatted once, when it
// is added, and kept in list order beside the list, so that a listing walks
// the links and copies each text from an array; each flush point is one
// write call. It is what dlist's listing would cost with its memo always
// right, and no stream between it and the write.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "reference.h"

namespace dlist::bench {
namespace {

// A node as dlist's: a value and two links.
struct Node {
    std::int32_t value;
    Node* next;  // Toward the tail.
    Node* prev;  // Toward the head.
};

// A value's text, with the ", " after it.
struct Text {
    char bytes[16];   // At most 13 of them used.
    unsigned length;  // How many.
};

// A doubly linked list of Node, with its values' texts in list order.
class TextFloorList {
public:
    TextFloorList() = default;
    TextFloorList(const TextFloorList&) = delete;
    TextFloorList& operator=(const TextFloorList&) = delete;

    ~TextFloorList()
    {
        while (head_ != nullptr) {
            deleteFirst();
        }
    }

    void append(std::int32_t value)
    {
        Text text{};
        char* const end = std::to_chars(text.bytes, text.bytes + 11, value).ptr;
        end[0] = ',';
        end[1] = ' ';
        text.length = static_cast<unsigned>(end + 2 - text.bytes);
        texts_.push_back(text);
        auto* const node = new Node{value, nullptr, nullptr};
        if (head_ == nullptr) {
            head_ = node;
            return;
        }
        Node* last = head_;
        while (last->next != nullptr) {
            last = last->next;
        }
        last->next = node;
        node->prev = last;
    }

    void deleteFirst()
    {
        if (head_ == nullptr) {
            return;
        }
        // The first text goes by moving where the texts start; the room
        // before it is taken back once it is half of them.
        if (++first_ * 2 > texts_.size()) {
            texts_.erase(texts_.begin(), texts_.begin() + static_cast<std::ptrdiff_t>(first_));
            first_ = 0;
        }
        Node* const second = head_->next;
        if (second != nullptr) {
            second->prev = nullptr;
        }
        delete head_;
        head_ = second;
    }

    void print(Output& out) const
    {
        if (head_ == nullptr) {
            return;
        }
        out.put(headHeading);
        const Text* const first = texts_.data() + first_;
        const Node* const last = line<&Node::next, 1>(out, head_, first);
        out.put(tailHeading);
        line<&Node::prev, -1>(out, last, texts_.data() + texts_.size() - 1);
    }

private:
    // Writes, as one line, the texts of the nodes met following `link` from
    // `node` on, the first at `text` and each next `step` texts on, and
    // flushes; returns the last node met.
    template <Node* Node::*link, std::ptrdiff_t step>
    static const Node* line(Output& out, const Node* node, const Text* text)
    {
        std::size_t count = 0;
        char* pos = out.reserve(4096);
        for (;;) {
            if (++count % 256 == 0) {  // Room for the next 256 texts.
                out.commit(pos);
                pos = out.reserve(256 * sizeof(Text::bytes));
            }
            std::memcpy(pos, text->bytes, sizeof text->bytes);
            pos += text->length;
            if (node->*link == nullptr) {
                break;
            }
            node = node->*link;
            text += step;
        }
        pos[-2] = '\n';  // The last value has no ", " after it.
        out.commit(pos - 1);
        out.flush();
        return node;
    }

    Node* head_ = nullptr;     // The first node.
    std::vector<Text> texts_;  // The values' texts, in list order, from first_ on.
    std::size_t first_ = 0;    // Where the first node's text is.
};

}  // namespace
}  // namespace dlist::bench

int main()
{
    dlist::bench::TextFloorList list;
    return dlist::bench::runSession(list);
}
