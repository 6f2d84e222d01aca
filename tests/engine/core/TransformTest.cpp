/*
 * Checks rotations, world poses, parenting and sibling order on transforms of real game objects.
 * The expected numbers fix the conventions that other code relies on: angles in degrees, +z
 * forward, +x right and +y up. Most poses are compared with a tolerance, because turns calculated
 * in floats rarely give exact zeros. The fixture's engine has to exist before an object is
 * created.
 */
#include "engine/core/Transform.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Transform;
namespace math = engine::math;

namespace {

// Each axis is compared on its own, so a failure names the one that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(TransformTest, QuarterTurnAboutYTakesForwardToRight) {
    Transform& t = GameObject::Create("t").GetTransform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    // +90 about x tips forward down, +90 about z turns right to up
    ExpectNear(math::Euler(90, 0, 0) * math::FORWARD, {0, -1, 0});
    ExpectNear(math::Euler(0, 0, 90) * math::RIGHT, {0, 1, 0});
    // look rotation maps +z onto the direction
    ExpectNear(math::LookRotation({1, 0, 0}) * math::FORWARD, {1, 0, 0});
    ExpectNear(math::LookRotation({0, 0, -1}) * math::UP, {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    // Input may lie outside 0 to 360 and comes back wrapped: for {30, 400, -45}, 400 - 360 = 40
    // and -45 + 360 = 315.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},    {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{30, 400, -45}, {30, 40, 315}}, {{0, 180, 0}, {0, 180, 0}},
        {{80, 45, 10}, {80, 45, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        const glm::vec3 e = math::EulerAngles(math::Euler(c.in));
        // The tolerance is wider than the default because the degrees go through a quaternion and
        // back.
        ExpectNear(e, c.out, 2e-3f);
        EXPECT_LT(math::Angle(math::Euler(e), math::Euler(c.in)), 0.01f);
    }
    // Straight down: the turn still round-trips even though the angles are not unique.
    const glm::quat down = math::Euler(90, 30, 20);
    // With x at 90 the y and z turns share one axis, so different pairs describe the same
    // rotation. Only the rotations can be compared, not the angles.
    EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(down)), down), 0.05f);
}

TEST_F(TransformTest, WorldPoseComposesThroughTheHierarchy) {
    Transform& parent = GameObject::Create("parent").GetTransform();
    Transform& child = GameObject::Create("child", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by (10, 0, 0),
    // which gives (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    // Moving the parent later moves the (cached) child.
    parent.SetPosition({0, 5, 0});
    ExpectNear(child.Position(), {2, 5, 0});

    child.SetPosition({0, 5, 4});
    // The offset from the parent is (0, 0, 4). Undoing the quarter turn gives (-4, 0, 0), and
    // dividing by the scale of 2 gives (-2, 0, 0).
    ExpectNear(child.LocalPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& a = GameObject::Create("a").GetTransform();
    a.SetPosition({5, 0, 0});
    a.SetEulerAngles({0, 90, 0});
    Transform& b = GameObject::Create("b").GetTransform();
    b.SetPosition({1, 2, 3});

    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 2, 3});
    // glm takes w first, so this is the identity. b was never turned and must stay so in the world
    // although its new parent is.
    EXPECT_LT(math::Angle(b.Rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    EXPECT_EQ(b.Parent(), &a);

    b.SetParent(nullptr, true);
    ExpectNear(b.Position(), {1, 2, 3});

    b.SetParent(&a, false);
    ExpectNear(b.LocalPosition(), {1, 2, 3});
    // b had no parent, so its local position was (1, 2, 3). The turn maps (x, y, z) to (z, y, -x),
    // here (3, 2, -1), and a adds 5 to x.
    ExpectNear(b.Position(), {5 + 3, 2, -1});

    // A parent cannot go under its own descendant.
    engine::Log::SetEcho(false);
    // b is a child of a at this point, so the call would close a loop. Echo is off just for the
    // refused call and has to be switched on again for later tests.
    a.SetParent(&b);
    engine::Log::SetEcho(true);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform& root = GameObject::Create("root").GetTransform();
    Transform& x = GameObject::Create("x", &root).GetTransform();
    Transform& y = GameObject::Create("y", &root).GetTransform();
    Transform& z = GameObject::Create("z", &root).GetTransform();
    GameObject::Create("leaf", &y);
    EXPECT_EQ(z.GetSiblingIndex(), 2);
    // The order goes from x, y, z to y, z, x here, and to z, y, x after z moves to index 0.
    x.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &y);
    EXPECT_EQ(root.GetChild(2), &x);
    z.SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0), &z);
    EXPECT_EQ(y.GetSiblingIndex(), 1);
    // An index past the end is cut to the last place, which is 2 for three children.
    z.SetSiblingIndex(99);
    EXPECT_EQ(z.GetSiblingIndex(), 2);
    ASSERT_NE(root.Find("y/leaf"), nullptr);
    EXPECT_EQ(root.Find("y/leaf")->GetGameObject().Name(), "leaf");
    EXPECT_EQ(root.Find("x/leaf"), nullptr);

    // Roots keep their order in the scene too.
    Transform& other = GameObject::Create("other").GetTransform();
    EXPECT_EQ(other.GetSiblingIndex(), 1);
    other.SetAsFirstSibling();
    EXPECT_EQ(root.GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentSwitchesTheObjectOff) {
    struct Counter : engine::Component {
        int enabled = 0, disabled = 0;
        void OnEnable() override { ++enabled; }
        void OnDisable() override { ++disabled; }
    };
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& go = GameObject::Create("go");
    auto& c = go.AddComponent<Counter>();
    go.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(go.ActiveInHierarchy());
    // The object's own switch is untouched; it is only off through its parent.
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_EQ(c.disabled, 1);
    go.GetTransform().SetParent(nullptr);
    // The first OnEnable came with AddComponent, the second comes from leaving the inactive
    // parent.
    EXPECT_EQ(c.enabled, 2);
}

} // namespace
