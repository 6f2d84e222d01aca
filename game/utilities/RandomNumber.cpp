/*
 * Turns raw 32-bit draws of one shared generator into bounded integers, floats, signs and chances.
 * The two-bound integer and float overloads both go through detail::UniformBelow, and the other
 * wrappers build on them. They all advance the same state, so adding, removing or reordering calls
 * can shift the later results of a seeded run.
 */
#include "game/utilities/RandomNumber.h"

#include <limits>

namespace Corvane::Utilities {

namespace detail {

std::uint64_t UniformBelow(std::mt19937& generator, std::uint64_t range) {
    // Returns without a draw, so a one-value range leaves the generator's state as it was.
    if (range <= 1) {
        return 0;
    }
    if (range <= (std::uint64_t{1} << 32)) {
        // Accept draws below the largest multiple of range that fits in 32 bits.
        const std::uint64_t span = std::uint64_t{1} << 32;
        // For range 100 the limit is 4294967200; keeping the 96 draws from there up would favour
        // remainders 0 to 95.
        const std::uint64_t limit = span - span % range;
        std::uint64_t x;
        do {
            x = generator();
        } while (x >= limit);
        return x % range;
    }
    // Wider ranges: 64 bits from two draws, high word first.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                (std::numeric_limits<std::uint64_t>::max() % range + 1) % range;
    std::uint64_t x;
    do {
        // Drawn in its own statement because the operands of | have no fixed evaluation order, and
        // swapped words would change seeded results.
        const std::uint64_t high = generator();
        x = (high << 32) | generator();
    } while (x > limit);
    return x % range;
}

} // namespace detail

std::mt19937& RandomNumber::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void RandomNumber::SeedGlobalGenerator(std::uint32_t seed) {
    Generator().seed(seed);
}

int RandomNumber::GetNextRandomNumber(int max) {
    return GetNextRandomNumber(0, max);
}

int RandomNumber::GetNextRandomNumber(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened before subtracting, since max - min can overflow int: the full span is 4294967295.
    const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(detail::UniformBelow(Generator(), range)));
}

float RandomNumber::GetNextRandomNumber(float max) {
    return GetNextRandomNumber(0.0f, max);
}

// 2^24 + 1 evenly spaced values from min to max, both ends included: the float's own precision.
float RandomNumber::GetNextRandomNumber(float min, float max) {
    constexpr std::uint64_t STEPS = std::uint64_t{1} << 24;
    const std::uint64_t step = detail::UniformBelow(Generator(), STEPS + 1);
    // The last step returns max itself, as rounding in the formula below could miss it.
    if (step == STEPS) {
        return max;
    }
    const float t = static_cast<float>(step) / static_cast<float>(STEPS);
    return min + (max - min) * t;
}

float RandomNumber::GetNextRandomNumber(glm::vec2 range) {
    return GetNextRandomNumber(range.x, range.y);
}

int RandomNumber::GetRandomPositiveNegative() {
    return GetNextRandomNumber(0.0f, 1.0f) >= 0.5f ? 1 : -1;
}

float RandomNumber::GetProbability() {
    return static_cast<float>(GetNextRandomNumber(0, 100)) / 100.0f;
}

// A val of 0.25 passes for 0.00 to 0.25, 26 of the 100 values; a negative val never passes.
bool RandomNumber::CheckProbability(float val) {
    return GetProbability() <= val;
}

} // namespace Corvane::Utilities
