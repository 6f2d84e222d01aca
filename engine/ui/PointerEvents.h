#pragma once
// Pointer events: what the input layer feeds the event system, and the handler interfaces that
// UI components implement to hear about presses, drags and clicks.
//
// The seam with the input layer: every change of a touch (or of the mouse, as one pointer) is
// one PointerInput, in screen pixels with the origin at the bottom left, fed to
// EventSystem::Feed in the order it happened. Touches keep their id from Began to Ended or
// Canceled. A mouse moving with no button held is fed as Hover so buttons can highlight.
// The event system feeds itself every frame from the input layer's touches (engine/input,
// PointerFromTouch below); code and tests may feed more.
//
// A component hears an event by implementing the interface; the event system finds, from the
// topmost element under the pointer upwards, the first object with an active, enabled
// component implementing it, and calls every such component on that object.
#include "engine/core/Fwd.h"
#include "engine/input/Touch.h"

#include <glm/glm.hpp>

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled, Hover };

struct PointerInput {
    int id = 0;
    PointerPhase phase = PointerPhase::Began;
    glm::vec2 position{0.0f}; // screen pixels, origin bottom-left
    bool touch = true;        // false for the mouse: it keeps hovering after a release
};

// One frame's state of a finger as the event system takes it.
inline PointerInput PointerFromTouch(const Touch& touch) {
    PointerInput input;
    input.id = touch.fingerId;
    input.position = touch.position;
    input.touch = true;
    switch (touch.phase) {
    case TouchPhase::Began:
        input.phase = PointerPhase::Began;
        break;
    case TouchPhase::Moved:
        input.phase = PointerPhase::Moved;
        break;
    case TouchPhase::Stationary:
        input.phase = PointerPhase::Stationary;
        break;
    case TouchPhase::Ended:
        input.phase = PointerPhase::Ended;
        break;
    case TouchPhase::Canceled:
        input.phase = PointerPhase::Canceled;
        break;
    }
    return input;
}

struct PointerEventData {
    int pointerId = 0;
    bool touch = true;
    glm::vec2 position{0.0f};      // screen pixels, now
    glm::vec2 delta{0.0f};         // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f}; // where the press began
    // The topmost element under the pointer now, and the object that took the press, if any.
    // Valid while the handler runs, unless a handler before it destroyed them.
    GameObject* hit = nullptr;
    GameObject* pressed = nullptr;
};

class IPointerPressHandler {
public:
    virtual ~IPointerPressHandler() = default;
    virtual void OnPointerPress(const PointerEventData& data) = 0;
};

// Sent to the object that took the press (not the one under the finger at release).
class IPointerReleaseHandler {
public:
    virtual ~IPointerReleaseHandler() = default;
    virtual void OnPointerRelease(const PointerEventData& data) = 0;
};

// A press and a release over the same click handler; a canceled touch never clicks.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Every move of a held pointer, sent to the drag handler found where the press began.
class IPointerDragHandler {
public:
    virtual ~IPointerDragHandler() = default;
    virtual void OnPointerDrag(const PointerEventData& data) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

} // namespace engine
