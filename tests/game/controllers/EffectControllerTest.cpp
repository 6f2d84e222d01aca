// The tool effects: particles switched with the effect, the hose materials' flow and ripple,
// the inner jet's size, and the swap button stopping everything.
#include "game/controllers/EffectController.h"

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"
#include "game/controllers/WaterFlowEffectsController.h"
#include "tests/game/core/ScenePartsSupport.h"

#include <gtest/gtest.h>

namespace {

using Pelloria::Controllers::ArmType;
using Pelloria::Controllers::WaterFlowEffectsController;

// Builds a hose object whose controller drives two materials and three particle systems, then
// ticks one frame so that each test begins with the effect at rest. The tests start and stop the
// effect, announce tools through the swap button or set a size, and read the outcome back from the
// materials and particle systems. The scene must be wired before that first tick, because the
// controller settles into its stopped state there.
class WaterFlowEffectsTest : public ::testing::Test {
protected:
    WaterFlowEffectsTest() {
        // Made before the first tick, so that the button is already in the scene when the
        // controller starts; the tool test relies on its announcements reaching the controller.
        swap = &scene_parts::AddSwapButton();
        engine::GameObject& go = engine::GameObject::Create("Hose");
        effects = &go.AddComponent<WaterFlowEffectsController>();
        effects->m_WaterFlowMaterial = water;
        effects->m_WaterPipeMaterial = hose;
        extra =
            &engine::GameObject::Create("Drops", &go.GetTransform()).AddComponent<engine::ParticleSystem>();
        effects->m_DeactivatableParticles.push_back(extra);
        spray =
            &engine::GameObject::Create("Spray", &go.GetTransform()).AddComponent<engine::ParticleSystem>();
        effects->m_WaterFlowParticle = spray;
        jet = &engine::GameObject::Create("Jet", &go.GetTransform()).AddComponent<engine::ParticleSystem>();
        effects->m_WaterFlowParticleInner = jet;
        engine.Tick(1.0 / 60); // start: still
    }
    glm::vec4 Get(const std::shared_ptr<engine::Material>& m, const char* name) const {
        return m->GetVector(engine::ShaderProperty::ToId(name));
    }

    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // materials are created and outlives them. The raw pointers below own nothing.
    engine::Engine engine;
    SwappingButtonsUIManager* swap = nullptr;
    std::shared_ptr<engine::Material> water = engine::Material::Create("Water");
    std::shared_ptr<engine::Material> hose = engine::Material::Create("Hose");
    WaterFlowEffectsController* effects = nullptr;
    engine::ParticleSystem* extra = nullptr;
    engine::ParticleSystem* spray = nullptr;
    engine::ParticleSystem* jet = nullptr;
};

TEST_F(WaterFlowEffectsTest, StartsStillAndRunsWithFlowRippleAndParticles) {
    EXPECT_FALSE(effects->IsRunning());
    EXPECT_FALSE(spray->IsEmitting());
    EXPECT_FALSE(extra->IsEmitting()) << "stopped at start even though it plays on awake";
    // Tells a zero that was really written from a property that was never set, which the
    // comparison below could not do.
    EXPECT_TRUE(water->HasProperty(engine::ShaderProperty::ToId("_WaterFlowSpeed")));
    EXPECT_EQ(Get(water, "_WaterFlowSpeed"), glm::vec4(0.0f));
    EXPECT_EQ(Get(hose, "_Displacement"), glm::vec4(0.0f));

    effects->StartEffect();
    EXPECT_TRUE(effects->IsRunning());
    EXPECT_TRUE(spray->IsEmitting());
    EXPECT_TRUE(extra->IsEmitting());
    // The fixture sets none of these vectors, so the figures are the controller's own defaults.
    EXPECT_EQ(Get(water, "_WaterFlowSpeed"), glm::vec4(0.1f, -0.36f, 0.0f, 0.0f));
    EXPECT_EQ(Get(water, "_Displacement"), glm::vec4(0.08f, 0.15f, 0.0f, 0.0f));
    EXPECT_EQ(Get(hose, "_Displacement"), glm::vec4(0.05f, 0.3f, 0.0f, 0.0f));
}

TEST_F(WaterFlowEffectsTest, ASecondStartLeavesParticlesAloneButRestoresMaterials) {
    effects->StartEffect();
    // Half a second of play moves the playback time off zero, so a rewind by the second start
    // would show.
    engine.Run(30, 1.0 / 60);
    const float played = extra->PlaybackTime();
    ASSERT_GT(played, 0.0f);
    // The value 9 matches neither the running nor the stopped vector, so only a fresh write by the
    // second start can replace it.
    water->SetVector(engine::ShaderProperty::ToId("_WaterFlowSpeed"), glm::vec4(9.0f));
    effects->StartEffect();
    EXPECT_FLOAT_EQ(extra->PlaybackTime(), played) << "not rewound";
    EXPECT_EQ(Get(water, "_WaterFlowSpeed"), glm::vec4(0.1f, -0.36f, 0.0f, 0.0f));
}

TEST_F(WaterFlowEffectsTest, StoppingTwiceReportsFalseAndLeavesTheMaterials) {
    effects->StartEffect();
    // Ten frames give the spray time to emit, so there are live particles left to count after the
    // stop.
    engine.Run(10, 1.0 / 60);
    EXPECT_TRUE(effects->StopEffect());
    EXPECT_FALSE(extra->IsEmitting());
    EXPECT_FALSE(spray->IsEmitting());
    EXPECT_GT(spray->ParticleCount(), 0) << "live particles run out";
    water->SetVector(engine::ShaderProperty::ToId("_WaterFlowSpeed"), glm::vec4(9.0f));
    EXPECT_FALSE(effects->StopEffect());
    EXPECT_EQ(Get(water, "_WaterFlowSpeed"), glm::vec4(9.0f));
}

TEST_F(WaterFlowEffectsTest, TakingAnyToolStopsTheEffect) {
    for (ArmType tool : {ArmType::SawBlade, ArmType::WaterPipe, ArmType::VacuumPipe}) {
        // Started again in each pass, since the previous tool stopped it and the check would
        // otherwise pass without the button doing anything.
        effects->StartEffect();
        swap->UpdateArmStateChange(tool);
        EXPECT_FALSE(effects->IsRunning());
        EXPECT_EQ(Get(hose, "_Displacement"), glm::vec4(0.0f));
    }
}

TEST_F(WaterFlowEffectsTest, SizeSetsTheJetsSpeedRangeAndRateClamped) {
    effects->m_StartSpeedMin = {1.0f, 3.0f};
    effects->m_StartSpeedMax = {2.0f, 6.0f};
    effects->m_RateOverTime = {10.0f, 50.0f};
    // Size blends linearly between the two ends of each pair. At 0.25 the lower speed is 1 + 0.25
    // * 2 = 1.5, the upper 2 + 0.25 * 4 = 3, and the rate 10 + 0.25 * 40 = 20.
    effects->SetSize(0.25f);
    EXPECT_FLOAT_EQ(jet->Main.StartSpeed.Min, 1.5f);
    EXPECT_FLOAT_EQ(jet->Main.StartSpeed.Max, 3.0f);
    EXPECT_FLOAT_EQ(jet->Emission.RateOverTime, 20.0f);
    // Sizes above 1 count as 1 and give the second value of each pair; sizes below 0 count as 0
    // and give the first.
    effects->SetSize(1.5f);
    EXPECT_FLOAT_EQ(jet->Main.StartSpeed.Min, 3.0f);
    EXPECT_FLOAT_EQ(jet->Main.StartSpeed.Max, 6.0f);
    EXPECT_FLOAT_EQ(jet->Emission.RateOverTime, 50.0f);
    effects->SetSize(-1.0f);
    EXPECT_FLOAT_EQ(jet->Main.StartSpeed.Min, 1.0f);
    EXPECT_FLOAT_EQ(jet->Emission.RateOverTime, 10.0f);
}

} // namespace
