/*
 * Runs small scenes through a PhysicsWorld one step at a time and checks trigger callbacks, layer
 * filtering, forces and spin, and how poses pass between transforms and bodies. Objects built by
 * the fixture's Make carry a TriggerLog, and all of these append to one shared list, so a test can
 * read which callbacks came and in what order. That list and the layer matrix are static and
 * outlast a test, which is why SetUp puts both back. Changes to a scene are mostly read after the
 * next Step, while a collider that leaves is reported at once.
 */
#include "engine/physics/Physics.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::SphereCollider;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One list for every TriggerLog keeps the order of callbacks across objects. It lives as long as
// the process, so tests clear it themselves.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Writes "<own object> <phase> <other object>" for every trigger callback it gets.
class TriggerLog : public engine::Component {
public:
    // Optional hook that lets a test look at the other collider, or change the scene, from inside
    // a callback.
    std::function<void(const char*, Collider&)> onCallback;
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }

private:
    void Add(const char* phase, Collider& other) {
        // Logged before the hook runs: a hook that switches a collider off sets off more
        // callbacks, and their entries must come after the one that caused them.
        Log().push_back(fmt::format("{} {} {}", GetGameObject().Name(), phase, other.GetGameObject().Name()));
        if (onCallback) {
            onCallback(phase, other);
        }
    }
};

int Count(const std::string& entry) {
    int n = 0;
    for (const auto& e : Log()) {
        // Adds 1 for an entry that matches as a whole and 0 otherwise.
        n += e == entry;
    }
    return n;
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        Physics::ResetLayerCollisionMatrix();
        engine.AddSystem(physics);
    }
    void TearDown() override {
        engine.RemoveSystem(physics);
        // Also resets after the test, so that tests outside this fixture do not inherit ignored
        // layers.
        Physics::ResetLayerCollisionMatrix();
    }
    // One frame of exactly one physics step.
    void Step(int steps = 1) {
        // Separate ticks give every step a frame of its own, so stay counts can be compared
        // directly with the number of steps.
        for (int i = 0; i < steps; ++i) {
            engine.Tick(0.02);
        }
    }
    // Objects that should stay out of the log, such as floors, are created with GameObject::Create
    // instead, without a TriggerLog.
    static GameObject& Make(const std::string& name, glm::vec3 position, int layer = 0) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        object.AddComponent<TriggerLog>();
        return object;
    }
    // The size is a full edge length: {1, 1, 1} reaches 0.5 from the centre along each axis.
    static BoxCollider& TriggerBox(GameObject& object, glm::vec3 size) {
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        return box;
    }
    static Rigidbody& Body(GameObject& object, bool kinematic, bool gravity = true) {
        auto& body = object.AddComponent<Rigidbody>();
        body.SetIsKinematic(kinematic);
        body.SetUseGravity(gravity);
        return body;
    }

    // The world is declared after the engine and so destroyed first; TearDown has taken it out of
    // the engine by then.
    engine::Engine engine;
    engine::PhysicsWorld physics;
};

