#pragma once
// WetSoilBlock: the wet-soil overlay of a tree block, a tileable block that fades its current
// variant in when the tree has received all its water.
//
// The fade works on the mesh renderer of the variant shown when GetWet is called, through its
// per-renderer "_Alpha" override (the wet-soil shader reads it as the wet look's opacity). Once
// the fade is over the overrides are removed, so the material's own values show; a variant
// shown later (a neighbour got wet) shows its material's values straight away.
#include "game/tiled_level_system/TileableLevelBlock.h"

#include "engine/render/PropertySet.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace SoilTile {

class WetSoilBlock : public TiledLevelSystem::TileableLevelBlock {
public:
    float m_AppearanceDuration = 0.5f; // seconds of the fade-in, scaled time

    // Seconds the variant stays transparent before the fade-in starts.
    static constexpr float APPEARANCE_DELAY = 1.0f;

    // Forwards to TileableLevelBlock::SetMeshState unchanged.
    void SetMeshState(std::int32_t id, glm::vec3 rotation) override;

    // Shows the current variant wet. doImmediate: at once (no overrides left). Otherwise the
    // variant is transparent for APPEARANCE_DELAY seconds, then "_Alpha" goes from 0 to 1 over
    // m_AppearanceDuration (default ease) and the overrides are removed at the end. A fade still
    // running from an earlier call is finished at once first, so it can neither fight the new
    // one nor leave a half-transparent variant behind. Without a current variant, or without a
    // mesh renderer on it, nothing is faded.
    void GetWet(bool doImmediate);

private:
    std::shared_ptr<engine::PropertySet> _materialPropertyBlock = std::make_shared<engine::PropertySet>();
    bool _isAlreadyWet = false; // set by GetWet; kept for the scene data, read by nothing
    engine::Tween _fade;        // the running fade-in, if any
};

} // namespace SoilTile
