// The chain solver: rebuild and reach, the stretch shares, the follow passes with the root
// coming out of the base and locking, the target's z bound, rotations and the clamped tip turn,
// the zig-zag fold, and the retraction and extension node by node.
#include "game/controllers/ChainIK.h"
#include "game/core/DevelopmentSwitch.h"

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr float TOL = 1e-4f;

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tol) {
    if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol &&
        std::abs(actual.z - expected.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ") within " << tol;
}
#define EXPECT_VEC3_NEAR(actual, expected, tol) EXPECT_TRUE(Near((actual), (expected), (tol)))

class ChainIKTest : public ::testing::Test {
protected:
    // An arm at `root` with `nodes` children (the last one the tip), each facing +z, and the
    // solver rebuilt over them with pieces `length` apart. Stretching is set so that the extra
    // reach is exactly m_StretchedPercentageMin.
    void Build(int nodes, float length, glm::vec3 root = glm::vec3(0.0f)) {
        arm = &GameObject::Create("Arm");
        arm->GetTransform().SetPosition(root);
        for (int i = 0; i < nodes; ++i) {
            GameObject::Create(i == nodes - 1 ? "Tip" : "ArmPiece (" + std::to_string(i) + ")",
                               &arm->GetTransform());
        }
        ik = &arm->AddComponent<ChainIK>();
        target = &GameObject::Create("Target").GetTransform();
        ik->m_Target = target;
        ik->m_StretchRadiusRange = {100.0f, 200.0f};
        ik->m_StretchedPercentageMin = 0.5f;
        ik->m_StretchedPercentageMax = 2.0f;
        ik->UpdateChain(length);
    }

    glm::vec3 P(int i) const { return ik->Chains()[static_cast<std::size_t>(i)].node->Position(); }
    void Place(int i, glm::vec3 p) const { ik->Chains()[static_cast<std::size_t>(i)].node->SetPosition(p); }
    bool Shown(int i) const { return ik->Chains()[static_cast<std::size_t>(i)].isVisible; }
    float Stretched(int i) const { return ik->Chains()[static_cast<std::size_t>(i)].stretchedLength; }
    int Count() const { return static_cast<int>(ik->Chains().size()); }
    // Which nodes are shown, as a string of 0s and 1s, root first.
    std::string Visibility() const {
        std::string s;
        for (int i = 0; i < Count(); ++i) {
            s += Shown(i) ? '1' : '0';
        }
        return s;
    }

    engine::Engine engine;
    GameObject* arm = nullptr;
    ChainIK* ik = nullptr;
    Transform* target = nullptr;
};

TEST_F(ChainIKTest, RebuildLaysEachNodeAlongThePreviousNodesForwardAndShowsIt) {
    arm = &GameObject::Create("Arm");
    arm->GetTransform().SetPosition({2, 0, 3});
    std::vector<Transform*> children;
    for (int i = 0; i < 4; ++i) {
        children.push_back(&GameObject::Create("Node", &arm->GetTransform()).GetTransform());
        if (i > 0) {
            children.back()->SetLocalPosition({5.0f * static_cast<float>(i), 1, 0}); // anywhere
        }
    }
    children[1]->SetLocalRotation(engine::math::Euler(0, 90, 0)); // looks along +x
    children[2]->GetGameObject().SetActive(false);
    ik = &arm->AddComponent<ChainIK>();
    ik->m_StretchRadiusRange = {3.0f, 20.0f};
    ik->m_StretchedPercentageMin = 0.1f;
    ik->m_StretchedPercentageMax = 1.0f;

    ik->UpdateChain(1.5f);

    ASSERT_EQ(Count(), 4);
    EXPECT_VEC3_NEAR(P(0), glm::vec3(2, 0, 3), TOL);
    EXPECT_VEC3_NEAR(P(1), glm::vec3(2, 0, 4.5f), TOL) << "along node 0's +z";
    EXPECT_VEC3_NEAR(P(2), glm::vec3(3.5f, 0, 4.5f), TOL) << "along node 1's +x";
    EXPECT_VEC3_NEAR(P(3), glm::vec3(3.5f, 0, 6), TOL);
    EXPECT_EQ(Visibility(), "1111");
    EXPECT_TRUE(children[2]->GetGameObject().ActiveSelf());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ik->Chains()[static_cast<std::size_t>(i)].length, i == 0 ? 0.0f : 1.5f);
        EXPECT_EQ(Stretched(i), 0.0f) << "no stretch until the first pass";
    }
    EXPECT_FLOAT_EQ(ik->Radius(), 4.75f);
    EXPECT_VEC3_NEAR(ik->InitialRootPos(), glm::vec3(2, 0, 3), TOL);
    EXPECT_VEC3_NEAR(ik->GetInsidePosition(), glm::vec3(2, 0, 2.45f), TOL);
    EXPECT_NEAR(ik->StretchedRadius(), 4.75f + 0.1f + (1.75f / 17.0f) * 0.9f, TOL);
}

