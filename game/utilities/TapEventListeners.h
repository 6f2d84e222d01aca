#pragma once
// TapEventListeners: reports a tap (a touch lifted within m_Timeout unscaled seconds of its
// start, having moved less than m_DistanceLimit inches, started inside m_TouchRegionRect when
// one is set) with the position where the finger was lifted. Cancelled touches never tap.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/input/Touch.h"
#include "engine/render/Fwd.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Rect.h"
#include <glm/glm.hpp>

namespace Corvane::Utilities {

// The tap notification: where the finger was lifted.
class TapEvent : public engine::Event<glm::vec2> {};

class TapEventListeners : public engine::Component {
public:
    float m_Timeout = 0.0f;       // seconds
    float m_DistanceLimit = 0.0f; // inches
    engine::ObjectRef<engine::RectTransform> m_TouchRegionRect;

    Corvane::Utilities::TapEvent TapEvent;

    // The camera of the nearest canvas above the component, used to place the region on screen.
    engine::ObjectRef<engine::Camera> cam;

    void Start() override;
    void Update() override;

    // Recomputes the region on screen; call again after the layout changed.
    void UpdateTouchPos();

private:
    glm::vec2 _touchStartedAtPos{0.0f};
    float _touchStartedAtTime = 0.0f;
    engine::Rect _touchRectScreenSpace;
    engine::Touch _touch;
};

} // namespace Corvane::Utilities
