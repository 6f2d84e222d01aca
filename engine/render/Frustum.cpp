#include "engine/render/Frustum.h"

namespace engine {

// Each plane is the sum or difference of the matrix's last row and one of the others: the
// points where clip x, y or z equals -w or w.
Frustum::Frustum(const glm::mat4& m) {
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[static_cast<std::size_t>(2 * axis)] = w + row(axis);
        _planes[static_cast<std::size_t>(2 * axis + 1)] = w - row(axis);
    }
}

bool Frustum::Intersects(glm::vec3 center, glm::vec3 extents) const {
    for (const glm::vec4& p : _planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, center) + p.w < -glm::dot(glm::abs(n), extents)) {
            return false;
        }
    }
    return true;
}

bool Frustum::IntersectsSwept(glm::vec3 center, glm::vec3 extents, glm::vec3 direction) const {
    for (const glm::vec4& p : _planes) {
        const glm::vec3 n(p);
        // Outside this plane and moving away from it (or along it): the sweep never crosses.
        if (glm::dot(n, direction) <= 0.0f && glm::dot(n, center) + p.w < -glm::dot(glm::abs(n), extents)) {
            return false;
        }
    }
    return true;
}

void Frustum::WorldBox(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax, float margin,
                       glm::vec3& center, glm::vec3& extents) {
    const glm::vec3 localCenter = (boundsMin + boundsMax) * 0.5f;
    const glm::vec3 localExtents = (boundsMax - boundsMin) * 0.5f + glm::vec3(margin);
    center = glm::vec3(model * glm::vec4(localCenter, 1.0f));
    extents = glm::abs(glm::vec3(model[0])) * localExtents.x +
              glm::abs(glm::vec3(model[1])) * localExtents.y + glm::abs(glm::vec3(model[2])) * localExtents.z;
}

} // namespace engine
