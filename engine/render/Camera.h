#pragma once
// Camera: a perspective view of the world. The main camera is the first enabled camera on an
// active object tagged "MainCamera". Viewport coordinates run from (0, 0) at the bottom left to
// (1, 1) at the top right; screen coordinates are pixels of engine::Screen with the same origin.
// Enabled cameras are listed in EnabledRegistry<Camera>, so Main() reads a short list.
#include "engine/core/GameObject.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Frustum.h"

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
    Frustum ViewFrustum() const { return Frustum(ProjectionMatrix() * ViewMatrix()); }
    // x, y in the viewport; z is the distance in front of the camera.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::size_t _registrySlot = EnabledRegistry<Camera>::NOT_LISTED;
};

} // namespace engine
