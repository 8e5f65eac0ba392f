/*
 * Picks at compile time, from GCC's __SANITIZE_ADDRESS__ or Clang's __has_feature, whether heap
 * figures and releases go through AddressSanitizer's interface or glibc's; resident size comes
 * from /proc either way.
 */
#include "ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define TALVIX_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVIX_SOAK_ASAN 1
#endif
#endif

#ifdef TALVIX_SOAK_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace processMemory {

namespace {
constexpr double mebibyte = 1024.0 * 1024.0;
}

bool sanitizerHeap()
{
#ifdef TALVIX_SOAK_ASAN
    return true;
#else
    return false;
#endif
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // statm's second field is resident pages: 25600 of them at 4096 bytes give 100 MiB.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / mebibyte;
}

double heapMegabytes()
{
#ifdef TALVIX_SOAK_ASAN
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / mebibyte;
#else
    const struct mallinfo2 m = mallinfo2();
    // uordblks counts bytes in use from the arenas, hblkhd those in mmapped blocks, so large
    // allocations are counted too.
    return static_cast<double>(m.uordblks + m.hblkhd) / mebibyte;
#endif
}

void releaseFreeMemory()
{
#ifdef TALVIX_SOAK_ASAN
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

}  // namespace processMemory
