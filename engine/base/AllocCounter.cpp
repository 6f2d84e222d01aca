#include "engine/base/AllocCounter.h"

#include <atomic>

namespace engine {
// Written by the hooks in AllocCounterHooks.cpp when a program links them.
std::atomic<std::uint64_t> g_allocCount{0};
bool g_allocCounterEnabled = false;
void (*g_allocObserver)() = nullptr;

std::uint64_t AllocCounter::Count() {
    return g_allocCount.load(std::memory_order_relaxed);
}
bool AllocCounter::Enabled() {
    return g_allocCounterEnabled;
}
void AllocCounter::SetObserver(void (*observer)()) {
    g_allocObserver = observer;
}
} // namespace engine
