#pragma once
// SawBladeController: the spinning saw blade. While in use the blade turns about its own axis;
// its sphere collider (layer Fins) cuts the trees it touches. The tool size scales the blade
// from 1 at size 0 to m_MaxBladeSize at size 100 and above, with a short pulse.
//
// The trees read their saw reach from the Instance's GetFinsColliderRadius when the saw is taken.
//
// Owns: the blade's spin and scale.
// Listens to: what TipControllerBase listens to.
// Raises: what TipControllerBase raises; cuts through its collider's contacts with the trees.
#include "engine/core/Fwd.h"
#include "engine/physics/Fwd.h"
#include "game/controllers/tip/TipControllerBase.h"

#include <glm/glm.hpp>

namespace Pelloria::Controllers::Tip {

class SawBladeController : public TipControllerBase {
public:
    static inline engine::ObjectRef<SawBladeController> Instance;

    float m_MaxBladeSize = 1.5f;
    float m_BladeRadius = 1.0f; // current blade scale, 1..m_MaxBladeSize
    engine::ObjectRef<engine::Transform> m_Blade;
    glm::vec3 m_RotationAxis{0.0f, 0.0f, 1.0f}; // in the blade's own axes
    float m_RotateSpeed = 720.0f;               // degrees per second
    engine::ObjectRef<engine::SphereCollider> m_SphereCollider;

    SawBladeController() { m_ArmType = ArmType::SawBlade; }

    float MaxBladeSize() const { return m_MaxBladeSize; }
    // The cutting collider's radius; 0 without a collider.
    float GetFinsColliderRadius() const;

    void IsBeingRunning() override;
    void IncreaseSize(float size) override;

    void Awake() override; // registers as Instance
};

} // namespace Pelloria::Controllers::Tip
