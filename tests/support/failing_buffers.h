// Stream buffers that fail as a broken console does, for the tests of what
// the program does then.
#ifndef DLIST_TESTS_FAILING_BUFFERS_H
#define DLIST_TESTS_FAILING_BUFFERS_H

#include <cerrno>
#include <ios>
#include <streambuf>
#include <string>
#include <utility>

namespace dlist::test {

// An output buffer that accepts every byte, but fails every flush after the
// first `goodFlushes`, as a full device, a closed descriptor or a broken pipe
// does, leaving errno at `error` when that is not 0.
class FailingOutputBuffer : public std::streambuf {
public:
    explicit FailingOutputBuffer(int goodFlushes = 0, int error = 0) : goodFlushes_(goodFlushes), error_(error) {}

protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    int sync() override
    {
        if (goodFlushes_-- > 0) {
            return 0;
        }
        if (error_ != 0) {
            errno = error_;
        }
        return -1;
    }

private:
    int goodFlushes_;  // The flushes that still succeed.
    int error_;        // What a failed flush leaves in errno; 0 leaves it alone.
};

// An input buffer that serves `text`, then throws when asked for more, as a
// file buffer may on a read error, leaving errno at `error` when that is not 0.
class FailingInputBuffer : public std::streambuf {
public:
    explicit FailingInputBuffer(std::string text, int error = 0) : text_(std::move(text)), error_(error)
    {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a get area is given by pointers.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override
    {
        if (error_ != 0) {
            errno = error_;
        }
        throw std::ios_base::failure("the input could not be read");
    }

private:
    std::string text_;  // What is served before the failure.
    int error_;         // What the failure leaves in errno; 0 leaves it alone.
};

}  // namespace dlist::test

#endif  // DLIST_TESTS_FAILING_BUFFERS_H
