#pragma once
// Small maths shared by the engine and the game, in the world's conventions (see Transform.h):
// y up, +z forward, degrees for Euler angles applied z, x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 FORWARD{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 RIGHT{1.0f, 0.0f, 0.0f};

// The rotation of Euler angles in degrees.
glm::quat Euler(glm::vec3 degrees);
inline glm::quat Euler(float x, float y, float z) {
    return Euler({x, y, z});
}
// Euler angles in degrees, each in [0, 360), such that Euler(result) == q.
glm::vec3 EulerAngles(glm::quat q);
// The rotation turning +z onto `forward` with `up` as close to +y as it can be.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = UP);
// A turn of `degrees` about `axis`.
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// The angle in degrees between two rotations.
float Angle(glm::quat a, glm::quat b);

} // namespace engine::math