TEST_F(PhysicsWorldTest, EveryColliderInsideATriggerIsReportedToBothSidesEveryStepEvenAsleep) {
    GameObject& volume = Make("volume", {0, 0, 0});
    TriggerBox(volume, {4, 4, 4});
    // Inside, in every way a collider can be there.
    GameObject& still = Make("still", {1, 1, 0}); // no body
    still.AddComponent<SphereCollider>().SetRadius(0.2f);
    GameObject& carried = Make("carried", {-1, 0, 1}); // kinematic body
    Body(carried, true);
    carried.AddComponent<CapsuleCollider>().SetHeight(1.0f);
    GameObject& floating = Make("floating", {0, -1, -1}); // dynamic, weightless
    Body(floating, false, false);
    floating.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    GameObject& sleeper = Make("sleeper", {1, -1.8f, 1}); // dynamic, comes to rest on the floor
    Body(sleeper, false);
    // Its bottom is at -1.8 - 0.25 = -2.05, level with the floor's top, so it hardly moves. The
    // volume ends at -2, so the ball overlaps it throughout.
    sleeper.AddComponent<SphereCollider>().SetRadius(0.25f);
    GameObject& floor = GameObject::Create("floor");
    floor.GetTransform().SetPosition({0, -2.55f, 0}); // top at -2.05, just below the volume
    floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    GameObject& outside = Make("outside", {5, 0, 0});
    // Reaches in to x = 4.5, well short of the volume's side at 2.
    outside.AddComponent<SphereCollider>().SetRadius(0.5f);

    const int steps = 200; // long enough for the resting body to fall asleep
    Step(steps);

    // Without a sleeping body here the stay counts below would not show that sleep leaves the
    // reports alone.
    EXPECT_TRUE(sleeper.GetComponent<Rigidbody>()->IsSleeping());
    for (const char* name : {"still", "carried", "floating", "sleeper"}) {
        EXPECT_EQ(Count(fmt::format("volume enter {}", name)), 1) << name;
        // The step that brings the enter brings a stay as well, so the stays equal the steps
        // exactly.
        EXPECT_EQ(Count(fmt::format("volume stay {}", name)), steps) << name;
        EXPECT_EQ(Count(fmt::format("{} enter volume", name)), 1) << name;
        EXPECT_EQ(Count(fmt::format("{} stay volume", name)), steps) << name;
        EXPECT_EQ(Count(fmt::format("volume exit {}", name)), 0) << name;
    }
    EXPECT_EQ(Count("volume stay outside"), 0);
    EXPECT_EQ(Count("outside stay volume"), 0);
    // A pair counts once although both sides are told. The floor ends 0.05 below the volume and
    // adds none.
    EXPECT_EQ(physics.TriggerContactCount(), 4u);
    // The solid floor and the resting body are not a trigger pair.
    EXPECT_EQ(Count("sleeper stay floor"), 0);
}

TEST_F(PhysicsWorldTest, EnterComesInTheFirstStepOfContactAndExitInTheStepAfterParting) {
    GameObject& volume = Make("volume", {0, 0, 0});
    TriggerBox(volume, {1, 1, 1});
    GameObject& ball = Make("ball", {3, 0, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    Step();
    EXPECT_THAT(Log(), IsEmpty());

    ball.GetTransform().SetPosition({0.6f, 0, 0}); // 0.15 deep
    Step();
    // Both sides hear the enter before either hears a stay, and all four callbacks come in the
    // same step.
    EXPECT_THAT(
        Log(), ElementsAre("volume enter ball", "ball enter volume", "volume stay ball", "ball stay volume"));
    Log().clear();
    ball.GetTransform().SetPosition({0.753f, 0, 0}); // 0.003 apart: Bullet keeps a point, not touching
    Step();
    EXPECT_THAT(Log(), ElementsAre("volume exit ball", "ball exit volume"));
    Log().clear();
    // One more step apart must add nothing: the exit is reported once.
    Step();
    EXPECT_THAT(Log(), IsEmpty());
}

// A collider that goes while inside ends its contacts at once, and nothing refers to it after.
struct LeaveCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* how;
    std::function<void(GameObject&)> leave;
    bool leaverHearsIt; // the leaving collider's own object is still there to be told
};

class Leaving : public PhysicsWorldTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, EndsTheContactAtOnceForTheSurvivorAndNeverReportsTheColliderAgain) {
    GameObject& volume = Make("volume", {0, 0, 0});
    TriggerBox(volume, {2, 2, 2});
    GameObject& ball = Make("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    Step(3);
    // Contact must exist before the collider leaves, or the checks that follow would prove
    // nothing.
    ASSERT_EQ(Count("volume stay ball"), 3);
    Log().clear();

    // The survivor may look at the leaving collider during its exit: it is still alive.
    std::string seen;
    volume.GetComponent<TriggerLog>()->onCallback = [&](const char* phase, Collider& other) {
        if (std::string(phase) == "exit") {
            seen = other.GetGameObject().Name();
        }
    };
    // No step is run between this call and the checks, so the exits have to be sent from within
    // it.
    GetParam().leave(ball);
    if (GetParam().leaverHearsIt) {
        EXPECT_THAT(Log(), ElementsAre("volume exit ball", "ball exit volume"));
    } else {
        EXPECT_THAT(Log(), ElementsAre("volume exit ball"));
    }
    EXPECT_EQ(seen, "ball");
    EXPECT_EQ(physics.TriggerContactCount(), 0u);
    Log().clear();
    // Further steps would bring up any contact that still referred to the collider, which may be
    // destroyed by now.
    Step(3);
    EXPECT_THAT(Log(), IsEmpty());
}

// The first two cases take away only the collider, so the ball's TriggerLog still hears the exit.
// The last two switch off or destroy the whole object, its TriggerLog included, and only the
// volume is told.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorldTest, Leaving,
    ::testing::Values(
        LeaveCase{"ColliderSwitchedOff",
                  [](GameObject& o) { o.GetComponent<SphereCollider>()->SetEnabled(false); }, true},
        LeaveCase{"ColliderDestroyed",
                  [](GameObject& o) { engine::Object::DestroyImmediate(o.GetComponent<SphereCollider>()); },
                  true},
        LeaveCase{"ObjectSwitchedOff", [](GameObject& o) { o.SetActive(false); }, false},
        LeaveCase{"ObjectDestroyed", [](GameObject& o) { engine::Object::DestroyImmediate(&o); }, false}),
    [](const auto& info) { return std::string(info.param.how); });

