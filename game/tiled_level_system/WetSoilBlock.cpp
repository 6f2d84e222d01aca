/*
 * Fades in the wet look of the shown variant by overriding one shader float on its renderer.
 * GetWet sets the override to 0, a delayed tween raises it to 1, and completion clears it. It acts
 * on CurrentMesh, so SetMeshState must have chosen a variant beforehand.
 */
#include "game/tiled_level_system/WetSoilBlock.h"

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Tweens.h"

namespace SoilTile {
namespace {

int AlphaProperty() {
    static const int id = engine::ShaderProperty::ToId("_Alpha");
    return id;
}

} // namespace

void WetSoilBlock::SetMeshState(std::int32_t id, glm::vec3 rotation) {
    TileableLevelBlock::SetMeshState(id, rotation);
}

void WetSoilBlock::GetWet(bool doImmediate) {
    // This has to come before the new override is set: completing the old fade clears its
    // renderer's overrides, which would otherwise wipe out the 0 written below.
    _fade.Kill(true);
    _isAlreadyWet = true;
    engine::GameObject* mesh = CurrentMesh();
    engine::MeshRenderer* renderer = mesh ? mesh->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) {
        return;
    }
    const int alpha = AlphaProperty();
    _materialPropertyBlock = std::make_shared<engine::PropertySet>();
    // Written now because the tween waits first; without it the material's own values would show
    // during the delay. With the defaults the fade ends 1.5 s after the call.
    _materialPropertyBlock->SetFloat(alpha, 0.0f);
    renderer->SetPropertyBlock(*_materialPropertyBlock);

    if (doImmediate) {
        renderer->GetPropertyBlock(*_materialPropertyBlock);
        _materialPropertyBlock->SetFloat(alpha, 1.0f);
        renderer->ClearPropertyBlock();
        return;
    }

    // The tween dies with the variant's object; the renderer is checked at every step in case
    // it was removed on its own.
    engine::ObjectRef<engine::MeshRenderer> target(renderer);
    // The step callback shares ownership of this set, so it stays valid even when a later call
    // replaces the member.
    std::shared_ptr<engine::PropertySet> block = _materialPropertyBlock;
    _fade = engine::Tweens::Value(0.0f, 1.0f, m_AppearanceDuration,
                                  [target, block, alpha](float value) {
                                      if (engine::MeshRenderer* r = target.Get()) {
                                          r->GetPropertyBlock(*block);
                                          block->SetFloat(alpha, value);
                                          r->SetPropertyBlock(*block);
                                      }
                                  })
                .SetDelay(APPEARANCE_DELAY)
                .SetLink(*mesh)
                .OnComplete([target] {
                    if (engine::MeshRenderer* r = target.Get()) {
                        r->ClearPropertyBlock();
                    }
                });
}

} // namespace SoilTile
