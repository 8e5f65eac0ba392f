#include "FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t failFrom = 0;  // 0: none fails
std::size_t refusedCount = 0;
}  // namespace

// The test binary's own operator new: the other forms of new and delete of
// the standard library come down to these.
void* operator new(std::size_t size)
{
    if (failFrom != 0 && size >= failFrom) {
        ++refusedCount;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace testgl {

FailLargeAllocations::FailLargeAllocations(std::size_t from) { failFrom = from; }
FailLargeAllocations::~FailLargeAllocations() { failFrom = 0; }
std::size_t FailLargeAllocations::refused() { return refusedCount; }

}  // namespace testgl