TEST_F(PhysicsWorldTest, AColliderSwitchedBackOnEntersAgainAtTheNextStep) {
    GameObject& volume = Make("volume", {0, 0, 0});
    TriggerBox(volume, {2, 2, 2});
    GameObject& ball = Make("ball", {0, 0, 0});
    auto& sphere = ball.AddComponent<SphereCollider>();
    Step();
    sphere.SetEnabled(false);
    // Only the volume's box is left.
    EXPECT_EQ(physics.ColliderCount(), 1u) << "a switched-off collider leaves the world";
    // Drops the exits that switching off sent at once, so the list holds just what the return
    // brings.
    Log().clear();
    sphere.SetEnabled(true);
    Step();
    EXPECT_THAT(
        Log(), ElementsAre("volume enter ball", "ball enter volume", "volume stay ball", "ball stay volume"));
}

TEST_F(PhysicsWorldTest, ACallbackThatSwitchesOffTheOtherColliderEndsItsContactsInTheSameStep) {
    GameObject& volume = Make("volume", {0, 0, 0});
    TriggerBox(volume, {2, 2, 2});
    GameObject& ball = Make("ball", {0.2f, 0, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    GameObject& stone = Make("stone", {-0.2f, 0, 0});
    stone.AddComponent<SphereCollider>().SetRadius(0.3f);
    Step();
    // The first step's enters and stays came before the hook was set and are not part of the
    // check.
    Log().clear();
    volume.GetComponent<TriggerLog>()->onCallback = [&](const char* phase, Collider& other) {
        // The exit sent from inside this hook calls the hook again; acting on stays alone keeps it
        // from switching the collider off a second time.
        if (std::string(phase) == "stay" && other.GetGameObject().Name() == "ball") {
            // The world is still working through this step's contacts here. The exits are logged
            // inside this call, and the stay that the ball would have received next must be
            // dropped.
            other.SetEnabled(false);
        }
    };
    Step();
    // The ball is told of its exit and gets no stay after it; the stone carries on.
    EXPECT_THAT(Log(), ElementsAre("volume stay ball", "volume exit ball", "ball exit volume",
                                   "volume stay stone", "stone stay volume"));
}

TEST_F(PhysicsWorldTest, IgnoredLayerPairsNeitherReportTriggersNorCollide) {
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and asked as (9, 8): the pair has no direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    GameObject& volume = Make("volume", {0, 0, 0}, 8);
    TriggerBox(volume, {2, 2, 2});
    GameObject& ignored = Make("ignored", {0.5f, 0, 0}, 9);
    // Spans x 0.2 to 0.8, well inside the volume, so only the layers keep it from being reported.
    ignored.AddComponent<SphereCollider>().SetRadius(0.3f);
    GameObject& seen = Make("seen", {-0.5f, 0, 0}, 10);
    seen.AddComponent<SphereCollider>().SetRadius(0.3f);
    Step(2);
    EXPECT_EQ(Count("volume stay seen"), 2);
    EXPECT_EQ(Count("volume stay ignored"), 0);
    EXPECT_EQ(Count("ignored stay volume"), 0);

    // Moving a collider onto an ignored layer ends its contacts; the matrix can be changed back.
    Log().clear();
    // Layers 8 and 9 ignore each other, so the contact ends although nothing has moved.
    seen.SetLayer(9);
    Step();
    EXPECT_THAT(Log(), ElementsAre("volume exit seen", "seen exit volume"));
    Log().clear();
    // Both spheres are on layer 9 now and have stood inside the volume all along; lifting the
    // filter alone has to bring their enters.
    Physics::IgnoreLayerCollision(8, 9, false);
    Step();
    EXPECT_EQ(Count("volume enter ignored"), 1);
    EXPECT_EQ(Count("volume enter seen"), 1);
}

// A layer given only what it must meet pairs with nothing else, from either side, triggers
// included; the other layers keep what they had with each other.
TEST_F(PhysicsWorldTest, ALayerMaskSetsWhatTheLayerMeetsInBothDirections) {
    constexpr int VOLUMES = 11, TOOLS = 7, FIELD = 6;
    // Bit n of the mask stands for layer n, so only bit 7 is set. The layer does not even meet
    // itself.
    Physics::SetLayerCollisionMask(VOLUMES, 1u << TOOLS);
    for (int layer = 0; layer < Physics::LAYER_COUNT; ++layer) {
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(VOLUMES, layer), layer != TOOLS) << layer;
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(layer, VOLUMES), layer != TOOLS) << layer;
    }
    // Two layers that the call did not name still meet.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(FIELD, 0));

    GameObject& volume = Make("volume", {0, 0, 0}, VOLUMES);
    TriggerBox(volume, {2, 2, 2});
    GameObject& trunk = Make("trunk", {0, 0, 0}, FIELD); // static, inside the volume
    trunk.AddComponent<BoxCollider>().SetSize({0.5f, 2, 0.5f});
    GameObject& money = Make("money", {0.5f, 0, 0}); // dynamic, inside the volume and the tool
    Body(money, false, false);
    // Spans x 0.3 to 0.7, clear of the trunk's side at 0.25, so no collision pushes it about.
    money.AddComponent<SphereCollider>().SetRadius(0.2f);
    GameObject& tool = Make("tool", {0.6f, 0, 0}, TOOLS);
    tool.AddComponent<SphereCollider>().SetRadius(0.3f);
    // The tool is a trigger as well as the volume, and a pair of two triggers is still reported to
    // both.
    tool.GetComponent<SphereCollider>()->SetIsTrigger(true);
    Step();
    // The exact list also rules out any entry for the trunk, or between the money and the volume,
    // although both stand inside it.
    EXPECT_THAT(Log(),
                ElementsAre("volume enter tool", "tool enter volume", "volume stay tool", "tool stay volume",
                            "money enter tool", "tool enter money", "money stay tool", "tool stay money"));
    EXPECT_EQ(physics.TriggerContactCount(), 2u);
}

