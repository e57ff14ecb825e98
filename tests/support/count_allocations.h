#pragma once
// Counts heap allocations of the whole test program, to hold a system to "none per frame in steady state".
// Include it in exactly one file of a test program: it replaces the global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace cctest {
inline std::atomic<long> g_allocations{0};
}

// GCC takes free() inside a replaced operator delete for a mismatch; here it is the matching pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++cctest::g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
