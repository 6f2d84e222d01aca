/*
 * Exercises scene changes through the engine: direct loads, asynchronous loads held before
 * activation, loads awaited by a routine, a reload requested during a frame, and requests for
 * unknown scenes. The fixture registers two builder functions that fill a scene with probe
 * objects. The probes write their callbacks to one shared log, which the first test clears before
 * a step and then filters by text to check order and count. Loads requested asynchronously or
 * during a frame advance with the ticks.
 */
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "tests/engine/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::AsyncOperation;
using engine::GameObject;
using engine::ObjectRef;
using test::Entries;
using test::Log;
using ::testing::ElementsAre;

namespace {

using Probe = test::Recorder<7>;

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is reached through a global function and would otherwise still hold entries from
        // an earlier test.
        Log().clear();
        // Registration order gives the build index: "menu" is 0 and "level" is 1. The tests use
        // names and indices side by side, so the order must stay.
        engine.Scenes().Register("menu",
                                 [](engine::Scene&) { GameObject::Create("menu").AddComponent<Probe>(); });
        engine.Scenes().Register("level", [](engine::Scene&) {
            GameObject& root = GameObject::Create("level");
            root.AddComponent<Probe>();
            GameObject::Create("field", &root.GetTransform()).AddComponent<Probe>();
        });
    }
    engine::Engine engine;
};

TEST_F(Scenes, AsyncLoadKeepsTheOldSceneRunningUntilActivationIsAllowed) {
    engine.Scenes().LoadScene("menu");
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 0);
    GameObject& kept = GameObject::Create("kept");
    kept.AddComponent<Probe>();
    engine.GetWorld().DontDestroyOnLoad(kept);
    engine.Tick(1.0 / 60);

    AsyncOperation op = engine.Scenes().LoadSceneAsync(1);
    op.SetAllowSceneActivation(false);
    int completed = 0;
    op.OnCompleted([&](AsyncOperation& done) {
        ++completed;
        EXPECT_TRUE(done.IsDone());
        // The new scene exists and has woken; its Starts come with the next frame.
        EXPECT_NE(GameObject::Find("level"), nullptr);
        EXPECT_TRUE(Entries("level.Start").empty());
    });
    Log().clear();
    engine.Run(5);
    EXPECT_EQ(Entries("menu.Update").size(), 5u) << "the old scene goes on while the new one waits";
    // Progress stops at 0.9 while activation is held back; the rest belongs to the activation
    // itself.
    EXPECT_FLOAT_EQ(op.Progress(), 0.9f);
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 0);

    op.SetAllowSceneActivation(true);
    Log().clear();
    // One tick covers the whole switch: the menu gets a last Update and LateUpdate, is then
    // disabled and destroyed, and the level wakes.
    engine.Tick(1.0 / 60);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 1);
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "level");
    EXPECT_THAT(Entries("menu."),
                ElementsAre("menu.Update", "menu.LateUpdate", "menu.OnDisable", "menu.OnDestroy"));
    EXPECT_THAT(Entries("Awake"), ElementsAre("level.Awake", "field.Awake"));
    EXPECT_EQ(GameObject::Find("menu"), nullptr);

    Log().clear();
    engine.Tick(1.0 / 60);
    EXPECT_THAT(Entries("Start"), ElementsAre("level.Start", "field.Start"));
    EXPECT_EQ(Entries("kept.Update").size(), 1u) << "the kept object survives the load";
    // The prefix would match OnDisable and OnDestroy, so an empty result shows that the load did
    // not touch the kept object.
    EXPECT_TRUE(Entries("kept.On").empty());
}

TEST_F(Scenes, AnAwaitedLoadResumesTheRoutineAfterActivation) {
    struct Loader : engine::Component {
        bool resumed = false;
        int indexSeen = -1;
        engine::Routine Load() {
            co_await engine::SceneManager::Current()->LoadSceneAsync("level");
            resumed = true;
            indexSeen = engine::SceneManager::Current()->ActiveBuildIndex();
        }
    };
    engine.Scenes().LoadScene(0);
    GameObject& holder = GameObject::Create("loader");
    // The load destroys the objects of the old scene, and a routine ends with its component.
    // Unless the holder is kept, Load would never resume and the loader reference would dangle.
    engine.GetWorld().DontDestroyOnLoad(holder);
    auto& loader = holder.AddComponent<Loader>();
    loader.StartRoutine(loader.Load());
    engine.Run(4);
    EXPECT_TRUE(loader.resumed);
    EXPECT_EQ(loader.indexSeen, 1);
}

TEST_F(Scenes, LoadingDuringAFrameHappensAtItsEndAndReloadingMakesEverythingAnew) {
    struct Reloader : engine::Component {
        // Runs in mid-frame, so the load has to wait for the frame's end. The rebuilt level has no
        // Reloader, because the builder adds only a Probe, and so the reload does not repeat.
        void Update() override { engine::SceneManager::Current()->LoadScene(1); }
    };
    engine.Scenes().LoadScene(1);
    // An ObjectRef turns false once its target is destroyed, where a plain pointer could not be
    // tested after the reload.
    ObjectRef<GameObject> first(GameObject::Find("level"));
    first->AddComponent<Reloader>();
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(first) << "the reload replaced the scene's objects";
    ASSERT_NE(GameObject::Find("level"), nullptr);
    EXPECT_EQ(GameObject::Find("level")->GetComponent<Reloader>(), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 1);
}

TEST_F(Scenes, UnknownScenesAreReportedAndLoadNothing) {
    std::vector<std::string> errors;
    // The sink writes into a local vector by reference, so the previous one is put back before the
    // test returns.
    auto previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { errors.emplace_back(m); });
    engine::Log::SetEcho(false);
    engine.Scenes().LoadScene(0);
    engine.Scenes().LoadScene(7);
    EXPECT_FALSE(engine.Scenes().LoadSceneAsync("nowhere").Valid());
    engine::Log::SetEcho(true);
    engine::Log::SetSink(previous);
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 0);
    // The valid load of scene 0 adds no message; index 7 and the unknown name add one each, and
    // scene 0 stays active.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "no scene with build index 7 (the build has 2)");
    EXPECT_EQ(errors[1], "no scene named 'nowhere' in the build");
}

} // namespace
