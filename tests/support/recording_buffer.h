// An output buffer that keeps everything written to it and where each flush
// happened, so tests can check the flush points as well as the bytes.
#ifndef DLIST_TESTS_RECORDING_BUFFER_H
#define DLIST_TESTS_RECORDING_BUFFER_H

#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

namespace dlist::test {

class RecordingBuffer : public std::streambuf {
public:
    // Everything written so far.
    [[nodiscard]] const std::string& text() const noexcept { return text_; }

    // The length of text() at each flush, in order.
    [[nodiscard]] const std::vector<std::size_t>& flushes() const noexcept { return flushes_; }

    // Each text handed over in one piece (a character at a time is a piece each).
    [[nodiscard]] const std::vector<std::string>& pieces() const noexcept { return pieces_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text_.push_back(traits_type::to_char_type(c));
            pieces_.emplace_back(1, traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char_type* s, std::streamsize count) override
    {
        text_.append(s, static_cast<std::size_t>(count));
        pieces_.emplace_back(s, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override
    {
        flushes_.push_back(text_.size());
        return 0;
    }

private:
    std::string text_;                  // Everything written.
    std::vector<std::size_t> flushes_;  // Where each flush happened.
    std::vector<std::string> pieces_;   // Each text as it was handed over.
};

}  // namespace dlist::test

#endif  // DLIST_TESTS_RECORDING_BUFFER_H
