/*
 * Runs a real engine through builds, activation switches, ticks and destruction, and checks which
 * component callbacks follow, in what order and how often. Recorder components write lines such as
 * "a.Awake" to one shared log, and the tests read it whole or filtered through Entries.
 * GameObject::Create takes no engine argument, so an engine has to be alive before an object is
 * made; the fixture's member sees to that. Log and execution order table live outside the fixture
 * and have to be reset around each test.
 */
#include "engine/Engine.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::Component;
using engine::GameObject;
using engine::Object;
using engine::ObjectRef;
using test::Entries;
using test::Log;
using ::testing::ElementsAre;

namespace {

using First = test::Recorder<1>;
using Second = test::Recorder<2>;
using Third = test::Recorder<3>;

// These types are never instantiated; they only feed the compile-time checks below. LateViaBase
// overrides LateUpdate itself and inherits Update from OnlyUpdates, so its mask needs both bits:
// an override in a base between the class and Component counts as well.
class OnlyUpdates : public Component {
public:
    void Update() override {}
};
class NoFrameCallbacks : public Component {};
class LateViaBase : public OnlyUpdates {
public:
    void LateUpdate() override {}
};
// A wrong mask stops the build instead of failing a test.
static_assert(engine::detail::OverriddenCallbacks<OnlyUpdates>() == Component::CallsUpdate);
static_assert(engine::detail::OverriddenCallbacks<NoFrameCallbacks>() == 0);
static_assert(engine::detail::OverriddenCallbacks<LateViaBase>() ==
              (Component::CallsUpdate | Component::CallsLateUpdate));

class Lifecycle : public ::testing::Test {
protected:
    // The engine member already exists when this runs. Clearing has to happen here and not just at
    // the end: the previous fixture's engine is destroyed after its TearDown, and callbacks made
    // then can still write to the log.
    void SetUp() override {
        Log().clear();
        engine::ExecutionOrder::Clear();
    }
    // An order table left behind would also affect tests outside this fixture.
    void TearDown() override { engine::ExecutionOrder::Clear(); }
    engine::Engine engine;
};

TEST_F(Lifecycle, ExecutionTableOrdersStartsAndFrameCallbacksAcrossTheHierarchy) {
    // Third runs first, then First, then Second, whatever the order of creation and depth.
    engine::ExecutionOrder::Table(-10).Then<Third>().Then<First>().Then<Second>();
    {
        // While this scope lives, added components do not wake. Its closing brace releases their
        // creation steps together, which is what lets the table order them; without it Awake would
        // follow the order of the AddComponent calls.
        engine::World::BuildScope build(engine.GetWorld());
        GameObject& root = GameObject::Create("root");
        root.AddComponent<Second>();
        GameObject& child = GameObject::Create("child", &root.GetTransform());
        child.AddComponent<First>();
        GameObject& grandchild = GameObject::Create("grandchild", &child.GetTransform());
        grandchild.AddComponent<Third>();
        EXPECT_TRUE(Log().empty()) << "creation steps wait for the end of the build";
    }
    // Creation went root, child, grandchild, so the expected order is the exact reverse and cannot
    // come about by creation order or by walking down from the root.
    EXPECT_THAT(Entries("Awake"), ElementsAre("grandchild.Awake", "child.Awake", "root.Awake"));
    // This step is expected to bring exactly one FixedUpdate per object; a different length could
    // change the number of entries checked below.
    engine.Tick(0.02);
    EXPECT_THAT(Entries("Start"), ElementsAre("grandchild.Start", "child.Start", "root.Start"));
    EXPECT_THAT(Entries("FixedUpdate"),
                ElementsAre("grandchild.FixedUpdate", "child.FixedUpdate", "root.FixedUpdate"));
    // The leading dot keeps "child.FixedUpdate" and "child.LateUpdate" out, as both contain
    // "Update" too.
    EXPECT_THAT(Entries(".Update"), ElementsAre("grandchild.Update", "child.Update", "root.Update"));
    EXPECT_THAT(Entries("LateUpdate"),
                ElementsAre("grandchild.LateUpdate", "child.LateUpdate", "root.LateUpdate"));
}

TEST_F(Lifecycle, CreationStepRunsAtOnceStartWaitsForTheFrame) {
    GameObject& go = GameObject::Create("a");
    go.AddComponent<First>();
    // With no build scope open, AddComponent has run both callbacks by the time it returns.
    EXPECT_THAT(Log(), ElementsAre("a.Awake", "a.OnEnable"));
    Log().clear();
    engine.Tick(1.0 / 60);
    // Start comes before every per-frame callback of the component's first frame.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "a.Start");
    EXPECT_EQ(Entries("Start").size(), 1u);
    // The log is not cleared between the two ticks, so a second Start would raise the count to 2.
    engine.Tick(1.0 / 60);
    EXPECT_EQ(Entries("Start").size(), 1u) << "Start runs once";
}

TEST_F(Lifecycle, InactiveObjectsWaitAndSwitchedOffObjectsGetNoFrameCalls) {
    GameObject& parent = GameObject::Create("parent");
    // The parent has to be off before the component is added, otherwise AddComponent would wake it
    // at once.
    parent.SetActive(false);
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    child.AddComponent<First>();
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(Log().empty()) << "no creation step on an inactive object";

    // Switching the parent on makes up the overdue Awake, and it comes before OnEnable.
    parent.SetActive(true);
    EXPECT_THAT(Log(), ElementsAre("child.Awake", "child.OnEnable"));
    engine.Tick(1.0 / 60);
    EXPECT_EQ(Entries(".Update").size(), 1u);

    Log().clear();
    parent.SetActive(false);
    EXPECT_THAT(Log(), ElementsAre("child.OnDisable"));
    engine.Run(3);
    EXPECT_THAT(Log(), ElementsAre("child.OnDisable"));

    // On the second activation OnEnable comes again, while Awake and Start belong to the first one
    // and are not repeated.
    Log().clear();
    parent.SetActive(true);
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(Entries("Awake").empty());
    EXPECT_TRUE(Entries("Start").empty());
    EXPECT_EQ(Entries("OnEnable").size(), 1u);
    EXPECT_EQ(Entries(".Update").size(), 1u);
}

TEST_F(Lifecycle, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    GameObject& go = GameObject::Create("a");
    // Adding the component to an inactive object leaves time to disable it before its creation
    // step. On an active object OnEnable would already have run inside AddComponent.
    go.SetActive(false);
    auto& c = go.AddComponent<First>();
    c.SetEnabled(false);
    go.SetActive(true);
    engine.Tick(1.0 / 60);
    // Awake depends on the object being active, not on the component being enabled; OnEnable,
    // Start and Update need both.
    EXPECT_THAT(Log(), ElementsAre("a.Awake"));
    c.SetEnabled(true);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(Entries("OnEnable").size(), 1u);
    EXPECT_EQ(Entries("Start").size(), 1u);
    EXPECT_EQ(Entries(".Update").size(), 1u);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            // The flag limits the spawner to one object, so the entries of the second tick belong
            // to the same "late" object.
            if (!spawned) {
                spawned = true;
                GameObject::Create("late").AddComponent<First>();
            }
        }
    };
    GameObject::Create("spawner").AddComponent<Spawner>();
    engine.Tick(1.0 / 60);
    // The log is compared whole: the new component wakes inside the running Update, but gets
    // neither Start nor Update in that frame.
    EXPECT_THAT(Log(), ElementsAre("late.Awake", "late.OnEnable"));
    engine.Tick(1.0 / 60);
    EXPECT_EQ(Entries("late.Start").size(), 1u);
    EXPECT_EQ(Entries("late.Update").size(), 1u);
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameDestroyImmediateDoesNot) {
    struct SelfDestruct : Component {
        bool sawSelfAfterDestroy = false;
        void Update() override {
            ObjectRef<GameObject> self(GetGameObject());
            Object::Destroy(&GetGameObject());
            sawSelfAfterDestroy = static_cast<bool>(self);
        }
    };
    GameObject& go = GameObject::Create("doomed");
    auto& sd = go.AddComponent<SelfDestruct>();
    GameObject::Create("child", &go.GetTransform()).AddComponent<First>();
    // After the tick go and sd refer to destroyed objects, so the checks have to go through these
    // references.
    ObjectRef<GameObject> ref(go);
    ObjectRef<SelfDestruct> compRef(sd);
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(ref) << "gone at the end of the frame";
    EXPECT_FALSE(compRef);
    // The child was not destroyed by name; it goes down with its parent and gets each closing
    // callback once.
    EXPECT_EQ(Entries("child.OnDisable").size(), 1u);
    EXPECT_EQ(Entries("child.OnDestroy").size(), 1u);
    EXPECT_EQ(engine.GetWorld().ObjectCount(), 0u);

    GameObject& other = GameObject::Create("other");
    other.AddComponent<Second>();
    ObjectRef<GameObject> otherRef(other);
    Log().clear();
    Object::DestroyImmediate(&other);
    EXPECT_FALSE(otherRef);
    EXPECT_THAT(Log(), ElementsAre("other.OnDisable", "other.OnDestroy"));
}

