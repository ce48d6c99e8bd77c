// Plain checks of a List's link structure, without googletest, so that the
// fuzzers and the benchmarks can use them as well as the tests.
#ifndef DLIST_TESTS_LIST_INVARIANTS_H
#define DLIST_TESTS_LIST_INVARIANTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "list.h"

namespace dlist::test {

// Describes the first broken invariant of `list`, or returns an empty string
// when all hold: head and tail are null together, the ends' outer links are
// null, every next link is mirrored by a prev link, the forward walk ends at
// tail and the backward walk from tail ends at head.
std::string brokenInvariant(const List& list);

// The values from head to tail.
std::vector<std::int32_t> valuesOf(const List& list);

}  // namespace dlist::test

#endif  // DLIST_TESTS_LIST_INVARIANTS_H