TEST_F(ChainIKTest, ExtraReachGrowsFromMinimumToMaximumAcrossTheRadiusRange) {
    struct Case {
        float pieceLength;
        glm::vec2 range;
        float expected; // 4 nodes: rest reach = 3 × length + 0.25
    };
    const Case cases[] = {
        {0.5f, {3, 20}, 1.75f + 0.1f}, // below the range: minimum
        {1.5f, {3, 20}, 4.75f + 0.1f + 0.9f * 1.75f / 17.0f},
        {10.0f, {3, 20}, 30.25f + 1.0f}, // above the range: maximum
        {1.5f, {5, 5}, 4.75f + 0.1f},    // an empty range: minimum
    };
    for (const Case& c : cases) {
        Build(4, c.pieceLength);
        ik->m_StretchRadiusRange = c.range;
        ik->m_StretchedPercentageMin = 0.1f;
        ik->m_StretchedPercentageMax = 1.0f;
        ik->UpdateStretchedAmount();
        EXPECT_NEAR(ik->StretchedRadius(), c.expected, TOL)
            << c.pieceLength << " in " << c.range.x << ".." << c.range.y;
    }
}

TEST_F(ChainIKTest, OverReachIsSharedFromTheTipBackward) {
    Build(9, 1.0f);
    ik->UpdateStretchedLengthForNodes(1.0f);
    const float shares[] = {0.35f, 0.2275f, 0.147875f, 0.096119f, 0.062477f, 0.040610f, 0.075419f};
    for (int k = 0; k < 7; ++k) {
        EXPECT_NEAR(Stretched(8 - k), 1.0f + shares[k], 1e-6f) << "node " << 8 - k;
    }
    EXPECT_EQ(Stretched(1), 0.0f) << "nodes further back keep what they had";
    EXPECT_EQ(Stretched(0), 0.0f);

    // A short chain gives the remainder to the root.
    Build(4, 1.0f);
    ik->UpdateStretchedLengthForNodes(2.0f);
    EXPECT_NEAR(Stretched(3), 1.0f + 0.7f, 1e-6f);
    EXPECT_NEAR(Stretched(2), 1.0f + 0.455f, 1e-6f);
    EXPECT_NEAR(Stretched(1), 1.0f + 0.29575f, 1e-6f);
    EXPECT_NEAR(Stretched(0), 0.0f + 2.0f * 0.274625f, 1e-6f);
}