TEST_F(PhysicsWorldTest,
       AnExplosionThrowsBodiesStraightOutwardWithLinearFalloffAndSparesThoseBeyondItsRadius) {
    const glm::vec3 centre{1, 2, 3};
    struct Ball {
        glm::vec3 offset;
        Rigidbody* body = nullptr;
    };
    // Distances 1, 2, 3 and 0 against a radius of 2.5: two partial pushes, one ball out of reach
    // and one right at the centre.
    std::vector<Ball> balls = {{{1, 0, 0}}, {{0, -2, 0}}, {{0, 0, 3}}, {{0, 0, 0}}};
    for (Ball& b : balls) {
        GameObject& object = Make("ball", centre + b.offset);
        object.AddComponent<SphereCollider>().SetRadius(0.1f);
        b.body = &Body(object, false, false);
    }
    Step();
    const float force = 50, radius = 2.5f, step = 0.02f;
    for (Ball& b : balls) {
        b.body->AddExplosionForce(force, centre, radius);
    }
    Step(); // a Force acts over the one step: speed = force * falloff * step / mass
    for (const Ball& b : balls) {
        const float d = glm::length(b.offset);
        const glm::vec3 v = b.body->Velocity();
        if (d >= radius) {
            EXPECT_EQ(v, glm::vec3(0.0f)) << "beyond the radius";
            // Compared exactly: without gravity or a push the ball may not have drifted at all, in
            // either step.
            EXPECT_EQ(b.body->GetTransform().Position(), centre + b.offset);
            continue;
        }
        // At the centre the offset has no direction and dividing by d would give 0 / 0, so that
        // case is handled apart.
        const glm::vec3 away = d > 0 ? b.offset / d : glm::vec3(0, 1, 0); // at the centre: up
        // At distance 1 the falloff is 1 - 1 / 2.5 = 0.6 and the speed 50 * 0.6 * 0.02 = 0.6; at
        // distance 2 it is 0.2, and at the centre the full 1.0. The body's mass is left at 1.
        EXPECT_NEAR(glm::length(v), force * (1 - d / radius) * step, 1e-4f) << d;
        EXPECT_GT(glm::dot(glm::normalize(v), away), 0.9999f) << d;
        const glm::vec3 moved = b.body->GetTransform().Position() - (centre + b.offset);
        EXPECT_GT(glm::dot(moved, away), 0.0f) << "written back outward, " << d;
    }
}

