#pragma once
// Frustum: the six planes of a camera's view volume, for deciding what cannot be seen before
// anything is sent to draw. Built from a view-projection matrix whose clip space runs -w..w in
// x, y and z (the engine's projections).
//
//     const Frustum frustum = camera.ViewFrustum();
//     if (frustum.Intersects(center, extents)) { ... draw ... }
//
// The tests are conservative: a box reported outside is outside; one reported inside may still
// miss the view near the frustum's corners.
#include <glm/glm.hpp>

#include <array>

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);

    // An axis-aligned box in the world, by its centre and half extents.
    bool Intersects(glm::vec3 center, glm::vec3 extents) const;
    // The same box and everything behind it along `direction` (the shadow a directional light
    // travelling along it casts): false only when none of that can reach the view.
    bool IntersectsSwept(glm::vec3 center, glm::vec3 extents, glm::vec3 direction) const;

    // The world box of a local box [boundsMin, boundsMax] placed by `model`, as centre and half
    // extents; `margin` widens the local box on every side first.
    static void WorldBox(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax, float margin,
                         glm::vec3& center, glm::vec3& extents);

private:
    std::array<glm::vec4, 6> _planes{}; // xyz normal pointing inside, w offset (not normalised)
};

} // namespace engine
