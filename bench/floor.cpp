// The output floor: the same bytes as dlist at the same flush points, with
// the least work that formats them. The values live in an array, each line
// is formatted with std::to_chars straight into one buffer, and each flush
// point is one write call.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "reference.h"

namespace dlist::bench {
namespace {

// The list as an array whose live part starts at `first`.
class ArrayList {
public:
    void append(std::int32_t value) { values_.push_back(value); }

    void deleteFirst() { first_ += first_ < values_.size() ? 1 : 0; }

    void print(Output& out) const
    {
        const std::size_t count = values_.size() - first_;
        if (count == 0) {
            return;
        }
        out.put(headHeading);
        line(out, values_.data() + first_, count, 1);
        out.put(tailHeading);
        line(out, values_.data() + values_.size() - 1, count, -1);
    }

private:
    // Writes one listing line of `count` values, visited from `value` by `step`.
    static void line(Output& out, const std::int32_t* value, std::size_t count, std::ptrdiff_t step)
    {
        char* const start = out.reserve(count * 13);
        char* pos = start;
        for (std::size_t i = 0; i < count; ++i, value += step) {
            pos = std::to_chars(pos, pos + 11, *value).ptr;
            pos[0] = ',';
            pos[1] = ' ';
            pos += 2;
        }
        pos[-2] = '\n';  // The last value has no ", " after it.
        out.commit(pos - 1);
        out.flush();
    }

    std::vector<std::int32_t> values_;  // Every value appended, deleted ones first.
    std::size_t first_ = 0;             // The first value not deleted.
};

}  // namespace
}  // namespace dlist::bench

int main()
{
    dlist::bench::ArrayList list;
    return dlist::bench::runSession(list);
}
