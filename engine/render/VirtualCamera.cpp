/*
 * Enabled cameras enter a shared list in switch-on order; Live picks one from it and Pose works
 * out its view from the targets.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<VirtualCamera*>& Registry() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
} // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() {
    return Registry();
}

void VirtualCamera::OnEnable() {
    // Switching a camera off and on again moves it to the end, which is what decides ties in Live.
    Registry().push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& cameras = Registry();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : Registry()) {
        // With priorities 10, 10 and 5 in list order, the second camera is chosen.
        if (!best || camera->Priority >= best->Priority) { // later wins a tie
            best = camera;
        }
    }
    return best;
}

CameraPose VirtualCamera::Pose() const {
    const Transform& own = GetTransform();
    CameraPose pose;
    pose.FieldOfView = FieldOfView;
    const Transform* follow = Follow.Get();
    pose.Position = follow ? follow->Position() + FollowOffset : own.Position();
    pose.Rotation = own.Rotation();
    if (const Transform* target = LookAt.Get()) {
        // Aims from the position settled above, so Follow must be applied first.
        const glm::vec3 forward = target->Position() + LookAtOffset - pose.Position;
        // Within about 1e-6 units of the target there is no usable direction, so the camera's own
        // rotation stays.
        if (glm::dot(forward, forward) > 1e-12f) {
            pose.Rotation = math::LookRotation(forward);
        }
    }
    return pose;
}

} // namespace engine
