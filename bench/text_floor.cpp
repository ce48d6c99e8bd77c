// The text floor: dlist's walks over nodes as small as dlist's own (a value
// and two links, 24 bytes), with each value's text formatted once, when it
// is added, and kept in list order beside the list, so that a listing walks
// the links and copies each text from an array; each flush point is one
// write call. It is what dlist's listing would cost with its memo always
// right, and no stream between it and the write.
#include <cstddef>
#include <cstdint>
#include <utility>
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
    char bytes[listedRoom];  // At most 13 of them used.
    unsigned length;         // How many.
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
        text.length = writeListed(text.bytes, value);
        texts_.push_back(text);
        appendByWalking(head_, new Node{value, nullptr, nullptr});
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
        delete unlinkFirst(head_);
    }

    // Each line walks the links and takes the texts in step with it, from
    // the first text forwards, then from the last back.
    void print(Output& out) const
    {
        if (head_ == nullptr) {
            return;
        }
        const Text* text = texts_.data() + first_;
        const auto forward = [&text](const Node* /*node*/) {
            const Text* const taken = text++;
            return std::pair{taken->bytes, taken->length};
        };
        out.put(headHeading);
        const Node* const last = writeLine<&Node::next>(out, head_, forward);
        text = texts_.data() + texts_.size() - 1;
        const auto backward = [&text](const Node* /*node*/) {
            const Text* const taken = text--;
            return std::pair{taken->bytes, taken->length};
        };
        out.put(tailHeading);
        writeLine<&Node::prev>(out, last, backward);
    }

private:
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
