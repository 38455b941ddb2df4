#pragma once
#include <atomic>
#include <cstddef>

// Counts heap allocations made by the whole benchmark binary (operator new is replaced in
// alloc_counter.cpp), so a benchmark can report allocations per iteration.
namespace bench {
std::size_t Allocations();
}
