/*
 * Copies the camera's rotation instead of aiming at its position, so billboards at different
 * places all stay parallel to the view plane.
 */
#include "game/utilities/BillboardFacing.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Corvane::Utilities {

void BillboardFacing::Start() {
    _mainCam = engine::Camera::Main();
}

void BillboardFacing::LateUpdate() {
    if (!_mainCam) {
        _mainCam = engine::Camera::Main();
    }
    // With no main camera the object keeps its last rotation, and the lookup repeats next frame.
    if (engine::Camera* camera = _mainCam.Get()) {
        GetTransform().SetRotation(camera->GetTransform().Rotation());
    }
}

} // namespace Corvane::Utilities
