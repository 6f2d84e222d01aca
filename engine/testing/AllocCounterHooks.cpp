// Replaces the C allocation functions and the global operator new with counting ones. Add this
// file to the sources of a program (a benchmark, a test) that wants engine::AllocCounter to count;
// never to a library.
//
// malloc, calloc, realloc and the aligned forms are defined here, so the dynamic linker binds
// every caller in the process to them: the physics library's allocations (it calls malloc
// directly) are counted as well as the game's operator new, which goes through malloc and is
// therefore counted once. The real work is done by glibc's own entry points.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);
}

namespace engine {
extern std::atomic<std::uint64_t> g_allocCount;
extern bool g_allocCounterEnabled;
extern void (*g_allocObserver)();
namespace {
struct EnableCounter {
    EnableCounter() { g_allocCounterEnabled = true; }
} g_enable;
} // namespace
} // namespace engine

namespace {
void Count() {
    engine::g_allocCount.fetch_add(1, std::memory_order_relaxed);
    static thread_local bool observing = false;
    if (engine::g_allocObserver && !observing) {
        observing = true; // the observer may allocate itself
        engine::g_allocObserver();
        observing = false;
    }
}
bool PowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}
} // namespace

extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count(); // a grow in place is still a trip to the allocator
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t size) {
    Count();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    Count();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    if (!PowerOfTwo(align) || align % sizeof(void*) != 0) {
        return EINVAL;
    }
    Count();
    void* p = __libc_memalign(align, size);
    if (!p) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
}

namespace {
void* Allocate(std::size_t size, std::size_t align) {
    if (size == 0) {
        size = 1;
    }
    void* p = align > alignof(std::max_align_t) ? aligned_alloc(align, (size + align - 1) / align * align)
                                                : malloc(size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    free(p);
}
void operator delete[](void* p) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    free(p);
}
