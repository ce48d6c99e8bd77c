// Replaces the global allocation functions for the test programs it is
// linked into. Every allocation is served by malloc; while watching, the
// allocations of a list node's size are counted, a chosen one fails, and the
// release of each node allocated meanwhile is counted.
//
// A node is recognised by its size alone. That is sound for the programs that
// watch: while they watch, nothing else they run allocates a block of that
// size (the streams' strings grow to odd sizes or multiples of 16, the
// listing's buffers are kilobytes), and they watch lists of a few nodes, far
// fewer than the 1,024 whose release is followed; dlist with a failing
// allocation (allocation_fault_from_environment.cpp) only counts
// allocations, which are not capped.
#include "allocation_fault.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "list.h"

namespace {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the
// replaced allocation functions can keep their state nowhere else.
bool watching = false;  // Whether node allocations are being watched.
int failAt = 0;         // Which node allocation fails; 0 for none.
int allocations = 0;    // Node allocations since watching began.
int releases = 0;       // Releases of the nodes in `live` since watching began.

// The nodes allocated while watching and not yet released; nodes beyond its
// size are not followed.
std::array<void*, 1024> live{};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void* allocate(std::size_t size)
{
    const bool node = watching && size == sizeof(dlist::Node);
    if (node && ++allocations == failAt) {
        throw std::bad_alloc();
    }
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory): operator new is served by malloc.
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (node) {
        if (auto* const slot = std::find(live.begin(), live.end(), nullptr); slot != live.end()) {
            *slot = block;
        }
    }
    return block;
}

void release(void* block) noexcept
{
    if (watching && block != nullptr) {
        if (auto* const slot = std::find(live.begin(), live.end(), block); slot != live.end()) {
            *slot = nullptr;
            ++releases;
        }
    }
    std::free(block);  // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory): as malloc served it.
}

}  // namespace

namespace dlist::test::allocation_fault {

void watchNodes(int failAtAllocation)
{
    watching = true;
    failAt = failAtAllocation;
    allocations = 0;
    releases = 0;
    live.fill(nullptr);
}

int nodeAllocations()
{
    return allocations;
}

int nodeReleases()
{
    return releases;
}

}  // namespace dlist::test::allocation_fault

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t /*size*/) noexcept
{
    release(block);
}

void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept
{
    release(block);
}

void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept
{
    release(block);
}