TEST_F(Lifecycle, SelfDestructionDuringUpdateStillFinishesTheFrameForOthers) {
    GameObject& a = GameObject::Create("a");
    a.AddComponent<First>();
    GameObject& b = GameObject::Create("b");
    b.AddComponent<First>();
    // This tick takes a and b past their Start, so the frames that follow hold only regular
    // callbacks.
    engine.Tick(1.0 / 60);
    Log().clear();
    struct Killer : Component {
        ObjectRef<GameObject> victim;
        void Update() override { Object::Destroy(victim.Get()); }
    };
    // The victim is set after AddComponent has returned, which is early enough because Killer
    // first reads it in Update, during the next tick.
    GameObject::Create("killer").AddComponent<Killer>().victim = &b;
    engine.Tick(1.0 / 60); // killer starts; b is destroyed at the end of this frame
    EXPECT_EQ(Entries("b.Update").size(), 1u);
    EXPECT_EQ(Entries("b.OnDestroy").size(), 1u);
    Log().clear();
    // Killer updates again here, now with a reference whose target is gone, and a must still get
    // its Update.
    engine.Tick(1.0 / 60);
    EXPECT_THAT(Entries(".Update"), ElementsAre("a.Update"));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject& go = GameObject::Create("a");
    auto& first = go.AddComponent<First>();
    // The tag takes the place of the object's name in the log, which tells the two components of
    // "a" apart.
    go.AddComponent<Second>().tag = "second";
    Object::DestroyImmediate(&first);
    EXPECT_EQ(go.GetComponent<First>(), nullptr);
    EXPECT_NE(go.GetComponent<Second>(), nullptr);
    engine.Tick(1.0 / 60);
    EXPECT_THAT(Entries(".Update"), ElementsAre("second.Update"));
}

