#include "engine/routines/FramePool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_FRAME_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_FRAME_POOL 0
#endif
#endif
#ifndef ENGINE_FRAME_POOL
#define ENGINE_FRAME_POOL 1
#endif

namespace engine::detail {

#if ENGINE_FRAME_POOL
namespace {

constexpr std::size_t GRANULE = 64;
constexpr std::size_t CLASSES = 16; // frames up to 1 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* heads[CLASSES] = {};
    bool closed = false; // the thread is ending: frames freed from now on go to the heap
    ~Pool() {
        closed = true;
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        }
    }
};

thread_local Pool t_pool;

std::size_t ClassOf(std::size_t size) {
    return (size + GRANULE - 1) / GRANULE - 1;
}

} // namespace

void* AllocateFrame(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= CLASSES) {
        return ::operator new(size);
    }
    if (FreeBlock* block = t_pool.heads[c]) {
        t_pool.heads[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * GRANULE);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
    if (!frame) {
        return;
    }
    const std::size_t c = ClassOf(size);
    if (c >= CLASSES || t_pool.closed) {
        ::operator delete(frame);
        return;
    }
    // A frame freed on another thread than the one that made it joins this thread's list: the
    // block is the same size either way.
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = t_pool.heads[c];
    t_pool.heads[c] = block;
}
#else
void* AllocateFrame(std::size_t size) {
    return ::operator new(size);
}
void FreeFrame(void* frame, std::size_t) noexcept {
    ::operator delete(frame);
}
#endif

} // namespace engine::detail
