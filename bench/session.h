// The scripted session the benchmarks replay.
#ifndef DLIST_BENCH_SESSION_H
#define DLIST_BENCH_SESSION_H

#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace dlist::bench {

// A session of `count` values, one per line: random 32-bit values, about one
// in twenty of them -2, and never -1 before the closing "-1" and "x".
inline std::string scriptedSession(int count, std::uint32_t seed = 20261215)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> value(
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    std::bernoulli_distribution deletes(0.05);
    std::string session;
    for (int i = 0; i < count; ++i) {
        std::int32_t next = deletes(random) ? -2 : value(random);
        while (next == -1) {
            next = value(random);
        }
        session += std::to_string(next) + "\n";
    }
    return session + "-1\nx\n";
}

}  // namespace dlist::bench

#endif  // DLIST_BENCH_SESSION_H
