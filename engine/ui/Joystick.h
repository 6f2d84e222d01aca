#pragma once
// Joystick: the fixed on-screen stick. It stays where the layout puts it; a finger pressed on
// it and dragged moves the handle and sets the direction.
//
// Direction: the finger's offset from the centre of the background's rectangle, divided by
// HandleRange (canvas units, the reference resolution's pixels), limited to length 1 (so each
// axis lies in -1..1), zero inside the DeadZone (a fraction of the range), and with one axis
// zeroed when Axes says so. The handle's AnchoredPosition is the direction times HandleRange.
// The joystick follows the one pointer that pressed it; other fingers are ignored until that
// one lifts. On release the direction is zero and the handle returns to the centre.
//
// ResetPointerEvents forgets the followed pointer (its further drags are ignored, as if it had
// been lifted); Release is the release handling without an event. Together they put the
// joystick at rest whatever fingers are down.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine {

enum class JoystickAxes { Both, Horizontal, Vertical };

class Joystick : public Component,
                 public IPointerPressHandler,
                 public IPointerDragHandler,
                 public IPointerReleaseHandler {
public:
    ObjectRef<RectTransform> Background; // empty: this object's rectangle
    ObjectRef<RectTransform> Handle;     // optional
    float HandleRange = 100.0f;          // canvas units of full deflection
    float DeadZone = 0.0f;               // 0..1 of the range
    JoystickAxes Axes = JoystickAxes::Both;

    glm::vec2 Direction() const { return _direction; }
    float Horizontal() const { return _direction.x; }
    float Vertical() const { return _direction.y; }
    bool IsHeld() const { return _pointerId != NO_POINTER; }

    void ResetPointerEvents() { _pointerId = NO_POINTER; }
    void Release();

    void OnPointerPress(const PointerEventData& data) override;
    void OnPointerDrag(const PointerEventData& data) override;
    void OnPointerRelease(const PointerEventData& data) override;
    void OnDisable() override;

private:
    static constexpr int NO_POINTER = -2147483647 - 1;
    void Follow(glm::vec2 screen);
    const RectTransform* BackgroundRect() const;

    glm::vec2 _direction{0.0f};
    int _pointerId = NO_POINTER;
};

} // namespace engine
