#pragma once
// Camera: a perspective view of the world. The main camera is the first enabled camera on an
// active object tagged "MainCamera". Viewport coordinates run from (0, 0) at the bottom left to
// (1, 1) at the top right; screen coordinates are pixels of engine::Screen with the same origin.
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

namespace engine {

class Camera : public Component {
public:
    static Camera* Main();

    float FieldOfView = 60.0f; // degrees, vertical
    float NearClip = 0.3f;
    float FarClip = 1000.0f;

    float Aspect() const; // of the screen
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // x, y in the viewport; z is the distance in front of the camera.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
};

} // namespace engine
