// The water pipe: head, spray colliders and inner jet from the size value; its reach; its water
// effect and haptic pulses following its use.
#include "game/controllers/tip/WaterPipeController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"
#include "game/controllers/WaterFlowEffectsController.h"
#include "tests/game/controllers/tip/TipTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tip_test;
using Pelloria::Controllers::WaterFlowEffectsController;
using Pelloria::Controllers::Tip::WaterPipeController;

// A water pipe wired by hand to its head, two colliders and its effects. The rig comes first
// because the constructor body creates objects in its engine, and the raw pointers are good only
// as long as that engine keeps those objects.
struct PipeScene {
    TipRig rig;
    WaterPipeController* pipe = nullptr;
    WaterFlowEffectsController* effects = nullptr;
    engine::Transform* head = nullptr;
    PipeScene() {
        engine::GameObject& go = engine::GameObject::Create("WaterPipe");
        pipe = &go.AddComponent<WaterPipeController>();
        head = &engine::GameObject::Create("Head", &go.GetTransform()).GetTransform();
        pipe->m_HushPipe = head;
        pipe->m_SphereCollider = &go.AddComponent<engine::SphereCollider>();
        auto& box = go.AddComponent<engine::BoxCollider>();
        // The y of 9 lies outside the 1 to 3 range set below, so a test can tell that it was
        // replaced, while the uneven x and z show whether they were kept.
        box.SetCenter({0.5f, 9.0f, -1.0f});
        pipe->m_BoxCollider = &box;
        pipe->m_BoxColliderPos = {1.0f, 3.0f};
        pipe->m_BoxColliderWidthMin = {1.0f, 2.0f, 1.0f};
        pipe->m_BoxColliderWidthMax = {2.0f, 6.0f, 1.5f};
        effects = &go.AddComponent<WaterFlowEffectsController>();
        effects->m_WaterFlowMaterial = engine::Material::Create("Water");
        effects->m_WaterPipeMaterial = engine::Material::Create("Hose");
        effects->m_WaterFlowParticleInner =
            &engine::GameObject::Create("Jet", &go.GetTransform()).AddComponent<engine::ParticleSystem>();
        effects->m_RateOverTime = {10.0f, 30.0f};
        pipe->m_WaterFlowEffectsController = effects;
    }
};

// Size 40 is 0.4 of the way along each configured range. The box width is 1 + 0.4 * 1 = 1.4, its
// height 2 + 0.4 * 4 = 3.6, its depth 1 + 0.4 * 0.5 = 1.2, its centre height 1 + 0.4 * 2 = 1.8 and
// the jet's rate 10 + 0.4 * 20 = 18.
TEST(WaterPipeControllerTest, SizeValueGrowsHeadSprayAndJet) {
    PipeScene scene;
    scene.rig.engine.Tick(TipRig::FRAME);
    scene.pipe->IncreaseSize(40.0f);
    // The size field, the colliders and the jet change within the call, while the head's visible
    // scale gets there through a pulse and is checked 0.15 s later.
    EXPECT_FLOAT_EQ(scene.pipe->m_HushPipeSize, 1.44f);
    EXPECT_FLOAT_EQ(scene.pipe->m_SphereCollider->Radius(), 1.05f);
    const glm::vec3 size = scene.pipe->m_BoxCollider->Size();
    EXPECT_NEAR(size.x, 1.4f, 1e-5f);
    EXPECT_NEAR(size.y, 3.6f, 1e-5f);
    EXPECT_NEAR(size.z, 1.2f, 1e-5f);
    const glm::vec3 center = scene.pipe->m_BoxCollider->Center();
    EXPECT_NEAR(center.y, 1.8f, 1e-5f) << "only y follows the size";
    EXPECT_FLOAT_EQ(center.x, 0.5f);
    EXPECT_FLOAT_EQ(center.z, -1.0f);
    EXPECT_NEAR(scene.effects->m_WaterFlowParticleInner->Emission.RateOverTime, 18.0f, 1e-4f);
    scene.rig.engine.Run(15, 0.01);
    EXPECT_NEAR(scene.head->LocalScale().x, 1.44f, 1e-4f) << "the head settles after its pulse";

    scene.pipe->IncreaseSize(250.0f); // past the largest size: like 100
    EXPECT_FLOAT_EQ(scene.pipe->m_HushPipeSize, 2.4f);
    EXPECT_FLOAT_EQ(scene.pipe->m_SphereCollider->Radius(), 1.5f);
    // The box height and centre stop at their configured upper ends, 6 and 3, and do not carry on
    // along the line to 250.
    EXPECT_NEAR(scene.pipe->m_BoxCollider->Size().y, 6.0f, 1e-5f);
    EXPECT_NEAR(scene.pipe->m_BoxCollider->Center().y, 3.0f, 1e-5f);
}

// Here the pair in m_BoxColliderPos serves as the point (1, 3, 0). The pipe has the same y and z,
// so the distance is 4 - 1 = 3, and half the box height of 2 adds 1, giving 4.
TEST(WaterPipeControllerTest, ReachIsTheDistanceToTheBoxPointPlusHalfItsHeight) {
    PipeScene scene;
    scene.pipe->GetTransform().SetPosition({4.0f, 3.0f, 0.0f}); // (1, 3, 0) is 3 away
    scene.pipe->m_BoxCollider->SetSize({1.0f, 2.0f, 1.0f});
    EXPECT_FLOAT_EQ(scene.pipe->ColliderOffset(), 4.0f);
}

TEST(WaterPipeControllerTest, WaterRunsAndThePhonePulsesOnlyWhileInUse) {
    PipeScene scene;
    const int flow = engine::ShaderProperty::ToId("_WaterFlowSpeed");
    scene.rig.Play(ArmType::WaterPipe);
    // Play runs its one frame before it starts the level, so the pipe has not yet had a frame in
    // use.
    EXPECT_FALSE(scene.effects->IsRunning()) << "still before the first use";
    scene.rig.Frames(50); // 1 s of use: throttled to one pulse per 0.2 s
    EXPECT_TRUE(scene.effects->IsRunning());
    EXPECT_EQ(scene.effects->m_WaterFlowMaterial->GetVector(flow), glm::vec4(0.1f, -0.36f, 0.0f, 0.0f));
    const int pulses = scene.rig.haptics.Count(engine::HapticPreset::LightImpact);
    // A range, not an exact count: one second holds five spans of 0.2 s, and whether the last
    // pulse falls inside it depends on how the 0.02 s frames add up.
    EXPECT_GE(pulses, 4);
    EXPECT_LE(pulses, 5);

    scene.rig.target->SetIsMoving(false);
    scene.rig.Frames(50);
    EXPECT_FALSE(scene.effects->IsRunning());
    EXPECT_EQ(scene.effects->m_WaterFlowMaterial->GetVector(flow), glm::vec4(0.0f));
    // The recorded count is cumulative, so an equal value after another full second means that no
    // pulse came once steering stopped.
    EXPECT_EQ(scene.rig.haptics.Count(engine::HapticPreset::LightImpact), pulses);
}

} // namespace
