#pragma once
// TargetController: the steering target, a small physics body on the field that the on-screen
// joystick drives and the arm's chain solver pulls the tool tip after.
//
// While the level is Started the body is dynamic and every physics step gives it the joystick's
// direction times Speed; outside Started it is kinematic and still. IsMoving, the flag every tool
// and field reaction checks, is set when play starts and, during play, by a press that begins off
// the UI (or on the joystick); it is cleared in the first frame in which nothing at all is held.
// Each frame of play the target is kept inside m_BladeXClamp and between m_BladeZClamp.x and the
// arm's reach (ArmMaxZPos).
//
// CanMove gates the per-frame input check and clamp: the tank clears it when the vacuum runs dry;
// it is set again only when the level next enters Started.
//
// The joystick is the scene's fixed joystick control (the HUD's), found at start unless one was
// handed over with SetJoystick before.
//
// Owns: the steering target's body, IsMoving and CanMove.
// Listens to: the level state; the joystick and the input every frame.
// Raises: nothing; the trees, collectables, plants and tool tips read IsMoving through Instance.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/physics/Fwd.h"
#include "engine/ui/Joystick.h"
#include "game/core/LevelState.h"

#include <glm/glm.hpp>

#include <vector>

namespace Pelloria::Controllers {

class TargetController : public engine::Component {
public:
    // The scene's steering target, set in its creation step.
    static inline engine::ObjectRef<TargetController> Instance;

    float Speed = 5.0f;               // world units per second at full deflection
    glm::vec2 m_BladeXClamp{-10, 10}; // smallest (x) and largest (y) world x
    glm::vec2 m_BladeZClamp{-10, 10}; // x: smallest world z (the largest is the arm's reach); y unused

    // --- properties
    bool IsMoving() const { return _isMoving; }
    void SetIsMoving(bool value) { _isMoving = value; }
    bool CanMove() const { return _canMove; }
    void SetCanMove(bool value) { _canMove = value; }
    engine::Joystick* Joystick() const { return _joystick.Get(); }
    // Hands over the HUD's joystick (call before Start to skip the scene search).
    void SetJoystick(engine::Joystick* joystick);
    glm::vec3 Velocity() const { return _velocity; } // the last velocity given to the body

    // --- lifecycle
    void Awake() override;       // registers as Instance; the body turns kinematic
    void Start() override;       // subscribes to the level state, takes the joystick, clears IsMoving
    void Update() override;      // during play and while CanMove: input check, then clamp
    void FixedUpdate() override; // while IsMoving: the body's velocity from the joystick

    // --- handlers
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    void CheckInput();
    void Clamp();
    // True if the pointer at `pos` is over some UI element that is neither `allowedObject` nor
    // one of its descendants; false while no finger touches the screen.
    bool IsTouchingUIElement(glm::vec2 pos, const engine::GameObject* allowedObject);

    engine::ObjectRef<engine::Joystick> _joystick;
    engine::ObjectRef<engine::Rigidbody> _rigidbody;
    glm::vec3 _direction{0.0f};
    glm::vec3 _velocity{0.0f};
    bool _isMoving = false;
    bool _canMove = true;
    bool _mouseButtonDownStarted = false;
    bool _mouseButtonDown = false;
    engine::ScopedConnection _levelStateConnection;
};

} // namespace Pelloria::Controllers