TEST_F(Lifecycle, ObjectRefStaysEmptyWhenTheSlotIsReused) {
    ObjectRef<GameObject> ref(GameObject::Create("first"));
    Object::DestroyImmediate(ref.Get());
    GameObject& second = GameObject::Create("second"); // likely takes the freed slot
    // Even if the new object has the address of the old one, the old reference must not come back
    // to life, so comparing addresses alone would not do.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectRef<GameObject>(second).Get(), &second);
}

TEST_F(Lifecycle, QuitAndTeardownCallEveryoneOnce) {
    struct Quitter : Component {
        void OnApplicationQuit() override { Log().push_back("quit"); }
        void OnDestroy() override { Log().push_back("destroy"); }
    };
    GameObject::Create("q").AddComponent<Quitter>();
    {
        // The inner engine ends at the closing brace and calls quit, then destroy, for its own
        // component. The outer "q" must not react, or the log would hold more than two entries.
        engine::Engine inner; // a second engine becomes current while it lives
        GameObject::Create("inner").AddComponent<Quitter>();
    }
    EXPECT_THAT(Log(), ElementsAre("quit", "destroy"));
    engine.Quit();
    engine.Quit();
    // The second Quit adds nothing, and "destroy" is missing for "q" because its engine is still
    // alive here.
    EXPECT_THAT(Log(), ElementsAre("quit", "destroy", "quit"));
}

} // namespace
