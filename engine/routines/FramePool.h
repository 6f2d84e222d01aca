#pragma once
// FramePool: where routine coroutine frames live. Routines are started and ended all the time
// (one per collectable flying down the pipe, per tween sequence...), so their frames are kept
// on per-thread free lists by size class and handed out again instead of going back to the heap.
// Frames larger than the biggest class go straight to the heap. Sanitizer builds bypass the pool
// so that a use of a destroyed frame is still reported.
#include <cstddef>

namespace engine::detail {

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

} // namespace engine::detail
