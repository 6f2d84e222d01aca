#pragma once
// WaterPipeController: the sprinkler head. While in use its spray colliders (layer HUSH_PIPE)
// water the trees they touch, its water effects run, and it pulses the phone lightly (throttled).
// The tool size grows the head, the spray colliders and the inner jet from size 0 to 100.
//
// The trees read their water reach from the Instance's ColliderOffset when the pipe is taken.
//
// Owns: the head's, the spray colliders' and the inner jet's size.
// Listens to: what TipControllerBase listens to.
// Raises: what TipControllerBase raises; starts, stops and sizes its WaterFlowEffectsController and
//   pulses the phone through VibrationController.
#include "engine/core/Fwd.h"
#include "engine/physics/Fwd.h"
#include "game/controllers/Fwd.h"
#include "game/controllers/tip/TipControllerBase.h"

#include <glm/glm.hpp>

namespace Pelloria::Controllers::Tip {

class WaterPipeController : public TipControllerBase {
public:
    static inline engine::ObjectRef<WaterPipeController> Instance;

    static constexpr float SP_COLLIDER_MIN_RADIUS = 0.75f;
    static constexpr float SP_COLLIDER_MAX_RADIUS = 1.5f;

    engine::ObjectRef<WaterFlowEffectsController> m_WaterFlowEffectsController;
    engine::ObjectRef<engine::Transform> m_HushPipe;
    float m_HushPipeSize = 0.8f;                    // current head scale (designed for 0.6..2.2)
    glm::vec2 m_SprinklerHeadSizeLimit{0.8f, 2.4f}; // head scale at the smallest (x) and largest (y) size
    engine::ObjectRef<engine::SphereCollider> m_SphereCollider;
    engine::ObjectRef<engine::BoxCollider> m_BoxCollider;
    glm::vec2 m_BoxColliderPos{0.0f, 0.0f}; // box centre's y at the smallest (x) and largest (y) size
    glm::vec3 m_BoxColliderWidthMin{1.0f};
    glm::vec3 m_BoxColliderWidthMax{1.0f};

    WaterPipeController() { m_ArmType = ArmType::WaterPipe; }

    // The spray's reach: the distance from the pipe's world position to
    // (m_BoxColliderPos.x, m_BoxColliderPos.y, 0), plus half the box's height.
    float ColliderOffset() const;

    void Update() override; // the base step, then a light pulse while in use
    void HaveJustStarted() override;
    void HaveJustStopped() override;
    void OnEnergyTankEmpty() override;
    void IncreaseSize(float size) override;

    void Awake() override; // registers as Instance

private:
    void IncreaseHosePipeSie();
    void SetUpSpColliderSize(float percentage);
};

} // namespace Pelloria::Controllers::Tip
