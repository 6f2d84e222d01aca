#pragma once
// TipFollower: an object that trails the arm's tool tip, its height and depth remapped from the
// tip's depth through one curve, and optionally its x from the tip's x (mirrored on the left).
// It closes on the wanted position at m_Speed per second of frame time.
//
// ToMin lowers the depth range while it is below m_ToZPos.x: the tool-swap button sets it to
// PipeChangeMinValue when the player takes a tool, and every announced tool eases it back to
// its configured value over 0.4 s.
//
// Owns: its own position and ToMin.
// Listens to: the arm's OnArmStateChanged; the tool-swap button sets ToMin.
// Raises: nothing.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/tween/Fwd.h"
#include "engine/tween/Tween.h"
#include "game/controllers/ArmType.h"

#include <glm/glm.hpp>

class TipFollower : public engine::Component {
public:
    enum class UpdateTime { OnFrame = 0, AfterFrame = 1 };

    // The scene's tip follower, set in its creation step.
    static inline engine::ObjectRef<TipFollower> Instance;

    static constexpr float TO_MIN_TWEEN_DURATION = 0.4f; // seconds, scaled time

    float PipeChangeMinValue = 0.0f; // depth minimum right after a tool change
    float m_Speed = 5.0f;            // per second; rate of closing on the wanted position
    UpdateTime m_UpdateTime = UpdateTime::OnFrame;
    glm::vec2 m_FromZPos{0, 10}; // range of the tip's world z that is remapped
    glm::vec2 m_ToZPos{0, 10};   // range of the object's world z
    glm::vec2 m_ToYPos{0, 0};    // range of the object's world y
    float ToMin = 0.0f;          // lower end of the depth range while below m_ToZPos.x
    engine::AnimationCurve m_RemapCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool m_CanMoveHorizontally = false;
    glm::vec2 m_HorizontalLimitTarget{0, 1}; // range of the tip's x (right half) that is remapped
    glm::vec2 m_HorizontalLimit{0, 1};       // range of the object's x (right half)

    // --- lifecycle
    void Awake() override; // registers as Instance
    void Start() override; // records ToMin, subscribes to the arm, takes the arm's tip
    void Update() override;
    void LateUpdate() override;

    // --- handlers
    // A tool was announced: ToMin eases back to its configured value.
    void ArmStateChange(Pelloria::Controllers::ArmType armType);

    // The remap through m_RemapCurve: value's place in from..fromMax (0 when the range is empty),
    // shaped by the curve and clamped to 0..1, then placed in toMin..toMax.
    float CalculateOffset(float value, float fromMin, float fromMax, float toMin, float toMax) const;

private:
    void Move();

    float _previousToMin = 0.0f;
    engine::ObjectRef<engine::Transform> _transform;
    engine::ObjectRef<engine::Transform> _objectToFollow;
    engine::ScopedConnection _armConnection;
    engine::Tween _toMinTween;
};
