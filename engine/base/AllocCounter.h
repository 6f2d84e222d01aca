#pragma once
// Counts heap allocations made through global operator new, so a benchmark or a test can
// prove that a steady-state frame allocates nothing. The counting operators are only linked in
// by programs that add engine/testing/AllocCounterHooks.cpp to their sources; elsewhere the count
// stays 0 and Enabled() is false.
#include <cstdint>

namespace engine {

class AllocCounter {
public:
    static std::uint64_t Count();  // allocations since the program started
    static bool Enabled();         // true when the counting operators are linked in
};

} // namespace engine
