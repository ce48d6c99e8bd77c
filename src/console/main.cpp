// dlist: builds a doubly linked list from typed numbers and shows it both ways.
#include <array>
#include <cstddef>
#include <cstdio>
#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "command_line.h"
#include "console_input.h"
#include "console_output.h"
#include "console_status.h"
#include "dialogue.h"
#include "notice.h"

#if DLIST_HAVE_CONSOLE_OUTPUT
#include <unistd.h>
#else
#include <iostream>
#endif

namespace {

// The dialogue's three streams, as the system has them.
struct Console {
    std::istream& in;   // What the person types.
    std::ostream& out;  // The dialogue.
    std::ostream& err;  // Notices.
    std::FILE* inFile;  // The C stream that `in` reads, if any.
};

// Runs what the command line asks for on `console`; returns the exit status.
int run(std::span<const char* const> arguments, const Console& console)
{
    switch (dlist::requestOf(arguments)) {
    case dlist::Request::dialogue:
        break;
    case dlist::Request::help:
        console.out << dlist::usage();
        return dlist::consoleStatus(console.in, nullptr, 0, console.out, console.err);
    case dlist::Request::version:
        console.out << dlist::versionLine();
        return dlist::consoleStatus(console.in, nullptr, 0, console.out, console.err);
    case dlist::Request::misuse:
        dlist::writeNotice(console.err, dlist::misuseNotice(arguments));
        dlist::writeNotice(console.err, dlist::usage());
        return dlist::misuseStatus;
    }
    dlist::Dialogue dialogue(console.in, console.out, console.err);
    dialogue.run();
    return dlist::consoleStatus(console.in, console.inFile, dialogue.readError(), console.out, console.err);
}

}  // namespace

int main(int argc, char** argv)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the arguments after the program's name.
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));

    // Standard output is flushed before every read and after every listing
    // line, and each flush point should be one write call. The listing hands
    // each line to the stream in one piece.
#if DLIST_HAVE_CONSOLE_OUTPUT
    // Where there are file descriptors, each stream has a buffer of its own
    // over its descriptor, and the standard streams are never set up. The
    // output writes a long line in one call with what it holds, straight
    // from the listing's buffer; the reader takes the input a character at a
    // time from its buffer. Notices go out as they are written, as on the
    // standard error stream.
    dlist::ConsoleInput input(STDIN_FILENO);
    dlist::ConsoleOutput output(STDOUT_FILENO);
    dlist::ConsoleOutput errors(STDERR_FILENO);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream err(&errors);
    err.setf(std::ios::unitbuf);
    return run(arguments, Console{in, out, err, nullptr});
#else
    // Standard input is read through the standard stream, which the reader
    // takes a character at a time from its buffer: left in step with stdio,
    // it would ask stdio for each one.
    std::ios::sync_with_stdio(false);
    // Elsewhere (Windows) the standard stream writes it. Where that stream
    // goes through stdio, stdout's usual buffer of a few KiB would split a
    // long line into several writes; this one holds a line of 80,000 values.
    // Untouched pages of it cost no memory.
    static std::array<char, std::size_t{1} << 20> outputBuffer;
    std::setvbuf(stdout, outputBuffer.data(), _IOFBF, outputBuffer.size());
    return run(arguments, Console{std::cin, std::cout, std::cerr, stdin});
#endif
}
