// The walk limit: the least time a program can take that does dlist's walks
// and writes its bytes. Like dlist it appends by walking the next links from
// the head and lists by walking next, then prev back; but each node carries
// its value's text, already formatted with the ", " after it, so listing a
// value is one fixed-size copy, and each flush point is one write call.
#include <cstdint>
#include <utility>

#include "reference.h"

namespace dlist::bench {
namespace {

// A node that carries its value's text.
struct TextNode {
    TextNode* next;         // Toward the tail.
    TextNode* prev;         // Toward the head.
    char text[listedRoom];  // The value in decimal and ", ": at most 13 bytes.
    unsigned length;        // How many bytes of `text` are used.
};

// A doubly linked list of TextNode.
class TextList {
public:
    TextList() = default;
    TextList(const TextList&) = delete;
    TextList& operator=(const TextList&) = delete;

    ~TextList()
    {
        while (head_ != nullptr) {
            deleteFirst();
        }
    }

    void append(std::int32_t value)
    {
        auto* const node = new TextNode{nullptr, nullptr, {}, 0};
        node->length = writeListed(node->text, value);
        appendByWalking(head_, node);
    }

    void deleteFirst()
    {
        if (head_ != nullptr) {
            delete unlinkFirst(head_);
        }
    }

    void print(Output& out) const
    {
        if (head_ == nullptr) {
            return;
        }
        const auto textOf = [](const TextNode* node) { return std::pair{node->text, node->length}; };
        out.put(headHeading);
        const TextNode* const last = writeLine<&TextNode::next>(out, head_, textOf);
        out.put(tailHeading);
        writeLine<&TextNode::prev>(out, last, textOf);
    }

private:
    TextNode* head_ = nullptr;  // The first node.
};

}  // namespace
}  // namespace dlist::bench

int main()
{
    dlist::bench::TextList list;
    return dlist::bench::runSession(list);
}
