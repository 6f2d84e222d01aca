// The vacuum nozzle's size: blend shape, suction box and air particles from the size value,
// largest at 200; and its suction effect following its use.
#include "game/controllers/tip/VacuumController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/controllers/VacuumEffectsController.h"
#include "tests/game/controllers/tip/TipTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tip_test;
using Pelloria::Controllers::VacuumEffectsController;
using Pelloria::Controllers::Tip::VacuumController;

// Everything runs linearly from size 0 to size 200. At 100 each value is halfway: the width is
// (1.3 + 6.065) / 2 = 3.6825 and the rate (45 + 200) / 2 = 122.5. A size of 300 must match 200.
// The air's y scale shrinks, from 0.2 to 0.01, while its radius grows.
TEST(VacuumControllerTest, SizeValueWidensNozzleBoxAndAir) {
    TipRig rig;
    engine::GameObject& go = engine::GameObject::Create("Vacuum");
    auto& vacuum = go.AddComponent<VacuumController>();
    // The renderer has a single blend shape, so the nozzle's weight is read at index 0.
    auto& nozzle = go.AddComponent<engine::SkinnedMeshRenderer>("Nozzle", std::vector<std::string>{"Widen"});
    vacuum.m_SkinnedMeshRenderer = &nozzle;
    vacuum.m_BoxCollider = &go.AddComponent<engine::BoxCollider>();
    vacuum.m_AirParticle =
        &engine::GameObject::Create("Air", &go.GetTransform()).AddComponent<engine::ParticleSystem>();
    struct Case {
        float size, weight, width, radius, yScale, rate;
    };
    for (const Case& c :
         {Case{0, 0, 1.3f, 1.44f, 0.2f, 45}, Case{100, 50, 3.6825f, 3.92f, 0.105f, 122.5f},
          Case{200, 100, 6.065f, 6.4f, 0.01f, 200}, Case{300, 100, 6.065f, 6.4f, 0.01f, 200}}) {
        SCOPED_TRACE(c.size);
        // No frame runs in this test, so all the parts must be updated within the call itself.
        vacuum.IncreaseSize(c.size);
        EXPECT_FLOAT_EQ(vacuum.m_VacuumSize, c.weight);
        EXPECT_FLOAT_EQ(nozzle.GetBlendShapeWeight(0), c.weight);
        EXPECT_NEAR(vacuum.m_BoxCollider->Size().x, c.width, 1e-5f);
        // Only the width follows the size; height and depth keep these values in every row.
        EXPECT_FLOAT_EQ(vacuum.m_BoxCollider->Size().y, 5.58f);
        EXPECT_FLOAT_EQ(vacuum.m_BoxCollider->Size().z, 2.2f);
        EXPECT_NEAR(vacuum.m_AirParticle->Shape.Radius, c.radius, 1e-5f);
        EXPECT_NEAR(vacuum.m_AirParticle->Shape.Scale.y, c.yScale, 1e-6f);
        EXPECT_FLOAT_EQ(vacuum.m_AirParticle->Shape.Scale.x, 1.0f);
        EXPECT_NEAR(vacuum.m_AirParticle->Emission.RateOverTime, c.rate, 1e-4f);
    }
}

// The effect starts through the tool's use but is stopped by the tank's empty event, so it ends at
// once and does not wait for the frame in which the tool notices the empty tank.
TEST(VacuumControllerTest, SuctionRipplesWhileInUseAndStopsWhenTheTankRunsDry) {
    TipRig rig;
    engine::GameObject& go = engine::GameObject::Create("Vacuum");
    auto& vacuum = go.AddComponent<VacuumController>();
    auto& effects = go.AddComponent<VacuumEffectsController>();
    effects.m_VacuumFlowMaterial = engine::Material::Create("Hose");
    vacuum.m_VacuumEffectsController = &effects;
    const int displacement = engine::ShaderProperty::ToId("_Displacement");

    rig.Play(ArmType::VacuumPipe);
    // Play ticks before it starts the level, so this is the first frame in which the tool can be
    // in use.
    rig.Frames(1);
    EXPECT_TRUE(effects.IsRunning());
    EXPECT_EQ(effects.m_VacuumFlowMaterial->GetVector(displacement), glm::vec4(0.05f, 0.3f, 0.0f, 0.0f));
    // Far more than the tank holds, so it empties in this one call. No frame follows before the
    // checks: an effect that was stopped only by a per-frame test would still be running.
    rig.tank->DecreaseCurrentEnergyAmount(1000.0f); // runs dry: the empty event stops the effect
    EXPECT_FALSE(effects.IsRunning());
    // Stopping also sets the material's displacement back to zero; otherwise the hose would keep
    // its last ripple.
    EXPECT_EQ(effects.m_VacuumFlowMaterial->GetVector(displacement), glm::vec4(0.0f));
}

} // namespace