TEST_F(PhysicsWorldTest, ATorqueImpulseSpinsABodyAboutItsAxis) {
    GameObject& object = Make("spinner", {0, 0, 0});
    object.AddComponent<SphereCollider>().SetRadius(0.5f);
    Rigidbody& body = Body(object, false, false);
    body.SetAngularDrag(0);
    // The default limit of 7 rad/s would cut off the 10 rad/s expected below.
    body.SetMaxAngularVelocity(100);
    body.AddTorque({0, 1, 0}, engine::ForceMode::Impulse);
    // Read before any step: an impulse changes the velocity at once. A torque impulse of 1 over an
    // inertia of 0.1 gives 10 rad/s.
    const glm::vec3 w = body.AngularVelocity(); // solid ball: I = 2/5 m r^2 = 0.1
    EXPECT_NEAR(w.y, 10.0f, 1e-3f);
    EXPECT_NEAR(w.x, 0.0f, 1e-6f);
    Step(5);
    // Five steps last 0.1 s, so at 10 rad/s without drag the body turns by 1 rad, about 57.3
    // degrees.
    EXPECT_NEAR(glm::degrees(glm::angle(object.GetTransform().Rotation())), glm::degrees(10.0f * 0.1f), 0.5f);
}

// A light body kicked hard spins no faster than its limit (7 rad/s unless set), from the very
// first step on, whatever direction the kick had.
TEST_F(PhysicsWorldTest, SpinIsHeldToTheBodysLimit) {
    GameObject& object = Make("spinner", {0, 0, 0});
    object.AddComponent<SphereCollider>().SetRadius(0.5f);
    Rigidbody& body = Body(object, false, false);
    // With no drag, only the limit can slow the spin.
    body.SetAngularDrag(0);
    EXPECT_FLOAT_EQ(body.MaxAngularVelocity(), 7.0f);
    body.AddTorque({30, 40, 0}, engine::ForceMode::Impulse); // 500 rad/s about (0.6, 0.8, 0)
    Step(1);
    const glm::vec3 w = body.AngularVelocity();
    EXPECT_NEAR(glm::length(w), 7.0f, 1e-3f);
    // The length of the spin is cut, not each axis: capping x and y at 7 separately would turn the
    // axis to (0.71, 0.71, 0) and fail here.
    EXPECT_NEAR(glm::dot(glm::normalize(w), glm::vec3(0.6f, 0.8f, 0.0f)), 1.0f, 1e-4f);
    // A limit set below the current spin takes hold in the next step, without a new torque.
    body.SetMaxAngularVelocity(2);
    Step(1);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 2.0f, 1e-3f);
}

// Kinematic bodies and colliders without bodies are where game code puts them.
class Following : public PhysicsWorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Following, MovedCollidersMeetTriggersWhereTheirTransformsAre) {
    const bool kinematicBody = GetParam();
    GameObject& volume = Make("volume", {5, 0, 0});
    TriggerBox(volume, {1, 1, 1});
    GameObject& mover = Make("mover", {0, 0, 0});
    if (kinematicBody) {
        // Without a body the collider alone has to follow its transform; the rest of the test is
        // the same for both.
        Body(mover, true);
    }
    mover.AddComponent<CapsuleCollider>().SetRadius(0.25f); // reaches 0.25 along x
    std::vector<int> enteredAt;
    volume.GetComponent<TriggerLog>()->onCallback = [&](const char* phase, Collider&) {
        if (std::string(phase) == "enter") {
            // Turns the position back into the step number. Adding 0.5 rounds to the nearest,
            // since 4.3 held as a float may come out just under 43. At step 42 the centre is at
            // 4.2, still short of 4.25, so 43 is the first to touch.
            enteredAt.push_back(static_cast<int>(mover.GetTransform().Position().x * 10 + 0.5f));
        }
    };
    for (int i = 1; i <= 60; ++i) {
        mover.GetTransform().SetPosition({0.1f * i, 0, 0});
        Step();
        EXPECT_NEAR(mover.GetTransform().Position().x, 0.1f * i, 1e-5f) << "physics never moves it";
    }
    // The capsule's edge passes 4.5 when its centre is past 4.25.
    EXPECT_THAT(enteredAt, ElementsAre(43));
    EXPECT_EQ(Count("volume exit mover"), 1); // left beyond 5.75
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorldTest, Following, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "KinematicBody" : "NoBody"; });

