// Checks the value reader, read after read, against a model written straight
// from the reading rules with strtol: what each read yields and where it
// leaves the input.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ios>
#include <iostream>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "reader.h"

namespace dlist::test {
namespace {

// What a read yields and the offset of the first byte it leaves unread.
struct Step {
    Reading reading;
    std::size_t next;
};

// The rules for a read starting at `start`: skip white space; take at most
// fifteen characters and let strtol with base 0 find the number in them; "0x"
// without a hexadecimal digit, or no number at all, discards the line.
Step modelRead(std::string_view text, std::size_t start)
{
    std::size_t pos = start;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0) {
        ++pos;
    }
    if (pos == text.size()) {
        return {{Reading::Kind::endOfInput, 0}, pos};
    }
    const std::size_t newline = text.find('\n', pos);
    const Step discardLine = {
        {Reading::Kind::notANumber, 0}, newline == std::string_view::npos ? text.size() : newline + 1};

    std::string window(text.substr(pos, maxNumberLength));
    const std::size_t signLength = (window[0] == '+' || window[0] == '-') ? 1 : 0;
    const auto prefixAt = [&window, signLength](char lower) {
        return window.size() > signLength + 1 && window[signLength] == '0' &&
               std::tolower(static_cast<unsigned char>(window[signLength + 1])) == lower;
    };
    if (prefixAt('b')) {
        window.resize(signLength + 1);  // Newer C libraries read "0b" as binary; these rules do not.
    }
    char* end = nullptr;
    const long number = std::strtol(window.c_str(), &end, 0);
    const auto used = static_cast<std::size_t>(end - window.c_str());
    if (used == 0 || (used == signLength + 1 && prefixAt('x'))) {
        return discardLine;
    }
    using Limits = std::numeric_limits<std::int32_t>;
    const auto value = static_cast<std::int32_t>(std::clamp<long>(number, Limits::min(), Limits::max()));
    return {{Reading::Kind::number, value}, pos + used};
}

[[noreturn]] void fail(const char* what, std::size_t offset)
{
    std::cerr << "read at offset " << offset << ": " << what << std::endl;
    std::abort();
}

// Runs one input; aborts, with a line on standard error, on a fault.
int fuzzReader(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string input(bytes.begin(), bytes.end());
    const std::string_view text = input;
    std::istringstream in{input};
    std::size_t offset = 0;
    for (;;) {
        const Step expected = modelRead(text, offset);
        const Reading actual = readValue(in);
        const auto next = static_cast<std::size_t>(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
        if (actual.kind != expected.reading.kind) {
            fail("the kind of reading differs from the model", offset);
        }
        if (actual.value != expected.reading.value) {
            fail("the value differs from the model", offset);
        }
        if (next != expected.next) {
            fail("the read leaves the input elsewhere than the model", offset);
        }
        if (actual.kind == Reading::Kind::endOfInput) {
            return 0;
        }
        if (next <= offset) {
            fail("a read consumed nothing", offset);
        }
        offset = next;
    }
}

}  // namespace
}  // namespace dlist::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return dlist::test::fuzzReader(data, size);
}
