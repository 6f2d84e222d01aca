// The touch starter: a touch above a quarter of the screen's height starts play.
#include "game/controllers/InputController.h"

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/core/LevelController.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelStateCollection;

// Each row builds a new input system and level scene, presses one finger at a given height and
// checks whether the level leaves Idle. Nothing but the height differs between rows, so it alone
// decides the result.
TEST(InputControllerTest, ATouchAboveAQuarterOfTheScreenStartsPlay) {
    struct Case {
        float viewportY;
        bool starts;
    };
    const Case cases[] = {{0.25f, false}, {0.1f, false}, {0.26f, true}, {0.9f, true}};
    // At a height of 2000 the limit lies at y = 500. The row with 0.25 lands exactly on it and
    // does not start play, while 0.26 gives 520 and does.
    uitest::ScreenSize screen(1000, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewportY);
        // Declared before the engine, which uses it, so it is destroyed after the engine.
        engine::InputSystem input;
        engine::Engine engine;
        engine.AddSystem(input);
        engine::ScriptedInput script(input);
        auto* level = &engine::GameObject::Create("Level").AddComponent<Pelloria::Level::LevelController>();
        engine::GameObject& cam = engine::GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        engine::GameObject::Create("Input").AddComponent<Pelloria::Controllers::InputController>();
        engine.Run(1);
        ASSERT_EQ(level->CurrentState(), LevelStateCollectionBase::Idle);

        script.Press(0, {500, c.viewportY * 2000});
        engine.Run(2);
        EXPECT_EQ(level->CurrentState() == LevelStateCollectionBase::Started, c.starts);
        if (c.starts) {
            // In every state: a touch at CycleEnd starts the next round of play as well.
            level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
            // The finger is still down from the first press, so a held touch is enough to start
            // play again within one frame.
            engine.Run(1);
            EXPECT_EQ(level->CurrentState(), LevelStateCollectionBase::Started);
        }
    }
}

} // namespace
