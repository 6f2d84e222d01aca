/*
 * Feeds SwipeEvent from two sources each frame: key presses, which raise it directly and skip the
 * timeout, distance and region tests, then the last touch in the input's list. Began records a
 * position and a time, and the later phases measure against them through SendSwipeEvent. Start has
 * to run before Update, since it measures the rectangle the region test uses.
 */
#include "game/utilities/SwipeEventListeners.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/utilities/HelperUI.h"

#include <cmath>

namespace Corvane::Utilities {

using engine::Input;
using engine::KeyCode;

namespace {

bool AnyKeyDown(KeyCode a, KeyCode b) {
    return Input::GetKeyDown(a) || Input::GetKeyDown(b);
}

} // namespace

void SwipeEventListeners::Start() {
    if (m_TouchRegionRect) {
        _touchRectScreenSpace = Helper::RectTransformToScreenSpace(*m_TouchRegionRect);
    }
}

void SwipeEventListeners::Update() {
    // Keyboard emulation: at most one swipe a frame, in this order of precedence.
    if (AnyKeyDown(KeyCode::W, KeyCode::UpArrow)) {
        SwipeEvent.Raise(_touchStartedAtPos, Direction::Up);
    } else if (AnyKeyDown(KeyCode::S, KeyCode::DownArrow)) {
        SwipeEvent.Raise(_touchStartedAtPos, Direction::Down);
    } else if (AnyKeyDown(KeyCode::D, KeyCode::RightArrow)) {
        SwipeEvent.Raise(_touchStartedAtPos, Direction::Right);
    } else if (AnyKeyDown(KeyCode::A, KeyCode::LeftArrow)) {
        SwipeEvent.Raise(_touchStartedAtPos, Direction::Left);
    }

    const int touchCount = Input::TouchCount();
    if (touchCount == 0) {
        _firstTouch = false;
        return;
    }

    _touch = Input::GetTouch(touchCount - 1);
    const glm::vec2 position = _touch.position;
    switch (_touch.phase) {
    case engine::TouchPhase::Began:
        _touchStartedAtPos = position;
        _touchStartedAtTime = static_cast<float>(engine::Time::UnscaledTime());
        // A second finger landing while the first is down restarts the measurement above but
        // raises no new start event; the flag clears only in a frame without touches.
        if (!_firstTouch) {
            _firstTouch = true;
            TouchStartedEvent.Raise(_touchStartedAtPos);
        }
        break;
    case engine::TouchPhase::Moved:
        // A swipe sent mid-drag restarts the measurement where it fired, keeping the start time.
        if (!m_FingerUpRequired && SendSwipeEvent(position)) {
            _touchStartedAtPos = position;
        }
        TouchMovedEvent.Raise(position);
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        SendSwipeEvent(position);
        // The ending touch is still counted in its last frame, so a count of 1 means no other
        // finger remains.
        if (touchCount == 1) {
            TouchEndedEvent.Raise(position);
        }
        break;
    case engine::TouchPhase::Stationary:
        break;
    }
}

bool SwipeEventListeners::SendSwipeEvent(glm::vec2 position) {
    if (m_UseTimeout &&
        !(static_cast<float>(engine::Time::UnscaledTime()) < _touchStartedAtTime + m_Timeout)) {
        return false;
    }
    const glm::vec2 delta = position - _touchStartedAtPos;
    // Pixels over dpi gives inches: 160 pixels at 320 dpi is 0.5, which a minimum of 0.5 still
    // rejects because the comparison is strict.
    if (!(glm::length(delta) / engine::Screen::Dpi() > m_DistanceMin)) {
        return false;
    }
    // Tests where the measurement started, not where the finger is now; after a swipe sent
    // mid-drag that is the point where it fired.
    if (m_TouchRegionRect && !_touchRectScreenSpace.Contains(_touchStartedAtPos)) {
        return false;
    }
    Direction direction;
    // A delta of (30, -40) fails this test as 30 is not above 40, and its negative y makes it
    // Down.
    if (std::abs(delta.x) > std::abs(delta.y)) {
        direction = delta.x > 0.0f ? Direction::Right : Direction::Left;
    } else {
        direction = delta.y > 0.0f ? Direction::Up : Direction::Down;
    }
    SwipeEvent.Raise(_touchStartedAtPos, direction);
    return true;
}

} // namespace Corvane::Utilities
