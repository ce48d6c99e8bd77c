// The least work that writes dlist's output for a benchmark session: the
// same bytes at the same flush points, formatted with std::to_chars into one
// buffer that goes straight to write(2). It reads the whole session (decimal
// values, -1, then a character) up front and keeps the values in an array.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The output not yet written: buffer[0, length).
std::vector<char> buffer(1 << 16);
std::size_t length = 0;

// Makes room for `more` bytes.
void reserve(std::size_t more)
{
    if (buffer.size() - length < more) {
        buffer.resize(2 * (length + more));
    }
}

void put(std::string_view text)
{
    reserve(text.size());
    std::memcpy(buffer.data() + length, text.data(), text.size());
    length += text.size();
}

// Hands everything gathered to standard output.
void flush()
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t written = ::write(STDOUT_FILENO, buffer.data() + done, length - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            std::exit(EXIT_FAILURE);
        }
        done += static_cast<std::size_t>(written);
    }
    length = 0;
}

// Writes one listing line of `count` values, visited from `first` by `step`.
void putLine(const std::int32_t* first, std::size_t count, std::ptrdiff_t step)
{
    reserve(count * 13);
    char* pos = buffer.data() + length;
    char* const end = buffer.data() + buffer.size();
    for (std::size_t i = 0; i < count; ++i, first += step) {
        pos = std::to_chars(pos, end, *first).ptr;
        pos[0] = ',';
        pos[1] = ' ';
        pos += 2;
    }
    pos[-2] = '\n';  // The last value has no ", " after it.
    length = static_cast<std::size_t>(pos - 1 - buffer.data());
    flush();
}

void print(const std::vector<std::int32_t>& values, std::size_t first)
{
    const std::size_t count = values.size() - first;
    if (count == 0) {
        return;
    }
    put("---List looking from the head-------\n");
    putLine(values.data() + first, count, 1);
    put("---List looking from the tail-------\n");
    putLine(values.data() + values.size() - 1, count, -1);
}

}  // namespace

int main()
{
    std::string input;
    char chunk[1 << 16];
    for (ssize_t got; (got = ::read(STDIN_FILENO, chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno != EINTR) {
            return EXIT_FAILURE;
        }
        input.append(chunk, static_cast<std::size_t>(got > 0 ? got : 0));
    }
    const char* next = input.data();
    const char* const end = input.data() + input.size();

    const std::string_view separator = "\n\n***************************************************\n";
    std::vector<std::int32_t> values;  // values[first..] is the list.
    std::size_t first = 0;
    put("Begin\n");
    std::int32_t value = 0;
    while (value != -1) {
        put("Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n......");
        flush();
        while (next != end && (*next == '\n' || *next == ' ')) {
            ++next;
        }
        const auto [stop, error] = std::from_chars(next, end, value);
        if (error != std::errc()) {
            value = -1;
        }
        next = stop;
        if (value == -2) {
            first += first < values.size() ? 1 : 0;
        } else if (value != -1) {
            values.push_back(value);
        }
        put("\n\nThe list contents now: \n");
        print(values, first);
        put(separator);
    }
    put(separator);
    put("And now the list contents: \n");
    print(values, first);
    put("\n\nInput any symbol and press'ENTER' to escape...\n");
    flush();
    return EXIT_SUCCESS;
}
