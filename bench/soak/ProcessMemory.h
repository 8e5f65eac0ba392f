#pragma once
// How much memory the soak process holds, for samples between games.

namespace processMemory {

// True when the heap figure comes from AddressSanitizer's own count; its
// shadow memory and caches then make the resident size a poor guide.
bool sanitizerHeap();

// Resident set size from /proc/self/statm, in MiB.
double residentMegabytes();

// Bytes the program holds on the heap now (not what the allocator keeps
// cached), in MiB: the sanitizer's count under AddressSanitizer, else glibc's.
double heapMegabytes();

// Gives free heap pages back to the system, so a sample shows what is held
// rather than what the allocator caches (under AddressSanitizer this also
// empties its quarantine of freed blocks).
void releaseFreeMemory();

}  // namespace processMemory
