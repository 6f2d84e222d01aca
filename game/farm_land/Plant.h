#pragma once
// Plant: a decorative plant that bends away from the plant effector and shivers while the tool
// works next to it. Its renderers share one set of overrides: "_EffectorPosition" (the
// effector's world position, 0) and "_EffectStrength" (1 at the effector, fading to 0 at the
// effector's range, plus the shiver within the blade radius). ResetSway removes the overrides.
// At start it may turn itself and its body about their vertical axes by random angles.
#include "engine/core/Fwd.h"
#include "engine/core/GameObject.h"
#include "engine/render/Fwd.h"
#include "engine/render/PropertySet.h"

#include <glm/glm.hpp>

#include <vector>

class Plant : public engine::Component {
public:
    std::vector<engine::ObjectRef<engine::Renderer>> m_Renderers;
    bool m_RandomRotation = false;
    float m_MaxRotationY = 180.0f; // degrees
    bool m_RandomBodyRotation = false;
    float m_BodyRotation = 15.0f; // degrees
    engine::ObjectRef<engine::Transform> m_Body;

    void Start() override;

    void Sway(glm::vec3 effectorPosition, float effectorRange, float bladeDisplacement,
              float bladeDisplacementDistance);
    void ResetSway();

    const engine::PropertySet& PropertyBlock() const { return _materialPropertyBlock; }

private:
    engine::PropertySet _materialPropertyBlock;
};
