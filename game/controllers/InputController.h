#pragma once
// InputController: the touch starter. A touch in the upper three quarters of the screen (viewport
// y above 0.25 on the main camera) starts play, in whatever state the level is: the level
// controller ignores a change to the state it already has.
//
// Owns: nothing.
// Listens to: the input's touches.
// Raises: the level controller's Started.
#include "engine/core/GameObject.h"
#include "engine/render/Fwd.h"

namespace Pelloria::Controllers {

class InputController : public engine::Component {
public:
    static constexpr float START_ABOVE_VIEWPORT_Y = 0.25f; // a touch must be above this to start play

    void Start() override;  // takes the scene's main camera
    void Update() override; // the first touch, if any, may start play

private:
    engine::ObjectRef<engine::Camera> _mainCam;
};

} // namespace Pelloria::Controllers
