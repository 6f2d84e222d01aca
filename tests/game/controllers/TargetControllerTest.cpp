// The steering target in a level scene driven through real input: the press rules, the frozen
// body outside play, and the clamps to the field and the arm's reach.
#include "game/controllers/TargetController.h"

#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UI.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/ChainIK.h"
#include "game/core/LevelController.h"
#include "game/ui/LevelStartTutorialUI.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::TargetController;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;

// A 1080 x 1920 screen with the joystick (300 x 300, knob inside) low in the middle and a button
// at the top; a target without gravity; an arm whose only working part is its chain solver.
class TargetControllerTest : public ::testing::Test {
protected:
    TargetControllerTest() {
        engine.AddSystem(input);
        engine.AddSystem(physics);
        level = &engine::GameObject::Create("Level").AddComponent<LevelController>();

        engine::CreateUIObject("EventSystem").AddComponent<engine::EventSystem>();
        engine::Canvas& canvas = uitest::MakeCanvas("HUD");
        engine::Image& stick = uitest::MakeImage("Joystick", canvas.GetTransform(), {300, 300}, {0, -600});
        joystick = &stick.GetGameObject().AddComponent<engine::Joystick>();
        uitest::MakeImage("Knob", stick.GetTransform(), {80, 80});
        uitest::MakeImage("Button", canvas.GetTransform(), {200, 200}, {0, 600});

        engine::GameObject& armObject = engine::GameObject::Create("Arm");
        ik = &armObject.AddComponent<ChainIK>();
        armObject.AddComponent<ArmController>().SetEnabled(false); // only its reach is read
        ik->SetTargetMaxZPos(8.0f);

        engine::GameObject& targetObject = engine::GameObject::Create("Target");
        body = &targetObject.AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        target = &targetObject.AddComponent<TargetController>();
        target->Speed = 6.0f;
        target->m_BladeXClamp = {-5, 5};
        target->m_BladeZClamp = {-2, 100};
        engine.Run(2);
    }

    void Play() {
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
        engine.Run(1); // nothing held: the first frame of play clears IsMoving
    }
    glm::vec3 Pos() const { return target->GetTransform().Position(); }

    uitest::ScreenSize screen{1080, 1920};
    engine::InputSystem input;
    engine::PhysicsWorld physics; // outlives the engine, whose objects leave it as they die
    engine::Engine engine;
    engine::ScriptedInput script{input};
    LevelController* level = nullptr;
    engine::Joystick* joystick = nullptr;
    ChainIK* ik = nullptr;
    engine::Rigidbody* body = nullptr;
    TargetController* target = nullptr;

    const glm::vec2 stickCentre{540, 360};
    const glm::vec2 buttonCentre{540, 1560};
    const glm::vec2 field{900, 1000}; // nothing of the UI here
};

TEST_F(TargetControllerTest, FrozenOutsidePlayAndSteeringOnlyFromStartedOn) {
    EXPECT_EQ(TargetController::Instance.Get(), target);
    EXPECT_EQ(target->Joystick(), joystick) << "the scene's joystick is taken at start";
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(target->IsMoving());

    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    EXPECT_TRUE(target->IsMoving());
    EXPECT_TRUE(target->CanMove());
    EXPECT_FALSE(body->IsKinematic());

    target->SetCanMove(false);
    engine.Run(1);
    EXPECT_TRUE(target->IsMoving()) << "without CanMove the input check stops";

    level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(target->CanMove());
    EXPECT_TRUE(target->IsMoving()) << "leaving play keeps the flag as it was";
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));

    level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    script.Press(0, field);
    engine.Run(3);
    EXPECT_EQ(Pos(), glm::vec3(0.0f)) << "outside play no press moves the target";
}

TEST_F(TargetControllerTest, ADragOnTheJoystickSteersAndReleasingStopsAtOnce) {
    Play();
    EXPECT_FALSE(target->IsMoving());
    script.Press(0, stickCentre);
    script.Move(0, stickCentre + glm::vec2(0, 100), 1); // full deflection up: +z
    engine.Run(2);
    EXPECT_TRUE(target->IsMoving());
    engine.Run(30);
    EXPECT_NEAR(target->Velocity().z, 6.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().z, 6.0f, 1e-3f);
    EXPECT_GT(Pos().z, 2.0f) << "the physics steps move the target";
    EXPECT_NEAR(Pos().x, 0.0f, 1e-4f);

    script.Release(0, stickCentre + glm::vec2(0, 100));
    engine.Run(1);
    EXPECT_FALSE(target->IsMoving());
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    const glm::vec3 stopped = Pos();
    engine.Run(10);
    EXPECT_EQ(Pos(), stopped);
}

TEST_F(TargetControllerTest, APressThatBeginsOnAnotherElementNeverSteers) {
    Play();
    script.Press(0, buttonCentre);
    script.Move(0, stickCentre, 2); // slides onto the joystick
    script.Move(0, stickCentre + glm::vec2(100, 0), 3);
    engine.Run(20);
    EXPECT_FALSE(target->IsMoving());
    EXPECT_EQ(Pos(), glm::vec3(0.0f));

    // A second finger going down while the first is held does not start steering either.
    script.Press(1, field);
    engine.Run(3);
    EXPECT_FALSE(target->IsMoving());

    script.Release(0, stickCentre);
    script.Release(1, field);
    engine.Run(2);
    script.Press(0, field); // off the UI: steers (the joystick is at rest)
    engine.Run(2);
    EXPECT_TRUE(target->IsMoving());
}

// Steering on one's own means the level-start hint is no longer offered; a press that does not
// steer leaves it on offer.
TEST_F(TargetControllerTest, SteeringWithdrawsTheLevelStartHint) {
    auto& hint = engine::GameObject::Create("Hint").AddComponent<LevelStartTutorialUI>();
    Play();
    script.Press(0, buttonCentre);
    engine.Run(2);
    EXPECT_TRUE(hint.CanShowTutorial);
    script.Release(0, buttonCentre);
    engine.Run(1);
    script.Press(0, field);
    engine.Run(2);
    ASSERT_TRUE(target->IsMoving());
    EXPECT_FALSE(hint.CanShowTutorial);
}

TEST_F(TargetControllerTest, ClampsToTheFieldAndFollowsTheArmsReach) {
    Play();
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
    };
    const Case cases[] = {
        {{9, 1, 3}, {5, 1, 3}},     // x above the upper end
        {{-9, 2, -7}, {-5, 2, -2}}, // x and z below the lower ends, y kept
        {{1, 0, 20}, {1, 0, 8}},    // beyond the arm's reach
        {{2, 0, 4}, {2, 0, 4}},     // inside
    };
    for (const Case& c : cases) {
        target->GetTransform().SetPosition(c.from);
        engine.Run(1);
        EXPECT_NEAR(glm::distance(Pos(), c.to), 0.0f, 1e-4f) << c.from.x << "," << c.from.z;
    }
    target->GetTransform().SetPosition({0, 0, 8});
    engine.Run(1);
    ik->SetTargetMaxZPos(6.0f); // the reach shrinks back after an over-stretch
    engine.Run(1);
    EXPECT_NEAR(Pos().z, 6.0f, 1e-4f);

    level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    target->GetTransform().SetPosition({50, 0, 50});
    engine.Run(1);
    EXPECT_EQ(Pos(), glm::vec3(50, 0, 50)) << "no clamping outside play";
}

} // namespace
