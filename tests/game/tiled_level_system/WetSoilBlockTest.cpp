#include "game/tiled_level_system/WetSoilBlock.h"

#include "game/tiled_level_system/SoilWetMeshIdMap.h"

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace SoilTile;

// A wet-soil block with two variants, each a mesh renderer whose material is fully wet.
struct WetBlock {
    engine::Engine engine;
    WetSoilBlock& block = engine::GameObject::Create("wet soil").AddComponent<WetSoilBlock>();
    engine::MeshRenderer* fill = nullptr;
    engine::MeshRenderer* strip = nullptr;
    const int alpha = engine::ShaderProperty::ToId("_Alpha");

    WetBlock() {
        auto& meshes = block.GetGameObject().AddComponent<SoilWetMeshIdMap>();
        fill = &Variant(meshes, SoilWetMeshIds::Soil_Wet_Fill);
        strip = &Variant(meshes, SoilWetMeshIds::Soil_Wet_E_OP2);
        block.m_MeshIdMap = &meshes;
        block.m_AppearanceDuration = 0.5f;
        block.SetMeshState(static_cast<std::int32_t>(SoilWetMeshIds::Soil_Wet_Fill), {0, 0, 0});
    }
    engine::MeshRenderer& Variant(SoilWetMeshIdMap& meshes, SoilWetMeshIds id) {
        auto& object = engine::GameObject::Create("variant", &block.GetTransform());
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        auto material = engine::Material::Create("Wet soil", "WetSoil");
        material->SetFloat(alpha, 1.0f);
        renderer.SetSharedMaterial(material);
        auto entry = std::make_shared<SoilWetMeshId>();
        entry->m_SoilMeshIds = id;
        entry->m_MeshObject = &object;
        meshes.m_SoilMeshIdMap.push_back(entry);
        return renderer;
    }
    std::optional<float> Override(const engine::MeshRenderer& r) const { return r.Overrides().Float(alpha); }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.01) {
            engine.Tick(0.01);
        }
    }
};

TEST(WetSoilBlock, GetWetAtOnceLeavesNoOverrides) {
    WetBlock f;
    f.block.GetWet(true);
    EXPECT_FALSE(f.fill->HasPropertyBlock());
    EXPECT_FLOAT_EQ(f.fill->EffectiveFloat(f.alpha), 1.0f);
}

// Transparent for the first second, then "_Alpha" rises over the appearance duration with the
// default ease (OutQuad: 0.75 halfway), then the overrides go and the material shows.
TEST(WetSoilBlock, GetWetWaitsASecondThenFadesInAndRemovesTheOverrides) {
    WetBlock f;
    f.block.GetWet(false);
    EXPECT_EQ(f.Override(*f.fill), 0.0f);
    f.RunFor(0.95);
    EXPECT_EQ(f.Override(*f.fill), 0.0f);
    f.RunFor(0.3); // 1.25 s: halfway through the fade
    ASSERT_TRUE(f.Override(*f.fill).has_value());
    EXPECT_NEAR(*f.Override(*f.fill), 0.75f, 0.03f);
    f.RunFor(0.2); // 1.45 s
    EXPECT_GT(*f.Override(*f.fill), 0.95f);
    f.RunFor(0.1);
    EXPECT_FALSE(f.fill->HasPropertyBlock());
    EXPECT_FLOAT_EQ(f.fill->EffectiveFloat(f.alpha), 1.0f);
}

// A fade belongs to the variant it began on. A new GetWet finishes the old fade first, so an
// immediate wetting is not undone by an older fade, and no variant keeps a half-transparent look.
TEST(WetSoilBlock, ANewGetWetFinishesTheRunningFade) {
    WetBlock f;
    f.block.GetWet(false);
    f.RunFor(1.2);
    f.block.SetMeshState(static_cast<std::int32_t>(SoilWetMeshIds::Soil_Wet_E_OP2), {0, 90, 0});
    EXPECT_FALSE(f.strip->HasPropertyBlock()); // the new variant shows its material at once
    ASSERT_TRUE(f.Override(*f.fill).has_value());

    f.block.GetWet(true);
    EXPECT_FALSE(f.fill->HasPropertyBlock());
    EXPECT_FALSE(f.strip->HasPropertyBlock());
    f.RunFor(1.0);
    EXPECT_FALSE(f.fill->HasPropertyBlock());
    EXPECT_FALSE(f.strip->HasPropertyBlock());
}

TEST(WetSoilBlock, AFadeDiesWithItsBlock) {
    WetBlock f;
    f.block.GetWet(false);
    f.RunFor(1.1);
    engine::Object::Destroy(&f.block.GetGameObject());
    f.RunFor(1.0); // the tween must not write to the destroyed renderer
    EXPECT_EQ(f.engine.Tweens().ActiveCount(), 0u);
}

TEST(WetSoilBlock, GetWetWithoutACurrentVariantFadesNothing) {
    engine::Engine engine;
    auto& block = engine::GameObject::Create("wet soil").AddComponent<WetSoilBlock>();
    EXPECT_NO_THROW(block.GetWet(false));
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

} // namespace
