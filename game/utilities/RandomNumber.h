#pragma once
// RandomNumber: the game's process-wide random generator and the studio's thin wrappers over it.
//
// Two primitives carry everything: a uniform integer in [min, max) (the upper bound excluded)
// and a uniform float in [min, max] (both bounds included). The generator is std::mt19937,
// seeded from the system's entropy on first use; SeedGlobalGenerator makes a run repeatable (the
// autoplay bot and tests use it). Integers are drawn by rejection from the generator's raw
// 32-bit output, so a seed gives the same numbers with every standard library.
//
// Empty ranges do not fail: an integer range with max <= min gives min. GetRandomElement of an
// empty collection gives a value-initialised T (there is nothing to pick; reading past the end
// would be a crash). Main thread only.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace Corvane::Utilities {

class RandomNumber {
public:
    // Restarts the global generator from `seed`.
    static void SeedGlobalGenerator(std::uint32_t seed);
    // The global generator itself, for code that needs raw draws.
    static std::mt19937& Generator();

    static int GetNextRandomNumber(int max);                // [0, max)
    static int GetNextRandomNumber(int min, int max);       // [min, max)
    static float GetNextRandomNumber(float max);            // [0, max]
    static float GetNextRandomNumber(float min, float max); // [min, max]
    static float GetNextRandomNumber(glm::vec2 range);      // [range.x, range.y]

    // 1 or -1, even odds.
    static int GetRandomPositiveNegative();
    // One of 0.00, 0.01, ..., 0.99.
    static float GetProbability();
    // GetProbability() <= val: val 0 still passes once in a hundred; val >= 0.99 always passes.
    static bool CheckProbability(float val);

    template <class T> static T GetRandomElement(const std::vector<T>& list) {
        return list.empty()
                   ? T{}
                   : list[static_cast<std::size_t>(GetNextRandomNumber(static_cast<int>(list.size())))];
    }
    template <class T, std::size_t N> static T GetRandomElement(const std::array<T, N>& array) {
        if constexpr (N == 0) {
            return T{};
        } else {
            return array[static_cast<std::size_t>(GetNextRandomNumber(static_cast<int>(N)))];
        }
    }
};

namespace detail {
// A uniform integer in [0, range) from raw 32-bit draws; range 0 gives 0. Rejection sampling
// keeps it unbiased and identical on every platform for the same generator state.
std::uint64_t UniformBelow(std::mt19937& generator, std::uint64_t range);
} // namespace detail

} // namespace Corvane::Utilities
