// The googletest assertion on a List, built on the plain checks of
// list_invariants.h: for the googletest programs only.
#ifndef DLIST_TESTS_LIST_GTEST_H
#define DLIST_TESTS_LIST_GTEST_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list.h"
#include "list_invariants.h"

namespace dlist::test {

// Passes when every link invariant of `list` holds and it holds `expected`.
inline testing::AssertionResult holds(const List& list, const std::vector<std::int32_t>& expected)
{
    if (const std::string problem = brokenInvariant(list); !problem.empty()) {
        return testing::AssertionFailure() << problem;
    }
    if (const std::vector<std::int32_t> actual = valuesOf(list); actual != expected) {
        return testing::AssertionFailure() << "holds " << testing::PrintToString(actual);
    }
    return testing::AssertionSuccess();
}

}  // namespace dlist::test

#endif  // DLIST_TESTS_LIST_GTEST_H
