/*
 * Plays a tree's growth by starting independent tweens and letting their delays set the order. The
 * growth value and the fade both write into one shared property block, which ApplyToRenderers then
 * pushes to the plant's renderers. Grow computes the fade's delay from the fruit timings, so that
 * step has to come before the last tween is made.
 */
#include "game/farm_land/PlantGrowth.h"

#include "engine/core/Transform.h"
#include "engine/render/PropertySet.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Tweens.h"

namespace FarmLand {

int PlantGrowth::GrowthId() {
    static const int id = engine::ShaderProperty::ToId("_Growth");
    return id;
}

int PlantGrowth::GrowthEnabledId() {
    static const int id = engine::ShaderProperty::ToId("_GrowthEnabled");
    return id;
}

void PlantGrowth::ApplyToRenderers() {
    for (const auto& renderer : m_PlantRenderers) {
        if (renderer) {
            renderer->SetPropertyBlock(_materialPropertyBlock);
        }
    }
}

void PlantGrowth::Grow() {
    engine::GameObject& self = GetGameObject();

    // 1. The shader growth; made first, so it takes its start step before the body's scaling.
    engine::Tweens::Value<float>(0.0f, 1.0f, m_GrowDuration,
                                 [this](float growth) {
                                     // The block keeps its values between steps, so the later fade
                                     // can change the enable flag alone and still send the last
                                     // growth value along.
                                     _materialPropertyBlock.SetFloat(GrowthId(), growth);
                                     _materialPropertyBlock.SetFloat(GrowthEnabledId(), 1.0f);
                                     ApplyToRenderers();
                                 })
        .SetEase(m_GrowthEase)
        .OnStart([this] {
            GetTransform().SetLocalScale(glm::vec3(1.0f)); // a tree shrunk to 0 shows again
            if (m_Root) {
                m_Root->SetLocalScale(glm::vec3(m_InitialScale));
            }
        })
        .SetLink(self);

    // 2. The body.
    if (m_Root) {
        engine::Tweens::LocalScale(*m_Root, m_Scale, m_ScaleDuration)
            .SetEase(m_ScaleEase)
            .SetDelay(m_ScaleDelay);
    }

    // 3. The fruit, one after the other.
    float lookDuration = m_GrowDuration;
    if (m_HasFruits) {
        for (std::size_t i = 0; i < m_Fruits.size(); ++i) {
            engine::Transform* fruit = m_Fruits[i].Get();
            if (!fruit) {
                // A missing fruit is skipped but its index still counts, so the fruits after it
                // keep their own start times.
                continue;
            }
            fruit->GetGameObject().SetActive(true);
            // Scale 0 is set now, not by the tween, because the fruit is already switched on while
            // its delay runs.
            fruit->SetLocalScale(glm::vec3(0.0f));
            engine::Tweens::LocalScale(*fruit, m_FruitScale, m_FruitGrowthDuration)
                .SetDelay(m_FruitGrowthDelay + m_FruitGrowthInterval * static_cast<float>(i));
        }
        // Counts one interval more than the last fruit needs. With delay 1, duration 0.5, interval
        // 0.2 and three fruits, the last one starts at 1.4 and ends at 1.9, and the fade begins at
        // 2.1.
        lookDuration = m_FruitGrowthDelay + m_FruitGrowthDuration +
                       m_FruitGrowthInterval * static_cast<float>(m_Fruits.size());
    }

    // 4. The growth look fades out, then the plain material shows.
    engine::Tweens::Value<float>(1.0f, 0.0f, 1.0f,
                                 [this](float enabled) {
                                     _materialPropertyBlock.SetFloat(GrowthEnabledId(), enabled);
                                     ApplyToRenderers();
                                 })
        .SetDelay(lookDuration)
        .OnComplete([this] {
            for (const auto& renderer : m_PlantRenderers) {
                if (renderer) {
                    renderer->ClearPropertyBlock();
                }
            }
        })
        .SetLink(self);
}

} // namespace FarmLand
