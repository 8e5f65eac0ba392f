#pragma once
// Allocation failure on demand, for the GL tests: while a FailLargeAllocations
// lives, every operator new of at least `from` bytes throws std::bad_alloc, as
// it does when the address space runs out. Smaller ones, and everything that
// allocates with malloc (the image library, the GL driver), are untouched.

#include <cstddef>

namespace testgl {

class FailLargeAllocations {
public:
    explicit FailLargeAllocations(std::size_t from);
    ~FailLargeAllocations();
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;

    // Allocations refused so far.
    static std::size_t refused();
};

}  // namespace testgl
