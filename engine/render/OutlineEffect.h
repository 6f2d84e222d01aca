#pragma once
// OutlineEffect: the outline pass of a camera, switched on and off by enabling the component.
// The main camera's effect is the game's global outline switch: outlines are drawn for marked
// renderers (Renderer::OutlineEnabled, set by Outline) only while it is on.
//
//     OutlineEffect::SetOnMainCamera(false); // the debug panel's outline toggle
//
// OutlineEffect DOES NOT draw; a back end reads the switch and the marks.
#include "engine/core/GameObject.h"

namespace engine {

class Renderer;

class OutlineEffect : public Component {
public:
    float Intensity = 1.0f;

    // Switches the main camera's effect, adding one to the camera when it has none. Returns
    // false, changing nothing, when there is no main camera.
    static bool SetOnMainCamera(bool on);
    // True while the main camera carries an enabled effect.
    static bool IsOnMainCamera();
    // What the back end draws: a visible marked renderer while the main camera's effect is on.
    static bool Draws(const Renderer& renderer);
};

} // namespace engine
