#pragma once
// Counts heap allocations made through global operator new and the C allocation functions
// (malloc, calloc, realloc, the aligned forms), so a benchmark or a test can
// prove that a steady-state frame allocates nothing. The counting operators are only linked in
// by programs that add engine/testing/AllocCounterHooks.cpp to their sources; elsewhere the count
// stays 0 and Enabled() is false.
#include <cstdint>

namespace engine {

class AllocCounter {
public:
    static std::uint64_t Count(); // allocations since the program started
    static bool Enabled();        // true when the counting operators are linked in
    // Called at every counted allocation (not for allocations the observer makes itself), so a
    // benchmark can find where a frame allocates; nullptr stops it.
    static void SetObserver(void (*observer)());
};

} // namespace engine
