#pragma once
// TriggerEventLauncher: sits on an object with a trigger volume and relays the volume's trigger
// contacts as events, so that a component elsewhere (each tree listens to the stay event of the
// launcher on its volume) can react without living on the volume's object.
//
// Every event passes the launcher's own object and the other collider. Enter and stay are always
// relayed (stay once per physics step for each collider inside). Exit is the physics engine's
// own unless m_UseAdvanceCheckForExit is set; then the engine's exit is ignored and an exit is
// derived from the stays of consecutive steps instead:
//   - before each step (FixedUpdate) _inTouch is emptied;
//   - each stay adds its collider to _inTouch once;
//   - after the step's trigger callbacks, when _inTouch holds fewer colliders than
//     _inTouchPrevious, every collider of _inTouchPrevious missing from _inTouch gets an exit,
//     in _inTouchPrevious's order; then _inTouchPrevious becomes a copy of _inTouch.
// So a collider that leaves in the same step in which another arrives is reported only in a
// later step with fewer contacts than the one before. A derived exit can name a collider that
// has been destroyed since: the event then passes nullptr as the collider.
//
// The derived check runs in a routine started each time the component is enabled (with the
// check on) and stopped when it is disabled or destroyed; the lists keep their content across a
// disable. Its wait for the end of the step lives in the routine's frame, made once per start
// (engine waits must live in the suspended routine's frame), and the lists keep their capacity,
// so a step allocates nothing.
//
// Owns: nothing.
// Listens to: its object's trigger contacts.
// Raises: TriggerEnterEvent, TriggerStayEvent, TriggerExitEvent.
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/physics/Fwd.h"
#include "engine/routines/Routine.h"

#include <vector>

namespace Corvane::Utilities {

class TriggerEventLauncher : public engine::Component {
public:
    using TriggerEvent = engine::Event<engine::GameObject*, engine::Collider*>;

    TriggerEvent TriggerEnterEvent;
    TriggerEvent TriggerExitEvent;
    TriggerEvent TriggerStayEvent;

    bool m_UseAdvanceCheckForExit = false; // derive exits from the stays instead of the engine's

    TriggerEventLauncher();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine CheckForExits();

    std::vector<engine::ObjectRef<engine::Collider>> _inTouch;
    std::vector<engine::ObjectRef<engine::Collider>> _inTouchPrevious;
    engine::RoutineHandle _exitCheck;
};

} // namespace Corvane::Utilities
