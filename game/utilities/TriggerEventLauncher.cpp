/*
 * Relays trigger contacts to subscribers and, when asked, works out exits by comparing the
 * colliders that stayed in one physics step with those of the step before. The order within a step
 * carries the data: FixedUpdate empties the current list, the stay callbacks refill it, and the
 * CheckForExits routine then compares it with the previous list and overwrites that one. The flag
 * has to be set before the component is enabled, because only OnEnable starts the routine.
 */
#include "game/utilities/TriggerEventLauncher.h"

#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"

#include <algorithm>

namespace Corvane::Utilities {
namespace {
using ColliderList = std::vector<engine::ObjectRef<engine::Collider>>;

// By identity: two colliders destroyed since are still two different colliders.
bool Contains(const ColliderList& list, engine::ObjectId id) {
    return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Id() == id; });
}
} // namespace

TriggerEventLauncher::TriggerEventLauncher() {
    _inTouch.reserve(8);
    _inTouchPrevious.reserve(8);
}

void TriggerEventLauncher::OnEnable() {
    if (m_UseAdvanceCheckForExit) {
        _exitCheck = StartRoutine(CheckForExits());
    }
}

void TriggerEventLauncher::OnDisable() {
    // The handle is empty when the check was off at enabling, so there is nothing to stop;
    // clearing it below makes a repeated disable do nothing.
    if (_exitCheck) {
        StopRoutine(_exitCheck);
        _exitCheck = {};
    }
}

void TriggerEventLauncher::FixedUpdate() {
    _inTouch.clear();
}

void TriggerEventLauncher::OnTriggerEnter(engine::Collider& other) {
    TriggerEnterEvent.Raise(&GetGameObject(), &other);
}

void TriggerEventLauncher::OnTriggerStay(engine::Collider& other) {
    const engine::ObjectId id = other.Id();
    TriggerStayEvent.Raise(&GetGameObject(), &other);
    if (m_UseAdvanceCheckForExit && !Contains(_inTouch, id)) {
        _inTouch.emplace_back(&other);
    }
}

void TriggerEventLauncher::OnTriggerExit(engine::Collider& other) {
    if (!m_UseAdvanceCheckForExit) {
        TriggerExitEvent.Raise(&GetGameObject(), &other);
    }
}

engine::Routine TriggerEventLauncher::CheckForExits() {
    engine::Wait::FixedUpdate waitForPhysicsStep; // reused for every step
    for (;;) {
        co_await waitForPhysicsStep;
        // With A and B before and only B now, 1 < 2 holds and A gets its exit; with A before and
        // only C now, 1 < 1 fails and this step raises none.
        if (_inTouch.size() < _inTouchPrevious.size()) {
            // By index: a subscriber may touch the lists' owner, never the lists' storage.
            for (std::size_t i = 0; i < _inTouchPrevious.size(); ++i) {
                const engine::ObjectRef<engine::Collider> gone = _inTouchPrevious[i];
                if (!Contains(_inTouch, gone.Id())) {
                    TriggerExitEvent.Raise(&GetGameObject(), gone.Get());
                }
            }
        }
        _inTouchPrevious = _inTouch; // keeps its capacity
    }
}

} // namespace Corvane::Utilities