TEST_F(ChainIKTest, AFarTargetStopsTheTipAtTheStretchedReachAndLocksTheRoot) {
    Build(4, 1.0f); // nodes at z 0, 1, 2, 3; rest reach 3.25, stretched 3.75
    engine.Tick(1.0 / 60);
    ik->m_StretchBackSpeed = 6.0f; // × 1/60 s: a tenth of the way per pass
    target->SetPosition({0, 0, 10});

    ik->FollowTarget();

    // Over-reach 0.5: tip 1.175, node 2 1.11375, node 1 1.0739375, the root the remainder.
    EXPECT_NEAR(Stretched(3), 1.175f, TOL);
    EXPECT_NEAR(Stretched(2), 1.11375f, TOL);
    EXPECT_NEAR(Stretched(1), 1.0739375f, TOL);
    EXPECT_NEAR(Stretched(0), 0.1373125f, TOL);
    // The backward pass hung node 1 at z 1.46125, a full stretched segment from the root, so the
    // forward pass locked the root and laid the chain out from it again.
    EXPECT_TRUE(ik->RootFullyActivatedAfterGettingOut());
    EXPECT_VEC3_NEAR(P(0), glm::vec3(0, 0, 0), TOL);
    EXPECT_VEC3_NEAR(P(1), glm::vec3(0, 0, 1.0739375f), TOL);
    EXPECT_VEC3_NEAR(P(2), glm::vec3(0, 0, 2.1876875f), TOL);
    EXPECT_VEC3_NEAR(P(3), glm::vec3(0, 0, 3.3626875f), TOL);
    // Nothing is held and the arm is over-stretched: the bound eases toward the rest reach.
    EXPECT_NEAR(ik->TargetMaxZPos(), 0.325f, TOL);
}

TEST_F(ChainIKTest, WhileTheScreenIsHeldAnOverStretchedArmKeepsTheBoundOfItsDirection) {
    engine::InputSystem input;
    engine.AddSystem(input);
    {
        engine::ScriptedInput script(input);
        Build(4, 1.0f);
        script.Press(0, {540, 900});
        engine.Tick(1.0 / 60);
        target->SetPosition({0, 0, 10});
        ik->FollowTarget();
        EXPECT_NEAR(ik->TargetMaxZPos(), 4.0f, TOL) << "root z + (3.75 + 0.25) straight ahead";

        script.Release(0, {540, 900});
        engine.Tick(1.0 / 60);
        ik->m_StretchBackSpeed = 6.0f;
        ik->FollowTarget();
        EXPECT_NEAR(ik->TargetMaxZPos(), 4.0f + (3.25f - 4.0f) * 0.1f, TOL) << "let go: it eases back";
    }
    engine.RemoveSystem(input);
}

#ifndef __EMSCRIPTEN__
TEST_F(ChainIKTest, OnTheDesktopWithTheDevelopmentSwitchKeyIRetractsAndKeyOExtends) {
    engine::InputSystem input;
    engine.AddSystem(input);
    {
        engine::ScriptedInput script(input);
        Build(4, 1.0f);
        ik->m_MoveInsideDuration = 0.05f;
        ik->m_MoveOutsideDuration = 0.2f;
        script.KeyPress(engine::KeyCode::I); // a player's I does nothing
        engine.Run(3);
        EXPECT_FALSE(ik->IsGettingInside());
        EXPECT_EQ(Visibility(), "1111");

        Corvane::Core::DevelopmentSwitch::IsOn = true;
        script.KeyPress(engine::KeyCode::I);
        engine.Tick(1.0 / 60);
        EXPECT_TRUE(ik->IsGettingInside());
        ASSERT_TRUE(engine.RunUntil([&] { return !ik->IsGettingInside(); }, 60));
        EXPECT_EQ(Visibility(), "0000");

        script.KeyPress(engine::KeyCode::O);
        engine.Tick(1.0 / 60);
        EXPECT_TRUE(ik->IsGettingOutside());
        EXPECT_TRUE(engine.RunUntil([&] { return ik->m_Update; }, 60));
        Corvane::Core::DevelopmentSwitch::IsOn = false;
    }
    engine.RemoveSystem(input);
}
#endif

