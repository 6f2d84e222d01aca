#pragma once
// PlantGrowth: the look of a tree growing, on the tree's visual. Grow starts four animations
// together, all on the tweens' scaled time:
//   1. the shader growth: "_Growth" 0 -> 1 over m_GrowDuration (m_GrowthEase) with
//      "_GrowthEnabled" = 1, on every renderer of m_PlantRenderers; as it starts, this object's
//      scale becomes (1, 1, 1) and m_Root's scale m_InitialScale;
//   2. the body: m_Root scaled to m_Scale over m_ScaleDuration along m_ScaleEase, after
//      m_ScaleDelay;
//   3. with m_HasFruits, fruit i switched on at scale 0 and scaled to m_FruitScale over
//      m_FruitGrowthDuration after m_FruitGrowthDelay + m_FruitGrowthInterval * i;
//   4. the end of the look: after D (the fruit's delay + duration + interval * count with fruit,
//      else m_GrowDuration), "_GrowthEnabled" fades 1 -> 0 over 1 s and then every override is
//      removed from the renderers, so the plain material shows.
// The tweens are linked to this object and die with it.
#include "engine/core/GameObject.h"
#include "engine/render/Fwd.h"
#include "engine/render/Renderer.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <glm/glm.hpp>

#include <vector>

namespace FarmLand {

class PlantGrowth : public engine::Component {
public:
    std::vector<engine::ObjectRef<engine::Renderer>> m_PlantRenderers;
    engine::ObjectRef<engine::Transform> m_Root;
    float m_GrowDuration = 0.0f;
    engine::Ease m_GrowthEase = engine::DEFAULT_EASE;
    float m_InitialScale = 0.0f;
    float m_ScaleDelay = 0.0f;
    float m_Scale = 1.0f;
    float m_ScaleDuration = 0.0f;
    engine::AnimationCurve m_ScaleEase = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool m_HasFruits = false;
    std::vector<engine::ObjectRef<engine::Transform>> m_Fruits;
    glm::vec3 m_FruitScale{1.0f, 1.0f, 1.0f};
    float m_FruitGrowthDelay = 0.0f;
    float m_FruitGrowthDuration = 0.0f;
    float m_FruitGrowthInterval = 0.0f;

    void Grow();

    // The shader properties, looked up once.
    static int GrowthId();
    static int GrowthEnabledId();

private:
    void ApplyToRenderers();

    engine::PropertySet _materialPropertyBlock; // shared by every renderer of this plant
};

} // namespace FarmLand
