// Feeds arbitrary bytes to the whole dialogue and checks after every pass
// that both link chains agree and that the list equals a simple model driven
// by the same readings. Also fails if a pass reads nothing and the dialogue
// goes on, which would repeat forever.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue.h"
#include "discarding_buffer.h"
#include "list_invariants.h"

namespace dlist::test {
namespace {

[[noreturn]] void fail(const std::string& what, std::size_t pass)
{
    std::cerr << "after pass " << pass << ": " << what << std::endl;
    std::abort();
}

// Applies to the model what the dialogue does with `reading`.
void applyToModel(const Reading& reading, std::deque<std::int32_t>& model)
{
    if (reading.kind != Reading::Kind::number || reading.value == Dialogue::stopValue) {
        return;
    }
    if (reading.value != Dialogue::deleteValue) {
        model.push_back(reading.value);
    } else if (!model.empty()) {
        model.pop_front();
    }
}

// Runs one input; aborts, with a line on standard error, on a fault.
int fuzzDialogue(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    DiscardingBuffer discard;
    std::ostream out(&discard);
    std::ostream err(&discard);
    Dialogue dialogue(in, out, err);
    std::deque<std::int32_t> model;

    dialogue.greet();
    for (std::size_t pass = 1; !dialogue.finished(); ++pass) {
        // Every pass but the last consumes at least one byte.
        if (pass > size + 1) {
            fail("the passes do not end", pass);
        }
        applyToModel(dialogue.pass(), model);
        if (!brokenInvariant(dialogue.list()).empty()) {
            fail(brokenInvariant(dialogue.list()), pass);
        }
        if (valuesOf(dialogue.list()) != std::vector<std::int32_t>(model.begin(), model.end())) {
            fail("the list differs from the model", pass);
        }
    }
    dialogue.close();
    return 0;
}

}  // namespace
}  // namespace dlist::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return dlist::test::fuzzDialogue(data, size);
}
