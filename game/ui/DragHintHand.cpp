/*
 * Records the hand's resting position in Start, then offsets it each frame by a sine of wrapped,
 * unscaled time.
 */
#include "game/ui/DragHintHand.h"

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void DragHintHand::Start() {
    if (const engine::RectTransform* hand = m_Hand.Get()) {
        _home = hand->AnchoredPosition;
    }
}

void DragHintHand::LateUpdate() {
    engine::RectTransform* hand = m_Hand.Get();
    if (!hand || m_Period <= 0.0f) {
        return;
    }
    _time = std::fmod(_time + engine::Time::UnscaledDeltaTime(), m_Period);
    // A quarter of the way through, at 0.4 s of 1.6 s, the sine is 1 and the hand is a full
    // m_Swing from home.
    hand->AnchoredPosition = _home + m_Swing * std::sin(_time / m_Period * 6.2831853f);
}