TEST_F(ChainIKTest, WithinReachTheBoundFollowsTheTargetsDirectionButNeverDropsBelowHalfTheReach) {
    struct Case {
        glm::vec3 target;
        float expected;
    };
    const Case cases[] = {
        {{0, 0, 2}, 4.0f},    // straight ahead: root z + (3.75 + 0.25)
        {{1, 0, 0}, 1.625f},  // sideways: half the rest reach
        {{0, 0, -2}, 1.625f}, // behind the base
    };
    for (const Case& c : cases) {
        Build(4, 1.0f);
        target->SetPosition(c.target);
        ik->FollowTarget();
        EXPECT_NEAR(ik->TargetMaxZPos(), c.expected, TOL) << c.target.x << "," << c.target.z;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Stretched(i), ik->Chains()[static_cast<std::size_t>(i)].length)
                << "within reach: no stretch";
        }
    }

    // Straight ahead in detail: the tip stops 0.05 short; node 1 came within a segment of the
    // unlocked root, so the root piece trails it instead of locking.
    Build(4, 1.0f);
    target->SetPosition({0, 0, 2});
    ik->FollowTarget();
    EXPECT_FALSE(ik->RootFullyActivatedAfterGettingOut());
    EXPECT_VEC3_NEAR(P(3), glm::vec3(0, 0, 2.05f), TOL);
    EXPECT_VEC3_NEAR(P(2), glm::vec3(0, 0, 1.05f), TOL);
    EXPECT_VEC3_NEAR(P(1), glm::vec3(0, 0, 0.05f), TOL);
    EXPECT_VEC3_NEAR(P(0), glm::vec3(0, 0, -0.95f), TOL);
}

TEST_F(ChainIKTest, WithNoIterationsTheArmNeverFollows) {
    Build(4, 1.0f);
    ik->m_Iteration = 0;
    ik->m_Update = true;
    target->SetPosition({2, 0, 2});
    engine.Run(10);
    EXPECT_VEC3_NEAR(P(3), glm::vec3(0, 0, 3), TOL);
    EXPECT_EQ(ik->TargetMaxZPos(), 0.0f);
}

TEST_F(ChainIKTest, TheBackwardPassStopsAtNodesStillInsideTheBase) {
    struct Case {
        float targetZ;
        std::string shown;
        float z[4];
    };
    const Case cases[] = {
        // Node 1 ends 0.45 from the base point with the root still hidden: the pass stops. (The
        // tip stays hidden: only an extension shows it.)
        {1.05f, "0110", {-0.55f, -1.0f, 0.0f, 1.0f}},
        // Node 1 ends clear of the base: the root is shown and trails node 1 in front of it.
        {2.55f, "1110", {-0.5f, 0.5f, 1.5f, 2.5f}},
    };
    for (const Case& c : cases) {
        Build(4, 1.0f);
        ik->Hide();
        EXPECT_EQ(Visibility(), "0000");
        target->SetPosition({0, 0, c.targetZ});
        ik->FollowTarget();
        EXPECT_EQ(Visibility(), c.shown) << c.targetZ;
        for (int i = 0; i < 4; ++i) {
            EXPECT_VEC3_NEAR(P(i), glm::vec3(0, 0, c.z[i]), TOL);
        }
    }
}

