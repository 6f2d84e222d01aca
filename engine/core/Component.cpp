/*
 * Keeps a component's own enabled flag and passes everything with wider effects to the current
 * World, which sends the notifications, runs routines and destroys components. Routines are
 * started under the component's Id, which is how StopAllRoutines finds them again.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    // Stored before the early return below, so a change made before Awake or on an inactive object
    // is remembered.
    _enabled = enabled;
    if (!_awake || _beingDestroyed || !_gameObject->ActiveInHierarchy()) {
        return; // the creation step, when it comes, switches it on
    }
    World* world = World::Current();
    // Checking _enabledNotified keeps the two notifications paired: switching off a component that
    // was never notified as enabled sends nothing.
    if (enabled && !_enabledNotified) {
        world->NotifyEnable(*this);
    } else if (!enabled && _enabledNotified) {
        world->NotifyDisable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject->ActiveInHierarchy() || _beingDestroyed) {
        Log::Error(fmt::format("a routine could not be started because '{}' is inactive", Name()));
        return {};
    }
    return World::Current()->Routines().Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle handle) {
    World::Current()->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    World::Current()->Routines().StopAll(Id());
}

void Component::DestroyNow() {
    World::Current()->DestroyComponent(*this);
}

} // namespace engine
