// An output buffer that forgets what is written to it but counts the bytes.
#ifndef DLIST_TESTS_DISCARDING_BUFFER_H
#define DLIST_TESTS_DISCARDING_BUFFER_H

#include <cstdint>
#include <streambuf>

namespace dlist::test {

class DiscardingBuffer : public std::streambuf {
public:
    // The bytes written so far.
    [[nodiscard]] std::int64_t written() const noexcept { return written_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            ++written_;
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char_type* /*text*/, std::streamsize count) override
    {
        written_ += count;
        return count;
    }

private:
    std::int64_t written_ = 0;  // Bytes written.
};

}  // namespace dlist::test

#endif  // DLIST_TESTS_DISCARDING_BUFFER_H