TEST_F(ChainIKTest, TheForwardPassLetsTheRootTrailNodeOneUntilItIsASegmentOut) {
    struct Case {
        const char* what;
        glm::vec3 node0, node1;
        bool shown, locked;
        glm::vec3 expected0, expected1;
    };
    const Case cases[] = {
        {"in front of the root", {0, 0, 0}, {0, 0, 0.4f}, true, false, {0, 0, -0.6f}, {0, 0, 0.4f}},
        {"behind the root", {0, 0, 0}, {0.3f, 0, -0.4f}, false, false, {0, 0, 0}, {0.3f, 0, -0.4f}},
        // Locking keeps the direction read from the old root piece toward node 1.
        {"a segment out", {0.5f, 0, 0}, {0, 0, 1.2f}, true, true, {0, 0, 0}, {-0.5f / 1.3f, 0, 1.2f / 1.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(4, 1.0f);
        target->SetPosition({0, 0, 3});
        ik->FollowTarget(); // stretched lengths back at rest
        ik->GetOutside();   // unlocks the root
        Place(0, c.node0);
        Place(1, c.node1);
        ik->FollowPreviousChain(1);
        EXPECT_EQ(Shown(0), c.shown);
        EXPECT_EQ(ik->RootFullyActivatedAfterGettingOut(), c.locked);
        EXPECT_VEC3_NEAR(P(0), c.expected0, TOL);
        EXPECT_VEC3_NEAR(P(1), c.expected1, TOL);
        EXPECT_NEAR(glm::length(P(2) - P(1)), 1.0f, TOL);
        EXPECT_NEAR(glm::length(P(3) - P(2)), 1.0f, TOL);
    }
}

TEST_F(ChainIKTest, SignedAngleIsPositiveForATurnThatCarriesUOntoV) {
    struct Case {
        glm::vec3 u, v;
        float expected;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90.0f},
        {{1, 0, 0}, {0, 0, 1}, -90.0f},
        {{0, 0, 2}, {0, 0, 1}, 0.0f},
        {{0, 0, 1}, {0, 0, -1}, 180.0f},
        {{0, 0, 1}, {1, 1, 0}, 90.0f}, // the angle between the vectors, not
                                       // their ground shadows
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1e-8f, 0, 0}, {0, 0, 1}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ChainIK::SignedAngle(c.u, c.v), c.expected, 1e-3f);
    }
    // The sign agrees with the world's turns: +90 about up takes +z to +x.
    const glm::vec3 turned = engine::math::AngleAxis(90.0f, engine::math::UP) * engine::math::FORWARD;
    EXPECT_NEAR(ChainIK::SignedAngle(engine::math::FORWARD, turned), 90.0f, 1e-3f);
}

TEST_F(ChainIKTest, NodesLookAlongTheChainAndTheTipTurnsTowardTheTargetWithinItsLimits) {
    Build(4, 1.0f);
    engine.Tick(1.0 / 60);
    Place(0, {0, 0, 0});
    Place(1, {0, 0, 1});
    Place(2, {1, 0, 1});
    Place(3, {1, 0, 2});
    ik->m_TipAngleLimit = {-20.0f, 30.0f};
    ik->m_TipRotateSpeed = 30.0f; // × 1/60 s: half the way per frame
    ik->MaintainRotation(true);
    EXPECT_VEC3_NEAR(ik->Chains()[0].node->Forward(), glm::vec3(0, 0, 1), TOL);
    EXPECT_VEC3_NEAR(ik->Chains()[1].node->Forward(), glm::vec3(1, 0, 0), TOL);
    EXPECT_VEC3_NEAR(ik->Chains()[1].node->Up(), glm::vec3(0, 1, 0), TOL);
    EXPECT_VEC3_NEAR(ik->Chains()[3].node->Forward(), glm::vec3(0, 0, 1), TOL) << "along the last segment";

    auto tipForwardAt = [](float degrees) {
        return glm::vec3(std::sin(glm::radians(degrees)), 0, std::cos(glm::radians(degrees)));
    };
    ik->m_Update = true;
    target->SetPosition({5, 0, 2}); // 90 degrees to the right: clamped to 30
    ik->MaintainRotation(false);
    EXPECT_VEC3_NEAR(ik->Chains()[3].node->Forward(), tipForwardAt(15.0f), TOL);
    ik->MaintainRotation(false);
    EXPECT_VEC3_NEAR(ik->Chains()[3].node->Forward(), tipForwardAt(22.5f), TOL);

    target->SetPosition({-5, 0, 2}); // to the left: clamped to -20
    ik->MaintainRotation(false);
    EXPECT_VEC3_NEAR(ik->Chains()[3].node->Forward(), tipForwardAt(22.5f + (-20.0f - 22.5f) * 0.5f), TOL);

    ik->m_Update = false; // not following: the tip simply looks along the chain
    ik->MaintainRotation(false);
    EXPECT_VEC3_NEAR(ik->Chains()[3].node->Forward(), glm::vec3(0, 0, 1), TOL);
}

