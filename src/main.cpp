// dlist: builds a doubly linked list from typed numbers and shows it both ways.
#include <array>
#include <cstddef>
#include <cstdio>
#include <iostream>

#include "console.h"
#include "dialogue.h"

int main()
{
    // Standard output is flushed before every read and after every listing
    // line, and each flush point should be one write call. The listing hands
    // each line to the stream in one piece. Where the standard streams can
    // leave stdio (libstdc++), a piece that large goes out in one write call
    // straight from the listing's buffer, together with what the stream
    // holds, rather than being copied into stdio's buffer first.
    std::ios::sync_with_stdio(false);
    // Where they cannot, they write through stdout, whose usual buffer of a
    // few KiB would split a long line into several writes; this one holds a
    // line of 80,000 values. Untouched pages of it cost no memory.
    static std::array<char, std::size_t{1} << 20> outputBuffer;
    std::setvbuf(stdout, outputBuffer.data(), _IOFBF, outputBuffer.size());

    dlist::Dialogue dialogue(std::cin, std::cout, std::cerr);
    dialogue.run();
    return dlist::consoleStatus(std::cin, stdin, dialogue.readError(), std::cout, std::cerr);
}
