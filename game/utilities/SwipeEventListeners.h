#pragma once
// SwipeEventListeners: turns finger movement into four-way swipes, and emulates them from the
// keyboard (W / up arrow, S / down arrow, D / right arrow, A / left arrow, one per frame in that
// order of precedence, reported at the last touch start).
//
// A swipe is a movement of more than m_DistanceMin inches (pixels / dpi) from where the
// measurement started, within m_Timeout unscaled seconds of the touch's start when
// m_UseTimeout, starting inside m_TouchRegionRect when one is set. The larger axis decides the
// direction; an exact diagonal counts as vertical. Unless m_FingerUpRequired, swipes also fire
// while the finger moves, and each one restarts the measurement where it fired (keeping the
// start time), so one long drag can give several swipes. A cancelled touch ends like a release.
//
// TouchStartedEvent fires once per touch sequence (at the first finger down), TouchEndedEvent
// when the last finger leaves, TouchMovedEvent on every move of the examined (latest) touch.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/input/Touch.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Rect.h"
#include <glm/glm.hpp>

namespace Corvane::Utilities {

class SwipeEventListeners : public engine::Component {
public:
    enum class Direction { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

    bool m_FingerUpRequired = false;
    bool m_UseTimeout = false;
    float m_Timeout = 0.0f;     // seconds
    float m_DistanceMin = 0.0f; // inches
    engine::ObjectRef<engine::RectTransform> m_TouchRegionRect;

    engine::Event<glm::vec2, Direction> SwipeEvent; // where the swipe started
    engine::Event<glm::vec2> TouchStartedEvent;
    engine::Event<glm::vec2> TouchMovedEvent;
    engine::Event<glm::vec2> TouchEndedEvent;

    glm::vec2 CurrentTouchPos() const { return _touch.position; }

    void Start() override;
    void Update() override;

private:
    bool SendSwipeEvent(glm::vec2 position);

    bool _firstTouch = false;
    glm::vec2 _touchStartedAtPos{0.0f};
    float _touchStartedAtTime = 0.0f;
    engine::Rect _touchRectScreenSpace;
    engine::Touch _touch;
};

} // namespace Corvane::Utilities
