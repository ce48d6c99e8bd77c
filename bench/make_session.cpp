// Writes the scripted session of the benchmarks: make_session [COUNT [SEED]].
#include <cstdlib>
#include <iostream>

#include "session.h"

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 3000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20261215);
    std::cout << dlist::bench::scriptedSession(count, seed);
    return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
}
