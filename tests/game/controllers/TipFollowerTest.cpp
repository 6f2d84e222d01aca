// The tip follower: the remap through its curve, closing on the tip, and ToMin easing back.
#include "game/controllers/TipFollower.h"

#include "engine/Engine.h"
#include "game/controllers/ArmController.h"

#include <gtest/gtest.h>

namespace {

using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;

class TipFollowerTest : public ::testing::Test {
protected:
    TipFollowerTest() {
        engine::GameObject& armObject = engine::GameObject::Create("Arm");
        arm = &armObject.AddComponent<ArmController>();
        arm->SetEnabled(false); // only its tip and its announcement are used
        tip = &engine::GameObject::Create("Tip", &armObject.GetTransform()).GetTransform();
        arm->m_Tip = tip;
        follower = &engine::GameObject::Create("Follower").AddComponent<TipFollower>();
        follower->m_FromZPos = {0, 10};
        follower->m_ToZPos = {2, 12};
        follower->m_ToYPos = {1, 3};
        follower->m_Speed = 1000.0f; // closes in one frame
    }
    glm::vec3 Pos() const { return follower->GetTransform().Position(); }

    engine::Engine engine;
    ArmController* arm = nullptr;
    engine::Transform* tip = nullptr;
    TipFollower* follower = nullptr;
};

TEST_F(TipFollowerTest, CalculateOffsetRemapsThroughTheCurve) {
    struct Case {
        float value, fromMin, fromMax, toMin, toMax, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 0, 4, 2},    // halfway
        {-3, 0, 10, 0, 4, 0},   // clamped below
        {30, 0, 10, 0, 4, 4},   // clamped above
        {7, 7, 7, 1, 5, 1},     // empty range: the lower end
        {-3, 0, -6, 0, -2, -1}, // a mirrored range
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(follower->CalculateOffset(c.value, c.fromMin, c.fromMax, c.toMin, c.toMax), c.expected,
                    1e-5f)
            << c.value;
    }
    follower->m_RemapCurve = engine::AnimationCurve::Linear(0, 0, 1, 3); // overshoots: clamped to 1
    EXPECT_NEAR(follower->CalculateOffset(5, 0, 10, 0, 4), 4, 1e-5f);
}

TEST_F(TipFollowerTest, FollowsTheTipsDepthWithTheRemappedHeightAndDepth) {
    follower->ToMin = 4.0f; // above m_ToZPos.x: not the lower end
    follower->GetTransform().SetPosition({7, 0, 0});
    tip->SetPosition({0, 0, 5});
    engine.Run(2);
    EXPECT_NEAR(Pos().z, 7.0f, 1e-4f) << "halfway between m_ToZPos.x and .y";
    EXPECT_NEAR(Pos().y, 2.0f, 1e-4f);
    EXPECT_NEAR(Pos().x, 7.0f, 1e-4f) << "sideways only when asked";

    follower->ToMin = -8.0f; // below m_ToZPos.x: the lower end, -8 + (12 + 8) / 2
    engine.Run(1);
    EXPECT_NEAR(Pos().z, 2.0f, 1e-4f);

    follower->m_CanMoveHorizontally = true;
    follower->m_HorizontalLimitTarget = {0, 6};
    follower->m_HorizontalLimit = {0, 2};
    tip->SetPosition({-3, 0, 5});
    engine.Run(1);
    EXPECT_NEAR(Pos().x, -1.0f, 1e-4f) << "the left half mirrors the right";
    tip->SetPosition({0, 0, 5});
    engine.Run(1);
    EXPECT_NEAR(Pos().x, -1.0f, 1e-4f) << "a tip on the centre line leaves x alone";

    follower->m_Speed = 6.0f; // k = 0.1 per 60 Hz frame
    tip->SetPosition({0, 0, 10});
    const float before = Pos().z;
    engine.Run(1);
    EXPECT_NEAR(Pos().z, before + (12.0f - before) * 0.1f, 1e-3f);
}

TEST_F(TipFollowerTest, AnAnnouncedToolEasesToMinBackToItsConfiguredValue) {
    follower->ToMin = 1.5f;
    follower->PipeChangeMinValue = -4.0f;
    engine.Run(1);
    EXPECT_EQ(TipFollower::Instance.Get(), follower);
    follower->ToMin = follower->PipeChangeMinValue; // the tool-swap button took a tool
    arm->OnArmStateChanged.Raise(ArmType::SawBlade);
    engine.Run(12); // 0.2 s
    EXPECT_GT(follower->ToMin, -4.0f);
    EXPECT_LT(follower->ToMin, 1.5f);
    engine.Run(14);
    EXPECT_FLOAT_EQ(follower->ToMin, 1.5f);
}

} // namespace
