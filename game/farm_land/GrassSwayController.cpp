/*
 * Resolves the grass renderer once in Start, then each frame rewrites a single vector in a reused
 * property block and pushes it.
 */
#include "game/farm_land/GrassSwayController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"

void GrassSwayController::Start() {
    if (auto* particles = m_ParticleSystem.Get()) {
        _renderer = particles->GetGameObject().GetComponent<engine::Renderer>();
    }
    _materialPropertyBlock = engine::PropertySet();
}

void GrassSwayController::Update() {
    static const int effectorPosition = engine::ShaderProperty::ToId("_EffectorPosition");
    engine::Renderer* renderer = _renderer.Get();
    // The reference stays empty when no particle system is assigned or its object has no renderer.
    if (!renderer) {
        return;
    }
    _materialPropertyBlock.SetVector(effectorPosition, glm::vec4(GetTransform().Position(), 0.0f));
    renderer->SetPropertyBlock(_materialPropertyBlock);
}
