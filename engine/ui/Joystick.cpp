/*
 * Turns one pointer's screen position into a stick direction and a handle offset. A press claims
 * the pointer id; it and each matching drag recompute both in Follow, accumulating nothing, until
 * release or disabling zeroes them.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

const RectTransform* Joystick::BackgroundRect() const {
    if (const RectTransform* background = Background.Get()) {
        return background;
    }
    return GetComponent<RectTransform>();
}

void Joystick::Follow(glm::vec2 screen) {
    const RectTransform* background = BackgroundRect();
    const auto local = background ? background->ScreenToLocalPoint(screen) : std::nullopt;
    glm::vec2 direction(0.0f);
    // A failed conversion or a range of zero or less leaves the direction at zero.
    if (local && HandleRange > 0.0f) {
        direction = (*local - background->LocalRect().Center()) / HandleRange;
        if (Axes == JoystickAxes::Horizontal) {
            direction.y = 0.0f;
        } else if (Axes == JoystickAxes::Vertical) {
            direction.x = 0.0f;
        }
        // Measured after an axis is dropped, so travel along that axis counts toward neither the
        // dead zone nor the limit. With range 100, offset (150, 200) gives (1.5, 2), length 2.5,
        // then (0.6, 0.8).
        const float length = glm::length(direction);
        if (!std::isfinite(length) || length < DeadZone) {
            direction = glm::vec2(0.0f);
        } else if (length > 1.0f) {
            direction /= length;
        }
    }
    _direction = direction;
    if (RectTransform* handle = Handle.Get()) {
        handle->AnchoredPosition = _direction * HandleRange;
    }
}

void Joystick::Release() {
    _direction = glm::vec2(0.0f);
    if (RectTransform* handle = Handle.Get()) {
        handle->AnchoredPosition = glm::vec2(0.0f);
    }
}

void Joystick::OnPointerPress(const PointerEventData& data) {
    if (IsHeld()) {
        return;
    }
    _pointerId = data.pointerId;
    Follow(data.position);
}

void Joystick::OnPointerDrag(const PointerEventData& data) {
    if (IsHeld() && data.pointerId == _pointerId) {
        Follow(data.position);
    }
}

void Joystick::OnPointerRelease(const PointerEventData& data) {
    if (IsHeld() && data.pointerId == _pointerId) {
        _pointerId = NO_POINTER;
        Release();
    }
}

void Joystick::OnDisable() {
    // If the id stayed set, IsHeld would remain true and the next press would be ignored.
    ResetPointerEvents();
    Release();
}

} // namespace engine
