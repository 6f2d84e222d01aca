/*
 * Finds the main camera and converts points between world, viewport and screen space. Enabling and
 * disabling keep a camera's registry entry current, and Main reads those entries before it
 * searches the world. A world point passes through view and clip space, is divided by w, and is
 * then scaled to the screen.
 */
#include "engine/render/Camera.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

Camera::~Camera() {
    // Does nothing if OnDisable already removed the entry; otherwise the registry would keep
    // pointers into a destroyed camera.
    EnabledRegistry<Camera>::Remove(_registrySlot);
}

void Camera::OnEnable() {
    EnabledRegistry<Camera>::Add(*this, _registrySlot);
}

void Camera::OnDisable() {
    EnabledRegistry<Camera>::Remove(_registrySlot);
}

// The enabled cameras' list first; a camera that is enabled but whose OnEnable has not run yet
// (asked for from an earlier component's Awake in the same build) is found by the search.
Camera* Camera::Main() {
    World* world = World::Current();
    if (!world) {
        return nullptr;
    }
    for (const auto& entry : EnabledRegistry<Camera>::Entries()) {
        const Camera& camera = *entry.item;
        const GameObject& object = camera.GetGameObject();
        // The registry spans worlds and still lists objects awaiting destruction, so both are
        // filtered here.
        if (entry.world == world && camera.Enabled() && !camera.IsBeingDestroyed() &&
            object.ActiveInHierarchy() && !object.IsBeingDestroyed() && object.CompareTag("MainCamera")) {
            return entry.item;
        }
    }
    for (Camera* camera : world->FindObjectsOfType<Camera>()) {
        if (camera->Enabled() && camera->GetGameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// The world is left-handed (+z forward); the view space follows it, looking down +z.
glm::mat4 Camera::ViewMatrix() const {
    return GetTransform().WorldToLocalMatrix();
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(), NearClip, FarClip);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    const glm::vec4 clip = ProjectionMatrix() * glm::vec4(view, 1.0f);
    // Here w equals the view depth, so zero means a point in the camera's own plane, where the
    // divide has no result. Behind the camera w is negative and mirrors x and y, so callers must
    // check z.
    if (clip.w == 0.0f) {
        return {0.5f, 0.5f, view.z};
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    // With a 60 degree field of view and z 10, halfHeight is about 5.77: viewport y 1 lands that
    // far above the axis, 0.5 on it.
    const float halfHeight = viewport.z * std::tan(glm::radians(FieldOfView) * 0.5f);
    const float halfWidth = halfHeight * Aspect();
    const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight,
                          viewport.z};
    // Dividing by the lossy scale cancels the scale that TransformPoint applies.
    return GetTransform().TransformPoint(local / GetTransform().LossyScale());
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    return {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()),
            screen.z};
}

} // namespace engine
