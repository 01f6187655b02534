#pragma once
#include <cstdint>

/// Heap allocations made through operator new by the whole program so far.
uint64_t AllocationCount();
