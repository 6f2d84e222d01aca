/*
 * Bends a plant by writing shader overrides into one block that is reused between calls and handed
 * to each renderer, so the parts of a plant bend alike. Start prepares the block and adds the
 * optional random turns; after that Sway and ResetSway are driven from outside. The strength is
 * worked out afresh on each Sway, so no bending builds up.
 */
#include "game/farm_land/Plant.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "game/utilities/RandomNumber.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {
int EffectorPositionId() {
    static const int id = engine::ShaderProperty::ToId("_EffectorPosition");
    return id;
}
int EffectStrengthId() {
    static const int id = engine::ShaderProperty::ToId("_EffectStrength");
    return id;
}
void TurnAboutLocalUp(engine::Transform& transform, float degrees) {
    // Multiplying on the right applies the turn in the object's own frame, so a tilted plant spins
    // about its own axis and keeps its tilt.
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}
} // namespace

void Plant::Start() {
    _materialPropertyBlock = engine::PropertySet();
    if (m_RandomRotation) {
        TurnAboutLocalUp(GetTransform(), Corvane::Utilities::RandomNumber::GetNextRandomNumber(
                                             -m_MaxRotationY, m_MaxRotationY));
    }
    if (m_RandomBodyRotation) {
        if (engine::Transform* body = m_Body.Get()) {
            TurnAboutLocalUp(*body, Corvane::Utilities::RandomNumber::GetNextRandomNumber(-m_BodyRotation,
                                                                                          m_BodyRotation));
        }
    }
}

void Plant::Sway(glm::vec3 effectorPosition, float effectorRange, float bladeDisplacement,
                 float bladeDisplacementDistance) {
    _materialPropertyBlock.SetVector(EffectorPositionId(), glm::vec4(effectorPosition, 0.0f));
    const float distance = glm::distance(GetTransform().Position(), effectorPosition);
    // Linear fade: with a range of 2, a plant 0.5 away gets 1 - 0.25 = 0.75, and one 3 away is
    // clamped from -0.5 to 0. A range of zero or less gives 0 instead of dividing by it.
    float strength = effectorRange > 0.0f ? std::clamp(1.0f - distance / effectorRange, 0.0f, 1.0f) : 0.0f;
    if (distance < bladeDisplacementDistance) {
        strength += bladeDisplacement; // the shiver rides on top, not clamped again
    }
    _materialPropertyBlock.SetFloat(EffectStrengthId(), strength);
    for (const auto& ref : m_Renderers) {
        if (engine::Renderer* renderer = ref.Get()) {
            renderer->SetPropertyBlock(_materialPropertyBlock);
        }
    }
}

void Plant::ResetSway() {
    // The block outlives the release, so its strength is zeroed too and PropertyBlock() no longer
    // reports a bend.
    _materialPropertyBlock.SetFloat(EffectStrengthId(), 0.0f);
    for (const auto& ref : m_Renderers) {
        if (engine::Renderer* renderer = ref.Get()) {
            renderer->ClearPropertyBlock();
        }
    }
}
