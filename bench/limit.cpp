// The walk limit: the least time a program can take that does dlist's walks
// and writes its bytes. Like dlist it appends by walking the next links from
// the head and lists by walking next, then prev back; but each node carries
// its value's text, already formatted with the ", " after it, so listing a
// value is one fixed-size copy, and each flush point is one write call.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "reference.h"

namespace dlist::bench {
namespace {

// A node that carries its value's text.
struct TextNode {
    TextNode* next;   // Toward the tail.
    TextNode* prev;   // Toward the head.
    char text[16];    // The value in decimal and ", ": at most 13 bytes.
    unsigned length;  // How many bytes of `text` are used.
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
        char* const end = std::to_chars(node->text, node->text + 11, value).ptr;
        end[0] = ',';
        end[1] = ' ';
        node->length = static_cast<unsigned>(end + 2 - node->text);
        if (head_ == nullptr) {
            head_ = node;
            return;
        }
        TextNode* last = head_;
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
        TextNode* const second = head_->next;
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
        const TextNode* const last = line<&TextNode::next>(out, head_);
        out.put(tailHeading);
        line<&TextNode::prev>(out, last);
    }

private:
    // Writes the texts met following `link` from `node` on as one line and
    // flushes; returns the last node met.
    template <TextNode* TextNode::*link>
    static const TextNode* line(Output& out, const TextNode* node)
    {
        std::size_t count = 0;
        char* pos = out.reserve(4096);
        for (;;) {
            if (++count % 256 == 0) {  // Room for the next 256 texts.
                out.commit(pos);
                pos = out.reserve(256 * sizeof node->text);
            }
            std::memcpy(pos, node->text, sizeof node->text);
            pos += node->length;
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

    TextNode* head_ = nullptr;  // The first node.
};

}  // namespace
}  // namespace dlist::bench

int main()
{
    dlist::bench::TextList list;
    return dlist::bench::runSession(list);
}
