// The saw blade: its size from the tool-size value, the pulse that shows it, its spin while in
// use, and the reach it answers the trees with.
#include "game/controllers/tip/SawBladeController.h"

#include "engine/physics/SphereCollider.h"
#include "tests/game/controllers/tip/TipTestSupport.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using namespace tip_test;
using Pelloria::Controllers::Tip::SawBladeController;

// The rig is the first member, so its engine exists before the constructor creates any object and
// is destroyed after the other members. The saw's start has not run when the constructor returns:
// a test that needs it must tick the engine itself.
struct SawScene {
    TipRig rig;
    SawBladeController* saw = nullptr;
    engine::Transform* blade = nullptr;
    SawScene() {
        engine::GameObject& go = engine::GameObject::Create("Saw");
        saw = &go.AddComponent<SawBladeController>();
        blade = &engine::GameObject::Create("Blade", &go.GetTransform()).GetTransform();
        blade->SetLocalScale({1.0f, 1.0f, 0.2f});
        saw->m_Blade = blade;
        saw->m_MaxBladeSize = 3.0f;
        saw->m_SphereCollider = &go.AddComponent<engine::SphereCollider>();
    }
};

// The expected radii follow 1 + (m_MaxBladeSize - 1) * size / 100, with the size held to 0..100:
// 50 gives 1 + 2 * 0.5 = 2, 150 stays at 3 and -20 at 1. No frame runs, so the radius must be set
// within the call.
TEST(SawBladeControllerTest, SizeValueScalesTheBladeBetweenOneAndItsLargest) {
    SawScene scene;
    for (auto [size, radius] :
         {std::pair{0.0f, 1.0f}, {50.0f, 2.0f}, {100.0f, 3.0f}, {150.0f, 3.0f}, {-20.0f, 1.0f}}) {
        scene.saw->IncreaseSize(size);
        EXPECT_FLOAT_EQ(scene.saw->m_BladeRadius, radius) << size;
    }
}

TEST(SawBladeControllerTest, PulsesPastTheNewScaleAndSettlesKeepingItsDepth) {
    SawScene scene;
    scene.rig.engine.Tick(TipRig::FRAME); // the start applies no upgrade: no manager
    scene.saw->IncreaseSize(50.0f);
    scene.rig.engine.Run(5, 0.01); // 0.05 s: at the peak
    EXPECT_NEAR(scene.blade->LocalScale().x, 2.6f, 1e-3f);
    EXPECT_NEAR(scene.blade->LocalScale().z, 0.26f, 1e-3f);
    scene.rig.engine.Run(10, 0.01);
    EXPECT_NEAR(scene.blade->LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(scene.blade->LocalScale().y, 2.0f, 1e-4f);
    EXPECT_NEAR(scene.blade->LocalScale().z, 0.2f, 1e-4f);
}

TEST(SawBladeControllerTest, SpinsAboutItsOwnAxisOnlyWhileInUse) {
    SawScene scene;
    scene.saw->m_RotateSpeed = 90.0f;
    scene.saw->m_RotationAxis = {0.0f, 0.0f, 2.0f}; // not normalised on purpose
    scene.rig.arm->SetActiveArm(ArmType::SawBlade);
    scene.rig.engine.Tick(TipRig::FRAME);
    scene.rig.level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    scene.rig.Frames(10); // standing still: no spin
    EXPECT_NEAR(glm::angle(scene.blade->LocalRotation()), 0.0f, 1e-5f);
    scene.rig.target->SetIsMoving(true);
    scene.rig.Frames(50); // 1 s at 90 degrees a second
    const glm::quat spin = scene.blade->LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(spin)), 90.0f, 0.05f);
    EXPECT_NEAR(glm::axis(spin).z, 1.0f, 1e-4f);
}

} // namespace
