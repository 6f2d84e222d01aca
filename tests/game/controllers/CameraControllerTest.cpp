// The camera switch between the start view and the gameplay view.
#include "game/controllers/CameraController.h"

#include "engine/Engine.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/LevelController.h"

#include <gtest/gtest.h>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelStateCollection;

TEST(CameraControllerTest, TheLevelStateChoosesTheLiveView) {
    engine::Engine engine;
    auto& level = engine::GameObject::Create("Level").AddComponent<Pelloria::Level::LevelController>();
    auto& startView = engine::GameObject::Create("Start").AddComponent<engine::VirtualCamera>();
    auto& playView = engine::GameObject::Create("Play").AddComponent<engine::VirtualCamera>();
    // These starting values add up to 99 and not to the 15 checked below, so the test can't pass
    // unless the controller sets priorities itself.
    startView.Priority = 0;
    playView.Priority = 99;
    auto& cameras =
        engine::GameObject::Create("Cameras").AddComponent<Pelloria::Controllers::CameraController>();
    cameras.m_StartCamera = &startView;
    cameras.m_GamePlayCamera = &playView;
    // One frame lets the controller start up, which the first row of the table then checks before
    // any state is set.
    engine.Run(1);

    struct Step {
        const Corvane::Core::LevelState* state;
        engine::VirtualCamera* live;
    };
    const Step steps[] = {
        {nullptr, &startView}, // at start
        {LevelStateCollectionBase::Started, &playView},
        {LevelStateCollection::CycleEnd, &startView},
        {LevelStateCollectionBase::Started, &playView},
        {LevelStateCollectionBase::Completed, &playView}, // other states change nothing
        {LevelStateCollectionBase::Idle, &startView},
    };
    // The rows run in sequence on one level, so their order matters: Completed expects the play
    // view only because Started came just before it.
    for (const Step& step : steps) {
        if (step.state) {
            // No frame runs between this call and the checks, so the view has to switch within the
            // call.
            level.SetCurrentLevelState(step.state);
        }
        const char* name = step.state ? step.state->StateName().c_str() : "start";
        EXPECT_EQ(engine::VirtualCamera::Live(), step.live) << name;
        EXPECT_EQ(startView.Priority + playView.Priority, 15) << name;
    }
}

} // namespace
