// Lets the end-to-end tests make a chosen node allocation of the program fail:
// DLIST_TEST_FAIL_NODE_ALLOCATION=n fails the n-th one.
#include <cstdlib>

#include "allocation_fault.h"

namespace {

const bool armed = [] {
    const char* const failAt = std::getenv("DLIST_TEST_FAIL_NODE_ALLOCATION");
    if (failAt != nullptr) {
        dlist::test::allocation_fault::watchNodes(std::atoi(failAt));
    }
    return failAt != nullptr;
}();

}  // namespace
