#pragma once
// Counts heap allocations of the whole test program, to hold a system to "none per frame in steady state".
// Include it in exactly one file of a test program: it replaces every global operator new and delete
// (plain, array, nothrow and aligned), so that no form escapes the count and every pair matches under the
// sanitizers.
#include <atomic>
#include <cstdlib>
#include <new>

namespace cctest {
inline std::atomic<long> g_allocations{0};

inline void* CountedAlloc(std::size_t n) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
inline void* CountedAlignedAlloc(std::size_t n, std::align_val_t a) noexcept {
    ++g_allocations;
    std::size_t align = static_cast<std::size_t>(a);
    if (align < sizeof(void*)) align = sizeof(void*);
    std::size_t size = (n + align - 1) / align * align;  // aligned_alloc wants a multiple of the alignment
    return std::aligned_alloc(align, size ? size : align);
}
inline void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace cctest

// GCC takes free() inside a replaced operator delete for a mismatch; here it is the matching pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    return cctest::OrThrow(cctest::CountedAlloc(n));
}
void* operator new[](std::size_t n) {
    return cctest::OrThrow(cctest::CountedAlloc(n));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return cctest::CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return cctest::CountedAlloc(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return cctest::OrThrow(cctest::CountedAlignedAlloc(n, a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return cctest::OrThrow(cctest::CountedAlignedAlloc(n, a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return cctest::CountedAlignedAlloc(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return cctest::CountedAlignedAlloc(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
