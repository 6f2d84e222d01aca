#pragma once
// BillboardFacing: turns its object to the main camera's world rotation after every frame's
// updates, so that flat sprites and labels always face the screen. It remembers the main camera
// found at start and looks again only when that one is gone.
#include "engine/core/GameObject.h"
#include "engine/render/Fwd.h"

namespace Corvane::Utilities {

class BillboardFacing : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::ObjectRef<engine::Camera> _mainCam;
};

} // namespace Corvane::Utilities