// Colliders that stand still are not placed again each step; one that stood for a long time must
// still be found where it goes, whether it is moved through an ancestor or resized.
TEST_F(PhysicsWorldTest, AColliderThatStoodStillIsFoundOnceMovedThroughItsParentOrResized) {
    GameObject& volume = Make("volume", {0, 0, 0});
    TriggerBox(volume, {1, 1, 1});
    GameObject& holder = GameObject::Create("holder");
    holder.GetTransform().SetPosition({3, 0, 0});
    GameObject& stone = Make("stone", {0, 0, 0});
    // With false the stone keeps its local position (0, 0, 0) and so moves to the holder at x = 3.
    // Keeping its world position would leave it inside the volume, and the log would not stay
    // empty.
    stone.GetTransform().SetParent(&holder.GetTransform(), false);
    stone.AddComponent<SphereCollider>().SetRadius(0.2f);
    GameObject& ball = Make("ball", {-2, 0, 0});
    auto& ballShape = ball.AddComponent<SphereCollider>();
    ballShape.SetRadius(0.2f);
    // A long stand before the change, so that both colliders count as still.
    Step(20);
    EXPECT_THAT(Log(), IsEmpty());
    // Only the parent's transform is touched. The stone now spans x 0.2 to 0.6, and the volume
    // ends at 0.5.
    holder.GetTransform().SetPosition({0.4f, 0, 0});
    ballShape.SetRadius(1.8f); // reaches -0.2
    Step();
    EXPECT_EQ(Count("volume enter stone"), 1);
    EXPECT_EQ(Count("volume enter ball"), 1);
    holder.GetTransform().SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Count("volume exit stone"), 1);
    // The ball was not changed again and must stay in contact while the stone leaves.
    EXPECT_EQ(Count("volume exit ball"), 0);
}

TEST_F(PhysicsWorldTest, AKinematicBodyPushesADynamicOneAndReportsTheVelocityOfItsMoves) {
    GameObject& pusher = Make("pusher", {0, 0, 0});
    Rigidbody& kinematic = Body(pusher, true);
    pusher.AddComponent<BoxCollider>();
    GameObject& ball = Make("ball", {1.2f, 0, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    Body(ball, false, false);
    for (int i = 1; i <= 30; ++i) {
        // The body is moved through its transform and is given no velocity, so the one checked
        // below has to come from these moves: 0.05 / 0.02 = 2.5.
        pusher.GetTransform().SetPosition({0.05f * i, 0, 0}); // 2.5 m/s
        Step();
    }
    EXPECT_NEAR(kinematic.Velocity().x, 2.5f, 1e-3f);
    // The box's centre ends at 0.05 * 30 = 1.5; the other 0.5 is for its front half.
    EXPECT_GT(ball.GetTransform().Position().x, 1.5f + 0.5f) << "pushed ahead of the box";
}

TEST_F(PhysicsWorldTest, DynamicBodiesFallAndWriteTheirPosesBackIntoTheHierarchy) {
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // Turning by 90 degrees about y takes local z to world x. The pose written back therefore has
    // to pass through the parent's rotation as well as its offset.
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 20, 1}); // world (11, 20, 0)
    child.AddComponent<SphereCollider>();
    Rigidbody& body = Body(child, false);
    body.SetAngularDrag(0);
    Step(50); // 1 s of free fall: semi-implicit Euler drops g * dt^2 * n (n + 1) / 2
    const glm::vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 11.0f, 1e-4f);
    // 0.0004 is the step squared and 1275 is 50 * 51 / 2, a drop of about 5.003. The exact formula
    // g * t^2 / 2 would give 4.905, well outside the tolerance.
    EXPECT_NEAR(p.y, 20.0f - 9.81f * 0.0004f * 1275.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);

    // Moving the transform teleports the body and keeps its velocity.
    child.GetTransform().SetPosition({0, 100, 0});
    Step();
    // The speed kept from the fall, 9.81, grows by 9.81 * 0.02 and then acts for one step, a drop
    // of about 0.2. A body that had lost its velocity would drop only 0.004.
    EXPECT_NEAR(child.GetTransform().Position().y, 100.0f - (9.81f + 9.81f * 0.02f) * 0.02f, 1e-3f);
    EXPECT_NEAR(child.GetTransform().Position().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, AColliderOffsetAndScaleFollowTheTransform) {
    GameObject& holder = GameObject::Create("holder");
    GameObject& volume = Make("volume", {0, 0, 0});
    volume.GetTransform().SetParent(&holder.GetTransform());
    TriggerBox(volume, {1, 1, 1}).SetCenter({0, 0, 2});
    GameObject& ball = Make("ball", {0, 0, 3.5f});
    // Spans z 3.4 to 3.6: 0.9 away from the box at first, wholly inside it once the parent is
    // scaled.
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    Step();
    EXPECT_EQ(Count("volume stay ball"), 0) << "the box spans z 1.5..2.5";
    // The scale is set on the parent, so both the box's size and its centre offset must take it
    // from the hierarchy.
    holder.GetTransform().SetLocalScale({1, 1, 1.5f}); // centre at z 3, spans 2.25..3.75
    Step();
    EXPECT_EQ(Count("volume stay ball"), 1);
}

