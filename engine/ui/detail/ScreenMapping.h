#pragma once
// Mapping between screen pixels and a UI element's own units, through its Transform's world
// matrix (for UI under a canvas, world space is screen pixels). Only the x-y plane counts: an
// element tilted out of the screen is taken as its projection.
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <cmath>
#include <optional>

namespace engine::detail {

inline std::optional<glm::vec2> ScreenToLocal(const Transform& t, glm::vec2 screen) {
    const glm::mat4& m = t.LocalToWorldMatrix();
    const glm::vec2 ax(m[0]);
    const glm::vec2 ay(m[1]);
    const glm::vec2 d = screen - glm::vec2(m[3]);
    const float det = ax.x * ay.y - ax.y * ay.x;
    if (!(std::abs(det) > 1e-9f)) {
        return std::nullopt; // scaled to nothing (or not a number)
    }
    return glm::vec2((d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det);
}

// Whether a local point lies on a rectangle, whichever way its size points.
inline bool Contains(const Rect& r, glm::vec2 p) {
    const float x0 = std::fmin(r.x, r.x + r.width);
    const float x1 = std::fmax(r.x, r.x + r.width);
    const float y0 = std::fmin(r.y, r.y + r.height);
    const float y1 = std::fmax(r.y, r.y + r.height);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

} // namespace engine::detail
