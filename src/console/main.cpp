// dlist: builds a doubly linked list from typed numbers and shows it both ways.
#include <array>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <span>
#include <string_view>

#include "command_line.h"
#include "console_output.h"
#include "console_status.h"
#include "dialogue.h"
#include "notice.h"

#if DLIST_HAVE_CONSOLE_OUTPUT
#include <unistd.h>
#endif

namespace {

// Writes `text` to standard output for --help or --version; returns the
// exit status.
int answer(std::string_view text)
{
    std::cout << text;
    return dlist::consoleStatus(std::cin, nullptr, 0, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the arguments after the program's name.
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    switch (dlist::requestOf(arguments)) {
    case dlist::Request::dialogue:
        break;
    case dlist::Request::help:
        return answer(dlist::usage());
    case dlist::Request::version:
        return answer(dlist::versionLine());
    case dlist::Request::misuse:
        dlist::writeNotice(std::cerr, dlist::misuseNotice(arguments));
        dlist::writeNotice(std::cerr, dlist::usage());
        return dlist::misuseStatus;
    }

    // Standard output is flushed before every read and after every listing
    // line, and each flush point should be one write call. The listing hands
    // each line to the stream in one piece.
    //
    // Standard input is read through the standard stream, which the reader
    // takes a character at a time from its buffer: left in step with stdio,
    // it would ask stdio for each one.
    std::ios::sync_with_stdio(false);
#if DLIST_HAVE_CONSOLE_OUTPUT
    // Where there are file descriptors, the output has a buffer of its own,
    // which writes a long line in one call with what it holds, straight from
    // the listing's buffer.
    dlist::ConsoleOutput buffer(STDOUT_FILENO);
    std::ostream out(&buffer);
#else
    // Elsewhere (Windows) the standard stream writes it. Where that stream
    // goes through stdio, stdout's usual buffer of a few KiB would split a
    // long line into several writes; this one holds a line of 80,000 values.
    // Untouched pages of it cost no memory.
    static std::array<char, std::size_t{1} << 20> outputBuffer;
    std::setvbuf(stdout, outputBuffer.data(), _IOFBF, outputBuffer.size());
    std::ostream& out = std::cout;
#endif

    dlist::Dialogue dialogue(std::cin, out, std::cerr);
    dialogue.run();
    return dlist::consoleStatus(std::cin, stdin, dialogue.readError(), out, std::cerr);
}
