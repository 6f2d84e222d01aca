/*
 * Plays scene changes tick by tick and checks the moment at which the old scene goes: behind a
 * closed mask when there is a transition, uncovered when there is none. Three registered scenes
 * provide a loader kept by the controller, one recreated with its scene, and a loader alone. Each
 * test starts a load task, ticks the engine and watches for the old scene to go. The mask's radius
 * runs from 1, fully open, to 0, fully closed.
 */
#include "game/core/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"
#include "game/core/SceneTransition.h"
#include "tests/game/core/TransitionRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CVF::SceneLoading::SceneLoader;
using CVF::SceneLoading::SceneTransition;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Something that belongs to one scene, so a test can tell the old scene from the new one.
struct LevelMarker : engine::Component {};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's own arrangement: the loader and the transition are inactive children of
        // the game controller, switched on and kept by the first controller.
        engine.Scenes().Register("Game", [this](engine::Scene&) {
            engine::GameObject& root = engine::GameObject::Create("Controller");
            engine::GameObject& loader = engine::GameObject::Create("Loader", &root.GetTransform());
            // Switched off before the component is added, so the loader of a reloaded copy never
            // wakes and cannot take the place of the registered one.
            loader.SetActive(false);
            loader.AddComponent<SceneLoader>();
            test::Overlay overlay = test::MakeOverlay("Transition", &root.GetTransform(), false);
            // The callback runs on every load, but only the first overlay survives with its
            // controller. Overwriting it would leave the test watching a copy that is about to be
            // removed.
            if (!kept.material) {
                kept = overlay;
            }
            auto& controller = root.AddComponent<Pelloria::Controllers::GameController>();
            controller.m_EnableObjectsOnCreate = {&loader, overlay.root};
            // Created outside the controller's hierarchy, so it is destroyed with the scene while
            // the controller's children live on.
            engine::GameObject::Create("Level").AddComponent<LevelMarker>();
        });
        // A scene that carries its own loader and transition, recreated with it.
        engine.Scenes().Register("Plain", [this](engine::Scene&) {
            engine::GameObject::Create("Loader").AddComponent<SceneLoader>();
            // Grows by one on each load, so its size tells how many times the scene was made.
            plain.push_back(test::MakeOverlay("Transition", nullptr, true));
            engine::GameObject::Create("Level").AddComponent<LevelMarker>();
        });
        // Nothing but a loader: scenes swap uncovered.
        engine.Scenes().Register("Bare", [](engine::Scene&) {
            engine::GameObject::Create("Loader").AddComponent<SceneLoader>();
            engine::GameObject::Create("Level").AddComponent<LevelMarker>();
        });
    }

    bool Uncovered(const test::Overlay& o) const {
        // All three must hold, as a hidden canvas alone could belong to a transition that is still
        // running. The exact comparison requires the radius to end on 1 and not just near it.
        return !o.CanvasShown() && !o.transition->IsSceneTransiting() && o.Radius() == 1.0f;
    }

    engine::Engine engine;
    test::Overlay kept;               // the transition of the first "Game" scene
    std::vector<test::Overlay> plain; // the transitions of every "Plain" scene made
};

