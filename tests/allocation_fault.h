// Test-only control of the replaced global allocation functions, which count
// the allocations of list nodes and can make a chosen one fail.
#ifndef DLIST_TESTS_ALLOCATION_FAULT_H
#define DLIST_TESTS_ALLOCATION_FAULT_H

namespace dlist::test::allocation_fault {

// Starts counting node allocations and their releases afresh. The `failAt`-th
// node allocation from now (1: the next) throws std::bad_alloc; 0: none does.
void watchNodes(int failAt = 0);

// The node allocations asked for since watchNodes(), the failed one included.
int nodeAllocations();

// How many of the nodes allocated since watchNodes() have been released.
int nodeReleases();

}  // namespace dlist::test::allocation_fault

#endif  // DLIST_TESTS_ALLOCATION_FAULT_H
