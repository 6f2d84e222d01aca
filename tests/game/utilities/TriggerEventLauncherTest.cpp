/*
 * Puts small balls in and out of a trigger box and compares the launcher's enter, stay and exit
 * events, in order, with a text log. Tests move, disable or destroy a ball and then advance
 * physics one step at a time. In the plain mode exits come from the engine. In the advanced mode
 * those are ignored, and exits are derived by comparing the contacts of one step with those of the
 * step before.
 */
#include "game/utilities/TriggerEventLauncher.h"

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::Utilities::TriggerEventLauncher;
using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TriggerEventLauncherTest : public ::testing::Test {
protected:
    void SetUp() override { engine.AddSystem(physics); }
    // The physics world is declared after the engine and so destroyed before it; it has to be
    // taken out while both still exist.
    void TearDown() override { engine.RemoveSystem(physics); }

    // A 2 × 2 × 2 trigger volume at the origin with a launcher whose events are written to `log`
    // as "<phase> <other object>" ("<phase> destroyed" for a collider that is gone).
    TriggerEventLauncher& MakeVolume(bool advanced) {
        // The scope lasts until the function returns, so the mode and the subscriptions are in
        // place when the volume wakes.
        engine::World::BuildScope build(engine.GetWorld()); // configured before it wakes
        volume = &GameObject::Create("volume");
        auto& box = volume->AddComponent<engine::BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetIsTrigger(true);
        auto& launcher = volume->AddComponent<TriggerEventLauncher>();
        launcher.m_UseAdvanceCheckForExit = advanced;
        // Makes one callback per phase. Keeping the bare pointer is fine because the phases are
        // string literals, which live for the whole run.
        auto record = [this](const char* phase) {
            return [this, phase](GameObject* self, engine::Collider* other) {
                EXPECT_EQ(self, volume);
                log.push_back(std::string(phase) + " " +
                              (other ? other->GetGameObject().Name() : "destroyed"));
            };
        };
        connections.push_back(launcher.TriggerEnterEvent.Subscribe(record("enter")));
        connections.push_back(launcher.TriggerStayEvent.Subscribe(record("stay")));
        connections.push_back(launcher.TriggerExitEvent.Subscribe(record("exit")));
        return launcher;
    }
    static GameObject& Ball(const char* name, glm::vec3 position) {
        GameObject& ball = GameObject::Create(name);
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
        return ball;
    }
    void Step() { engine.Tick(0.02); } // one physics step a frame
    // Empties the log as it returns it, so the next check sees new events only.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    engine::Engine engine;
    engine::PhysicsWorld physics;
    GameObject* volume = nullptr;
    std::vector<std::string> log;
    std::vector<engine::ScopedConnection> connections;
};

TEST_F(TriggerEventLauncherTest, RelaysEnterStayEveryStepAndTheEnginesExit) {
    MakeVolume(false);
    GameObject& ball = Ball("ball", {0, 0, 0});
    Step();
    Step();
    // Entering also brings a stay in the same step, so two steps give one enter and two stays.
    EXPECT_THAT(TakeLog(), ElementsAre("enter ball", "stay ball", "stay ball"));
    ball.GetTransform().SetPosition({5, 0, 0});
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("exit ball"));
}

TEST_F(TriggerEventLauncherTest, AColliderSwitchedOffInsideGetsTheDerivedExitAtTheEndOfTheNextStep) {
    MakeVolume(true);
    GameObject& ball = Ball("ball", {0, 0, 0});
    Step();
    TakeLog();
    ball.GetComponent<engine::SphereCollider>()->SetEnabled(false);
    EXPECT_THAT(TakeLog(), IsEmpty()) << "the engine's exit is ignored";
    Step();
    // This step has no contacts where the last had one, so the missing ball is reported, and
    // reported once.
    EXPECT_THAT(TakeLog(), ElementsAre("exit ball"));
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TriggerEventLauncherTest, WithoutTheAdvancedCheckTheEnginesExitForASwitchedOffColliderComesAtOnce) {
    MakeVolume(false);
    GameObject& ball = Ball("ball", {0, 0, 0});
    Step();
    TakeLog();
    ball.GetComponent<engine::SphereCollider>()->SetEnabled(false);
    // The exit arrives during SetEnabled itself, before another step has run.
    EXPECT_THAT(TakeLog(), ElementsAre("exit ball"));
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TriggerEventLauncherTest, ADestroyedColliderIsReportedGoneAsNoCollider) {
    MakeVolume(true);
    GameObject& ball = Ball("ball", {0, 0, 0});
    Step();
    TakeLog();
    // The ball reference is dangling from here on. The launcher still remembers the contact, but
    // has no collider left to pass, so the callback gets null.
    engine::Object::DestroyImmediate(&ball);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("exit destroyed"));
}

TEST_F(TriggerEventLauncherTest,
       TheDerivedExitWaitsForAStepWithFewerContactsAndListsEachColliderOncePerStep) {
    MakeVolume(true);
    GameObject& a = Ball("a", {0.5f, 0, 0});
    GameObject& b = Ball("b", {5, 0, 0});
    GameObject& c = Ball("c", {-0.5f, 0, 0});
    GameObject& d = Ball("d", {0, 5, 0});
    Step();
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("enter a", "stay a", "enter c", "stay c", "stay a", "stay c"));

    // a leaves while b arrives: as many contacts as before, so no exit, and a is never reported.
    a.GetTransform().SetPosition({5, 5, 5});
    b.GetTransform().SetPosition({0, 0, 0.5f});
    Step();
    // Two contacts before and two now, so nothing is compared. The remembered set becomes b and c,
    // and a is forgotten.
    EXPECT_THAT(TakeLog(), ElementsAre("enter b", "stay b", "stay c"));
    // Fewer contacts than the step before: exactly the missing ones of that step go.
    c.GetTransform().SetPosition({-5, 0, 0});
    Step();
    // The count falls from two to one, and c is the one in the remembered set that is missing now.
    EXPECT_THAT(TakeLog(), ElementsAre("stay b", "exit c"));
    b.GetTransform().SetPosition({0, 0, 5});
    d.GetTransform().SetPosition({0, 0, 0});
    Step(); // one for one again
    b.GetTransform().SetPosition({0, 0, 5});
    d.GetTransform().SetPosition({0, 5, 0});
    Step();
    // The log covers two steps. In the first, d replaces b, so the count stays at one and b leaves
    // unreported. In the second it falls to zero and d gets its exit.
    EXPECT_THAT(TakeLog(), ElementsAre("enter d", "stay d", "exit d"));
}

} // namespace
