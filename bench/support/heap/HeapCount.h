#pragma once
// Heap accounting for the memory benchmarks: a program linked with
// HeapCount.cpp counts every C++ allocation (operator new, by its usable
// size). Only the programs that report memory link it: the counting costs a
// few atomic operations per allocation.

#include <cstddef>

namespace pw::bench {

// Bytes in use now.
std::size_t heapInUse();
// Starts a new peak at the bytes in use now.
void resetHeapPeak();
// The most bytes in use since resetHeapPeak.
std::size_t heapPeak();

}  // namespace pw::bench