TEST_F(ChainIKTest, TheZigZagStepsOneUnitAtATimeWithAShallowerFirstBend) {
    // Five nodes fold with the midpoint of the two angles: 40 degrees, the first bend 26.
    Build(5, 0.5f, {1, 0, 2});
    ik->m_RetractAngle = {60.0f, 20.0f};
    ik->Hide();
    ik->m_Update = true;
    target->SetPosition({9, 0, 9});

    ik->GetInZigZagShape(false);

    EXPECT_FALSE(ik->m_Update);
    EXPECT_TRUE(ik->RootFullyActivatedAfterGettingOut());
    EXPECT_EQ(Visibility(), "11111");
    const float s26 = std::sin(glm::radians(26.0f)), c26 = std::cos(glm::radians(26.0f));
    const float s40 = std::sin(glm::radians(40.0f)), c40 = std::cos(glm::radians(40.0f));
    const glm::vec3 p0 = P(0);
    const glm::vec3 p1 = p0 + glm::vec3(s26, 0, c26);
    const glm::vec3 p2 = p1 + glm::vec3(-s40, 0, c40);
    const glm::vec3 p3 = p2 + glm::vec3(s40, 0, c40);
    const glm::vec3 p4 = p3 + glm::vec3(-s40, 0, c40);
    EXPECT_VEC3_NEAR(P(1), p1, TOL);
    EXPECT_VEC3_NEAR(P(2), p2, TOL);
    EXPECT_VEC3_NEAR(P(3), p3, TOL);
    EXPECT_VEC3_NEAR(P(4), p4, TOL);
    EXPECT_VEC3_NEAR(ik->Chains()[0].node->Forward(), glm::vec3(s26, 0, c26), TOL) << "rotations set at once";

    engine.Tick(1.0 / 60); // the delayed call of 0 s runs at the frame's tween update
    EXPECT_TRUE(ik->m_Update);
    EXPECT_VEC3_NEAR(target->Position(), p4, TOL) << "the target waits on the tip";

    // Ten nodes or more fold with the second angle.
    Build(12, 1.0f);
    ik->m_RetractAngle = {60.0f, 20.0f};
    ik->GetInZigZagShape(false);
    for (int i = 1; i < 12; ++i) {
        const glm::vec3 step = P(i) - P(i - 1);
        const float bend = glm::degrees(std::atan2(step.x, step.z));
        EXPECT_NEAR(glm::length(step), 1.0f, TOL);
        EXPECT_NEAR(bend, (i == 1 ? 13.0f : 20.0f) * (i % 2 == 1 ? 1.0f : -1.0f), 1e-3f) << i;
    }
}

TEST_F(ChainIKTest, AnAnimatedFoldResumesFollowingAfterHalfASecondOfRealTime) {
    Build(5, 1.0f);
    ik->m_RetractAngle = {40.0f, 40.0f};
    ik->GetInZigZagShape(true);
    const glm::vec3 last = P(0) + glm::vec3(0, 0, 4.0f * std::cos(glm::radians(40.0f))) +
                           glm::vec3(std::sin(glm::radians(26.0f)) - std::sin(glm::radians(40.0f)), 0,
                                     std::cos(glm::radians(26.0f)) - std::cos(glm::radians(40.0f)));
    engine.Run(27); // 0.45 s
    EXPECT_FALSE(ik->m_Update);
    engine.Run(6);
    EXPECT_TRUE(ik->m_Update);
    EXPECT_VEC3_NEAR(target->Position(), last, 1e-3f);
}