TEST_F(SceneLoaderTest, ALevelChangeSwapsTheSceneOnlyBehindTheClosedMaskAndOpensIt) {
    engine.Scenes().LoadScene("Game");
    // Waits for the opening to finish, so that the closing watched below starts from a fully open
    // mask.
    ASSERT_TRUE(engine.RunUntil([&] { return Uncovered(kept); }, 120, FRAME)) << "the first scene opens";
    SceneLoader* loader = SceneLoader::Instance.Get();
    ASSERT_NE(loader, nullptr);
    engine::ObjectRef<LevelMarker> oldLevel = engine::World::Current()->FindObjectOfType<LevelMarker>();

    // Work of the old scene that would finish during the load if nobody stopped it.
    int oldCompletions = 0;
    // One tween and one delayed call that ignores the time scale, so both kinds of clock are
    // covered. Each would end after 1.5 seconds, or 90 frames.
    engine::Tweens::Value(0.0f, 1.0f, 1.5f, [](float) {}).OnComplete([&] { ++oldCompletions; });
    engine::Tweens::DelayedCall(
        1.5f, [&] { ++oldCompletions; }, /*ignoreTimeScale=*/true);

    engine::Task<> load = loader->LoadSceneAsync(engine.Scenes().ActiveBuildIndex());
    // A radius is never negative, so -1 means the swap has not been seen and keeps the loop going.
    float radiusAtSwap = -1.0f;
    for (int frame = 0; frame < 120 && radiusAtSwap < 0.0f; ++frame) {
        engine.Tick(FRAME);
        if (!oldLevel) {
            // Taken on the first tick that finds the old scene gone, before the mask has had
            // further frames to open.
            radiusAtSwap = kept.Radius();
        } else {
            // From the first tick until the swap, the old scene must not be seen without its
            // cover.
            EXPECT_TRUE(kept.CanvasShown());
            EXPECT_TRUE(kept.transition->IsSceneTransiting());
        }
    }
    ASSERT_FALSE(oldLevel) << "the scene was reloaded";
    EXPECT_FLOAT_EQ(radiusAtSwap, 0.0f) << "the swap happens only behind the closed mask";
    EXPECT_TRUE(load.IsCompleted()) << "the task does not wait for the uncovering";
    EXPECT_LT(kept.Radius(), 1.0f);
    EXPECT_NE(engine::World::Current()->FindObjectOfType<LevelMarker>(), nullptr);

    // The kept loader and transition serve the new scene; the new scene's copies stay off.
    EXPECT_EQ(SceneLoader::Instance.Get(), loader);
    EXPECT_EQ(SceneTransition::Instance.Get(), kept.transition);
    EXPECT_EQ(engine::World::Current()->FindObjectsOfType<Corvane::Core::GameControllerBase>(true).size(),
              1u);

    ASSERT_TRUE(engine.RunUntil([&] { return Uncovered(kept); }, 120, FRAME)) << "the mask opens again";
    engine.Run(60, FRAME); // past the time the old scene's tweens would have ended
    EXPECT_EQ(oldCompletions, 0) << "the old scene's tweens were stopped, never completed";
}

TEST_F(SceneLoaderTest, TheNewScenesOwnTransitionUncoversWhenTheOldOneDiedWithItsScene) {
    engine.Scenes().LoadScene("Plain");
    engine.Run(80, FRAME);
    SceneTransition* oldTransition = SceneTransition::Instance.Get();
    ASSERT_EQ(oldTransition, plain.at(0).transition);

    engine::Task<> load = SceneLoader::Instance->LoadSceneAsync("Plain");
    ASSERT_TRUE(engine.RunUntil([&] { return plain.size() == 2; }, 120, FRAME));
    // The loader that started this task went with the old scene, and the task must finish all the
    // same.
    EXPECT_TRUE(load.IsCompleted());
    // The old overlay's radius can still be read here, but its transition was destroyed with its
    // scene and must not be touched.
    EXPECT_FLOAT_EQ(plain[0].Radius(), 0.0f) << "the old mask was closed when its scene went";
    EXPECT_EQ(SceneTransition::Instance.Get(), plain[1].transition);
    EXPECT_NE(SceneLoader::Instance.Get(), nullptr) << "the new scene's loader registered";
    EXPECT_TRUE(engine.RunUntil([&] { return Uncovered(plain[1]); }, 120, FRAME));
}

TEST_F(SceneLoaderTest, WithoutATransitionTheSceneSwapsUncoveredAndAnUnknownSceneLoadsNothing) {
    engine.Scenes().LoadScene("Bare");
    engine.Tick(FRAME);
    engine::ObjectRef<LevelMarker> first = engine::World::Current()->FindObjectOfType<LevelMarker>();

    engine::Task<> load = SceneLoader::Instance->LoadSceneAsync(engine.Scenes().IndexOf("Bare"));
    // Five frames leave no room for a closing animation, so the swap has to come almost at once.
    EXPECT_TRUE(engine.RunUntil([&] { return !first; }, 5, FRAME));
    EXPECT_TRUE(load.IsCompleted());

    std::vector<std::string> errors;
    // The sink writes into a local vector, so the previous one must be put back before this test
    // returns.
    auto previousSink = engine::Log::SetSink([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) {
            errors.emplace_back(message);
        }
    });
    engine::Log::SetEcho(false);
    engine::ObjectRef<LevelMarker> second = engine::World::Current()->FindObjectOfType<LevelMarker>();
    // A name that is not registered ends the task with a single logged error, and the marker found
    // above must outlive the attempt.
    engine::Task<> missing = SceneLoader::Instance->LoadSceneAsync("Nowhere");
    engine.Run(5, FRAME);
    engine::Log::SetEcho(true);
    engine::Log::SetSink(previousSink);

    EXPECT_TRUE(missing.IsCompleted());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(second) << "the running scene stays";
}

} // namespace
