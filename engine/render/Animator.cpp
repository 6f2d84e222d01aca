/*
 * Turns parameter names into the int keys of Animator's maps, using unsigned arithmetic that
 * wraps.
 */
#include "engine/render/Animator.h"

#include <cstdint>

namespace engine {

int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h = (h ^ c) * 16777619u;
    }
    return static_cast<int>(h);
}

} // namespace engine
