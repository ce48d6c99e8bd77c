// Benchmarks of the work a scripted session costs: the whole dialogue, the
// listing of a long list, and reading values.
#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

#include <benchmark/benchmark.h>

#include "dialogue.h"
#include "discarding_buffer.h"
#include "list.h"
#include "reader.h"
#include "session.h"

namespace dlist::bench {
namespace {

// Serves a string without copying it.
class StringViewBuffer : public std::streambuf {
public:
    explicit StringViewBuffer(const std::string& text)
    {
        char* const begin = const_cast<char*>(text.data());  // Only ever read.
        setg(begin, begin, begin + text.size());
    }
};

void wholeDialogue(benchmark::State& state)
{
    const auto values = static_cast<int>(state.range(0));
    const std::string session = scriptedSession(values);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        StringViewBuffer input(session);
        std::istream in(&input);
        test::DiscardingBuffer discard;
        std::ostream out(&discard);
        std::ostream err(&discard);
        Dialogue(in, out, err).run();
        bytes += discard.written();
    }
    state.SetItemsProcessed(state.iterations() * values);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(wholeDialogue)->Arg(3000)->Unit(benchmark::kMillisecond);

void listing(benchmark::State& state)
{
    const auto nodes = static_cast<int>(state.range(0));
    std::mt19937 random(1);
    List list;
    for (int i = 0; i < nodes; ++i) {
        list.addToHead(static_cast<std::int32_t>(random()));
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        test::DiscardingBuffer discard;
        std::ostream out(&discard);
        list.print(out);
        bytes += discard.written();
    }
    state.SetItemsProcessed(state.iterations() * 2 * nodes);  // Each value is listed twice.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(listing)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A million tokens of every kind the reader meets: decimal values of every
// size and sign, octal and hexadecimal ones, numbers over fifteen characters
// and words that are not numbers, across spaces and line ends.
std::string mixedTokens(int count)
{
    std::mt19937 random(2);
    std::uniform_int_distribution<std::int32_t> value(-2147483647, 2147483647);
    std::ostringstream text;
    for (int i = 0; i < count; ++i) {
        switch (random() % 8) {
        case 0:
            text << std::hex << "0x" << value(random) % 0x10000000 << std::dec;
            break;
        case 1:
            text << std::oct << '0' << value(random) % 010000000 << std::dec;
            break;
        case 2:
            text << "123456789012345678";
            break;
        case 3:
            text << "not\n";
            break;
        default:
            text << value(random);
            break;
        }
        text << (random() % 4 == 0 ? '\n' : ' ');
    }
    return text.str();
}

void readingValues(benchmark::State& state)
{
    const std::string text = mixedTokens(static_cast<int>(state.range(0)));
    std::int64_t reads = 0;
    for (auto _ : state) {
        StringViewBuffer input(text);
        std::istream in(&input);
        for (Reading reading = readValue(in); reading.kind != Reading::Kind::endOfInput; reading = readValue(in)) {
            benchmark::DoNotOptimize(reading);
            ++reads;
        }
    }
    state.SetItemsProcessed(reads);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(readingValues)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dlist::bench

BENCHMARK_MAIN();
