// Stream buffers that fail as a broken console does, for the tests of what
// the program does then.
#ifndef DLIST_TESTS_FAILING_BUFFERS_H
#define DLIST_TESTS_FAILING_BUFFERS_H

#include <ios>
#include <streambuf>
#include <string>
#include <utility>

namespace dlist::test {

// An output buffer that accepts every byte, but fails every flush after the
// first `goodFlushes`, as a full device, a closed descriptor or a broken pipe
// does.
class FailingOutputBuffer : public std::streambuf {
public:
    explicit FailingOutputBuffer(int goodFlushes = 0) : goodFlushes_(goodFlushes) {}

protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    int sync() override { return goodFlushes_-- > 0 ? 0 : -1; }

private:
    int goodFlushes_;  // The flushes that still succeed.
};

// An input buffer that serves `text`, then throws when asked for more, as a
// file buffer may on a read error.
class FailingInputBuffer : public std::streambuf {
public:
    explicit FailingInputBuffer(std::string text) : text_(std::move(text))
    {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a get area is given by pointers.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("the input could not be read"); }

private:
    std::string text_;  // What is served before the failure.
};

}  // namespace dlist::test

#endif  // DLIST_TESTS_FAILING_BUFFERS_H
