/*
 * Turns player input into the velocity of a physics body, split over two loops. Update decides
 * through _isMoving whether the player steers and keeps the position in bounds; FixedUpdate reads
 * that flag and hands the joystick's direction to the body. The level-state handler frees the body
 * on Started and freezes it on any other state. Awake has to come before it, since it fetches the
 * body that the handler switches.
 */
#include "game/controllers/TargetController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "game/controllers/ArmController.h"
#include "game/core/LevelControllerBase.h"
#include "game/ui/LevelStartTutorialUI.h"

namespace Pelloria::Controllers {

using Corvane::Core::LevelControllerBase;
using Corvane::Core::LevelStateCollectionBase;

namespace {

// Without a level this is false, so Update does nothing in a scene that has no level controller.
bool IsStarted() {
    const LevelControllerBase* level = LevelControllerBase::Instance.Get();
    return level && level->CurrentState() == LevelStateCollectionBase::Started;
}

// Below the lower end takes the lower end, otherwise above the upper end takes the upper end
// (so a lower end above the upper end wins, unlike std::clamp).
float ClampTo(float value, float low, float high) {
    // With low 8 and high 3, a value of 5 gives 8 while 9 gives 3.
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

bool IsSelfOrDescendant(const engine::GameObject& object, const engine::GameObject& ancestor) {
    // Starts at the object itself and climbs the parents, so a hit on a child of the joystick
    // counts as the joystick.
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (&t->GetGameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void TargetController::SetJoystick(engine::Joystick* joystick) {
    _joystick = joystick;
}

void TargetController::Awake() {
    Instance = this;
    _rigidbody = GetGameObject().GetComponent<engine::Rigidbody>();
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(true);
    }
}

void TargetController::Start() {
    if (LevelControllerBase* level = LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { OnLevelStateChange(state); });
    }
    if (!_joystick) {
        _joystick = engine::World::Current()->FindObjectOfType<engine::Joystick>(true);
    }
    _isMoving = false;
}

void TargetController::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Started) {
        // Steering begins here without a press; the first Update with nothing held clears it
        // again.
        _isMoving = true;
        _canMove = true;
        if (_rigidbody) {
            _rigidbody->SetIsKinematic(false);
        }
        return;
    }
    _canMove = false;
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(true);
        _rigidbody->SetVelocity(glm::vec3(0.0f));
    }
    _velocity = glm::vec3(0.0f);
}

void TargetController::Update() {
    if (!_canMove || !IsStarted()) {
        return;
    }
    CheckInput();
    Clamp();
}

// A press steers only from the frame it begins in, and only if it begins off the UI or on the
// joystick; steering then lasts until every key, button and finger is up.
void TargetController::CheckInput() {
    const bool touchBegan =
        engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    if (engine::Input::GetMouseButtonDown(0) || touchBegan) {
        // A press counts as new only after a full release, so a second click during a hold does
        // not repeat the UI test.
        if (!_mouseButtonDown) {
            _mouseButtonDownStarted = true;
        }
        _mouseButtonDown = true;
    }
    if (_mouseButtonDownStarted && !_isMoving) {
        const glm::vec2 pos = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position
                                                              : engine::Input::MousePosition();
        const engine::GameObject* allowed = _joystick ? &_joystick->GetGameObject() : nullptr;
        if (!IsTouchingUIElement(pos, allowed)) {
            _isMoving = true;
            // The player steers on their own: the level-start hint is no longer offered.
            if (LevelStartTutorialUI* hint = LevelStartTutorialUI::Instance.Get()) {
                hint->CanShowTutorial = false;
            }
        }
    }
    // A full release stops the body at once. FixedUpdate does nothing while _isMoving is false, so
    // without this write the body would keep its last steering velocity.
    if (!engine::Input::AnythingHeld()) {
        _mouseButtonDownStarted = false;
        _isMoving = false;
        _mouseButtonDown = false;
        _velocity = glm::vec3(0.0f);
        if (_rigidbody) {
            _rigidbody->SetVelocity(_velocity);
        }
    }
    // The start mark lasts for one frame: a touch that begins on a button and then slides off it
    // does not become steering.
    _mouseButtonDownStarted = false;
}

void TargetController::Clamp() {
    engine::Transform& transform = GetTransform();
    glm::vec3 pos = transform.Position();
    pos.x = ClampTo(pos.x, m_BladeXClamp.x, m_BladeXClamp.y);
    if (const ArmController* arm = ArmController::Instance.Get()) {
        pos.z = ClampTo(pos.z, m_BladeZClamp.x, arm->ArmMaxZPos());
    } else if (pos.z < m_BladeZClamp.x) {
        pos.z = m_BladeZClamp.x; // no arm, no upper bound
    }
    if (pos != transform.Position()) {
        transform.SetPosition(pos);
    }
}

void TargetController::FixedUpdate() {
    if (!_isMoving) {
        return;
    }
    const glm::vec2 d = _joystick ? _joystick->Direction() : glm::vec2(0.0f);
    // Joystick x and y become world x and z. A direction of (0.6, 0.8) at Speed 5 gives (3, 0, 4);
    // without a joystick the velocity is zero.
    _direction = {d.x, 0.0f, d.y};
    _velocity = _direction * Speed;
    if (_rigidbody) {
        _rigidbody->SetVelocity(_velocity);
    }
}

bool TargetController::IsTouchingUIElement(glm::vec2 pos, const engine::GameObject* allowedObject) {
    // Mouse presses skip the UI test altogether, since it needs a touch.
    if (engine::Input::TouchCount() == 0) {
        return false;
    }
    static thread_local std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(pos, hits);
    for (const engine::RaycastResult& hit : hits) {
        if (!hit.gameObject) {
            continue;
        }
        // With no allowed object, any hit that has an object blocks the press.
        if (!allowedObject || !IsSelfOrDescendant(*hit.gameObject, *allowedObject)) {
            return true;
        }
    }
    return false;
}

} // namespace Pelloria::Controllers
