#pragma once
// Helper's UI hit tests: whether a screen position lies over interface elements, as the current
// event system ray-casts it (hits ordered from the topmost element down). Positions are screen
// pixels, origin at the bottom left. Every test that takes a touch position answers "nothing"
// while no finger is on the screen.
#include "engine/core/Fwd.h"
#include "engine/ui/Fwd.h"
#include <glm/glm.hpp>

namespace Corvane::Utilities::Helper {

// With no allowedObject: whether anything of the UI is hit. Otherwise: whether some hit element
// is neither allowedObject nor one of its descendants (a touch on the joystick's knob is not
// "touching the UI" when the joystick is allowed).
bool IsTouchingUIElement(glm::vec2 pos, const engine::GameObject* allowedObject = nullptr);

// Whether some hit element is obj or one of its descendants.
bool IsTouchingUIElement(const engine::GameObject* obj, glm::vec2 pos);

// The first hit element, from the top, that carries a button; nullptr if none does.
engine::Button* TopUIButtonUnderPointer(glm::vec2 pos);

// The element's screen rectangle taking its pivot as the bottom-right corner: size = its size x
// its world scale, x = its world position's x - width, y = its world position's y.
engine::Rect RectTransformToScreenSpace(const engine::RectTransform& rect);

// A screen position in the canvas's units: both coordinates divided by its local x scale.
glm::vec2 GetScaledUIPosFromScreenPos(const engine::Canvas& canvas, glm::vec2 screenPos);

} // namespace Corvane::Utilities::Helper