TEST_F(ChainIKTest, RetractionSlidesTheNodesInRootFirstAndCallsBackOnce) {
    Build(4, 1.0f);
    ik->m_MoveInsideDuration = 0.1f;
    ik->m_Update = true;
    int completed = 0;
    ik->GetInside([&] { ++completed; });
    EXPECT_FALSE(ik->m_Update);
    EXPECT_TRUE(ik->IsGettingInside());
    EXPECT_FALSE(ik->RootFullyActivatedAfterGettingOut());

    std::vector<std::string> seen{Visibility()};
    for (int frame = 0; frame < 60 && ik->IsGettingInside(); ++frame) {
        engine.Tick(1.0 / 60);
        if (Visibility() != seen.back()) {
            seen.push_back(Visibility());
            // The node after the one just gone in has trailed it at about its rest length.
            const int gone = static_cast<int>(seen.size()) - 2;
            if (gone + 1 < Count()) {
                EXPECT_NEAR(glm::length(P(gone + 1) - ik->GetInsidePosition()), 1.0f, 0.3f)
                    << "after node " << gone;
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1111", "0111", "0011", "0001", "0000"}));
    EXPECT_FALSE(ik->IsGettingInside());
    EXPECT_EQ(completed, 1);
    EXPECT_VEC3_NEAR(P(0), ik->InitialRootPos(), TOL) << "the root waits at the root position, hidden";
    for (int i = 1; i < 4; ++i) {
        EXPECT_VEC3_NEAR(P(i), ik->GetInsidePosition(), TOL);
    }
    engine.Run(30);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ik->m_Update) << "a retraction does not resume following";
}

TEST_F(ChainIKTest, RetractingAgainMidwayStartsOverInsteadOfRunningTwice) {
    Build(4, 1.0f);
    ik->m_MoveInsideDuration = 0.1f;
    int first = 0, second = 0;
    ik->GetInside([&] { ++first; });
    engine.Run(8); // node 0 is in, node 1 sliding
    ik->GetInside([&] { ++second; });
    EXPECT_EQ(ik->ChunkIndexToMoveInside(), 0);
    EXPECT_TRUE(engine.RunUntil([&] { return !ik->IsGettingInside(); }, 120));
    engine.Run(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Visibility(), "0000");
}

TEST_F(ChainIKTest, ExtensionPullsThePiecesOutOneAtATimeBehindTheTip) {
    Build(4, 1.0f);
    ik->m_MoveOutsideDuration = 1.0f;
    ik->Hide();
    target->SetPosition({7, 0, 7});

    ik->GetOutside();
    EXPECT_TRUE(ik->IsGettingOutside());
    EXPECT_FALSE(ik->RootFullyActivatedAfterGettingOut());
    EXPECT_EQ(Visibility(), "0001") << "the tip comes out first";
    EXPECT_VEC3_NEAR(P(0), ik->InitialRootPos(), TOL);

    std::vector<std::string> seen{Visibility()};
    for (int frame = 0; frame < 90 && ik->IsGettingOutside(); ++frame) {
        engine.Tick(1.0 / 60);
        if (Visibility() != seen.back()) {
            seen.push_back(Visibility());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0001", "0011", "0111"}));
    EXPECT_FALSE(ik->IsGettingOutside());
    EXPECT_TRUE(ik->m_Update);
    EXPECT_VEC3_NEAR(P(3), ik->InitialRootPos() + glm::vec3(0, 0, 1), TOL);
    EXPECT_VEC3_NEAR(target->Position(), P(3), TOL);
    EXPECT_NEAR(glm::length(P(2) - P(3)), 1.0f, 1e-3f);
}

TEST_F(ChainIKTest, ADestroyedNodeStopsTheSolverInsteadOfCrashingIt) {
    Build(4, 1.0f);
    ik->m_Update = true;
    target->SetPosition({1, 0, 2});
    engine::Object::DestroyImmediate(&ik->Chains()[2].node->GetGameObject());
    ik->GetInside(nullptr);
    ik->GetOutside();
    ik->GetInZigZagShape(false);
    engine.Run(5);
    EXPECT_VEC3_NEAR(P(3), glm::vec3(0, 0, 3), TOL);
}

} // namespace
