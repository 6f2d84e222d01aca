/*
 * Turns text into a seed and a seed into a draw, using a local generator so that the global one is
 * not advanced.
 */
#include "game/utilities/WeightedList.h"

#include "game/utilities/RandomNumber.h"

namespace Corvane::Utilities::detail {

std::int32_t HashSeed(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        // Going through unsigned char keeps bytes above 127 from sign-extending into the hash's
        // upper bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::int64_t SeededDraw(std::int32_t seed, std::int64_t total) {
    std::mt19937 generator(static_cast<std::uint32_t>(seed));
    return static_cast<std::int64_t>(UniformBelow(generator, static_cast<std::uint64_t>(total)));
}

} // namespace Corvane::Utilities::detail
