#pragma once
// ArrowAnimation: an arrow on the HUD that slides from one marker to another to point the
// player at something. Move puts m_Arrow on m_PointA's anchored position and slides it to
// m_PointB's over m_AnimationDuration (game time); subclasses decide what happens on arrival.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"

class ArrowAnimation : public engine::Component {
public:
    engine::ObjectRef<engine::RectTransform> m_Arrow;  // what moves
    engine::ObjectRef<engine::RectTransform> m_PointA; // start marker
    engine::ObjectRef<engine::RectTransform> m_PointB; // end marker
    float m_AnimationDuration = 1.0f;                  // seconds, scaled

    // Restarts the slide from A (a running one is stopped first).
    void Move();
    bool IsMoving() const { return _arrowTween.IsActive(); }

protected:
    // The arrow has reached B.
    virtual void OnMoveAnimComplete() = 0;
    void StopMove() { _arrowTween.Kill(); }

private:
    engine::Tween _arrowTween;
};