TEST_F(PhysicsWorldTest, SwitchingKinematicToDynamicKeepsTheLayerFilterAndTheBodysOwnGravity) {
    Physics::IgnoreLayerCollision(8, 9);
    GameObject& floor = GameObject::Create("floor");
    floor.SetLayer(8);
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20}); // top at y = 0.5
    struct Case {
        const char* name;
        int layer;
        bool gravity;
        float expectY; // after 1 s
    };
    const std::vector<Case> cases = {
        {"through", 9, true, -2.5f},     // ignores the floor: falls through it
        {"resting", 10, true, 1.0f},     // lands on it
        {"weightless", 10, false, 2.0f}, // its gravity stays off
    };
    std::map<std::string, GameObject*> objects;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Placed 3 apart, the balls of radius 0.5 do not touch each other, and all of them are
        // above the floor, which reaches x = 10.
        GameObject& o = Make(cases[i].name, {3.0f * float(i), 2, 0}, cases[i].layer);
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        // Gravity is chosen while the body is kinematic, and the choice has to survive the switch
        // below.
        Body(o, true, cases[i].gravity);
        objects[cases[i].name] = &o;
    }
    // While kinematic none of them may fall, whatever its gravity setting.
    Step(5);
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(objects[c.name]->GetTransform().Position().y, 2.0f) << c.name << " kinematic";
        objects[c.name]->GetComponent<Rigidbody>()->SetIsKinematic(false);
    }
    // One second is enough to fall about 5 from y = 2, to about -3. A ball that lands rests at the
    // floor's top plus its radius, 0.5 + 0.5 = 1.
    Step(50);
    for (const Case& c : cases) {
        const float y = objects[c.name]->GetTransform().Position().y;
        // A negative height marks the falling ball, which only has to be below it; the others must
        // be at theirs.
        if (c.expectY < 0) {
            EXPECT_LT(y, c.expectY) << c.name;
        } else {
            EXPECT_NEAR(y, c.expectY, 0.05f) << c.name;
        }
    }
}

TEST_F(PhysicsWorldTest, ASceneMadeBeforeItsWorldIsTakenInAndLeftCleanlyWhenTheWorldGoesFirst) {
    // Takes the fixture's own world out, so that the scene belongs to worlds made within the test.
    engine.RemoveSystem(physics);
    // Held by pointer so that the test can destroy the world while its colliders live on.
    auto late = std::make_unique<engine::PhysicsWorld>();
    engine.AddSystem(*late);
    GameObject& volume = Make("volume", {0, 0, 0});
    TriggerBox(volume, {2, 2, 2});
    GameObject& ball = Make("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>();
    engine.RemoveSystem(*late);
    late.reset(); // the colliders are detached silently

    engine::PhysicsWorld again; // takes them in
    engine.AddSystem(again);
    EXPECT_EQ(again.ColliderCount(), 2u);
    Step();
    // The first world was removed without a single step, so this enter comes from the second one.
    EXPECT_EQ(Count("volume enter ball"), 1);
    // This world dies at the end of the test, before the fixture's engine, and has to be
    // unregistered first.
    engine.RemoveSystem(again);
    // TearDown removes the fixture's world, so it is registered again here.
    engine.AddSystem(physics);
}

} // namespace
