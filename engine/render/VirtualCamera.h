#pragma once
// VirtualCamera: a candidate view for the main camera. The CameraBrain on the main camera shows
// the live one: the enabled virtual camera on an active object with the highest Priority, the
// most recently switched on among equals.
//
// A virtual camera's pose is its own transform, unless it has targets: with Follow it stands at
// the followed transform's world position plus FollowOffset (world axes); with LookAt it turns
// to face the target's world position plus LookAtOffset.
//
// VirtualCamera DOES NOT move its own transform or render; the brain reads Pose().
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

struct CameraPose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f; // degrees, vertical
};

class VirtualCamera : public Component {
public:
    int Priority = 10;
    ObjectRef<Transform> Follow;
    glm::vec3 FollowOffset{0.0f};
    ObjectRef<Transform> LookAt;
    glm::vec3 LookAtOffset{0.0f};
    float FieldOfView = 60.0f;

    CameraPose Pose() const;

    // The live virtual camera, or nullptr when none is enabled.
    static VirtualCamera* Live();
    // Every enabled virtual camera on an active object, in the order they were switched on.
    static const std::vector<VirtualCamera*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
