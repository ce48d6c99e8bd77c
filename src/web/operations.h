// The list's operations as the page names them, one row each, for any list
// with the operations of src/core/list.h: the dialogue's, the bench's, or
// an exercise's copy with a fault (faults.h); and the same call made again
// on a copy of such a list, to count its stops (page_steps.h).
#ifndef DLIST_WEB_OPERATIONS_H
#define DLIST_WEB_OPERATIONS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "node.h"
#include "page_steps.h"
#include "steps.h"

namespace dlist::web {

// An operation of the list `L`: the name the page calls it by, whether it
// takes a value, and the call.
template <class L>
struct Operation {
    std::string_view name;
    bool takesValue = false;
    void (*call)(L& list, std::int32_t value) = nullptr;
};

// The operations of `L`, as the page calls them.
template <class L>
constexpr std::array<Operation<L>, 4> operationsOf()
{
    return {{
        {"addToHead", true, [](L& list, std::int32_t value) { list.addToHead(value); }},
        {"addToTail", true, [](L& list, std::int32_t value) { list.addToTail(value); }},
        {"deleteFromHead", false, [](L& list, std::int32_t /*value*/) { list.deleteFromHead(); }},
        {"deleteFromTail", false, [](L& list, std::int32_t /*value*/) { list.deleteFromTail(); }},
    }};
}

// The operation of `L` named `name`, or null.
template <class L>
const Operation<L>* operationNamed(std::string_view name)
{
    // NOLINTNEXTLINE(bugprone-dynamic-static-initializers): constexpr, so made as the module is compiled.
    static constexpr std::array<Operation<L>, 4> operations = operationsOf<L>();
    for (const Operation<L>& operation : operations) {
        if (operation.name == name) {
            return &operation;
        }
    }
    return nullptr;
}

// Makes `copy`, empty, hold the values of `list` in order: for a list whose
// links are sound, as the list's own operations keep them, that makes its
// links as well.
template <class L>
void copySound(const L& list, L& copy)
{
    std::vector<std::int32_t> values;
    for (const Node* node = list.firstNode(); node != nullptr; node = node->next) {
        values.push_back(node->value);
    }
    for (std::size_t at = values.size(); at-- > 0;) {
        copy.addToHead(values[at]);
    }
}

// A stream buffer that takes everything and keeps nothing: where a
// rehearsal's listing goes.
class DiscardingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

// The stops the page would make in the call of the list `L` that a mark of
// the kind `opening` begins, adding the value at `value` (null if none):
// the same call made on a copy that `make(copy)` makes as the list was
// before it (rehearse()). The listing's is the copy's listing.
template <class L, class Make>
std::size_t rehearseCall(const steps::Kind& opening, const std::int32_t* value, Make&& make)
{
    if (std::string_view(opening.operation) == "the listing") {
        return rehearse<L>(make, [](L& copy) {
            DiscardingBuffer discarded;
            std::ostream out(&discarded);
            copy.print(out);
        });
    }
    const Operation<L>* const operation = operationNamed<L>(opening.operation);
    if (operation == nullptr) {
        return 0;
    }
    return rehearse<L>(make, [&](L& copy) { operation->call(copy, value == nullptr ? 0 : *value); });
}

}  // namespace dlist::web

#endif  // DLIST_WEB_OPERATIONS_H
