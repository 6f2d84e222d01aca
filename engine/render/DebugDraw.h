#pragma once
// DebugDraw: lines drawn for a while by development tools. Lines are kept as data with the time
// they expire (scaled game time); a debug back end draws them, the game never reads them.
#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct DebugLine {
    glm::vec3 from, to;
    glm::vec4 color;
    double until; // game time after which the line is gone
};

class DebugDraw {
public:
    // A line visible for `seconds` (0: this frame only).
    static void Line(glm::vec3 from, glm::vec3 to, glm::vec4 color, float seconds = 0.0f);
    // The lines still visible now.
    static const std::vector<DebugLine>& Lines();
    static void Clear();
};

} // namespace engine
