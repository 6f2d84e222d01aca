#pragma once
// Input: what game code reads of this frame's touches, keys and mouse, from the current
// InputSystem. With no InputSystem, nothing is ever held.
//
//     if (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) { ... }
//     if (!Input::AnythingHeld()) { ... }   // no key, mouse button or touch
//
// Positions are screen pixels, origin bottom left, y up; the screen's size and density are
// engine::Screen's.
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <glm/glm.hpp>

#include <span>

namespace engine {

class Input {
public:
    static int TouchCount();
    // The touch at `index` (0 ≤ index < TouchCount()), in the order the fingers went down.
    static Touch GetTouch(int index);
    static std::span<const Touch> Touches();

    static bool GetKey(KeyCode key);     // held
    static bool GetKeyDown(KeyCode key); // went down in this frame
    static bool GetKeyUp(KeyCode key);   // went up in this frame

    static bool GetMouseButton(int button);     // held (MouseButton::Left, ...)
    static bool GetMouseButtonDown(int button); // went down in this frame
    static bool GetMouseButtonUp(int button);   // went up in this frame
    static glm::vec2 MousePosition();

    static bool AnyKey();       // any key or mouse button held
    static bool AnyKeyDown();   // any key or mouse button went down in this frame
    static bool AnythingHeld(); // any key, mouse button or touch held
};

} // namespace engine
