// Replaces the global allocation functions with counting ones. Add this file to the sources of
// a program (a benchmark, a test) that wants engine::AllocCounter to count; never to a library.
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine {
extern std::atomic<std::uint64_t> g_allocCount;
extern bool g_allocCounterEnabled;
namespace {
// Constructing g_enable during static initialisation sets the flag, so linking this file in is
// enough to turn counting on.
struct EnableCounter {
    EnableCounter() { g_allocCounterEnabled = true; }
} g_enable;
} // namespace
} // namespace engine

namespace {
void* CountedAlloc(std::size_t size, std::size_t align) {
    // Relaxed order suffices for a tally: no increment is lost, and no other data depends on it.
    // An attempt that then fails is counted too.
    engine::g_allocCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the check below would take for a failure.
    if (size == 0) {
        size = 1;
    }
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 100 bytes at 64
    // gives 163 / 64 * 64 = 128.
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                 : std::malloc(size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}
} // namespace

void* operator new(std::size_t size) { return CountedAlloc(size, 0); }
void* operator new[](std::size_t size) { return CountedAlloc(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedAlloc(size, static_cast<std::size_t>(a)); }
// free accepts memory from both malloc and aligned_alloc, so every delete form can ignore its size
// and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
