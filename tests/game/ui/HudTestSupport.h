#pragma once
// What the HUD tests share: a level scene with a real save, and panels built the way the scene
// composition builds them (fields set on an inactive object, then the object switched on so
// the creation step sees them).
//
// A panel object holds the panel component; its child "Canvas" carries the canvas and the
// content's canvas group, so switching the canvas object off hides the content but never the
// panel component itself.
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"
#include "game/core/LevelController.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace hud_test {

// Builds panel T with its canvas; `configure` sets fields before the creation step runs.
template <class T>
T& MakePanel(const char* name, const std::function<void(T&, engine::GameObject& content)>& configure = {}) {
    engine::GameObject& root = engine::CreateUIObject(name);
    root.SetActive(false);
    engine::GameObject& content = engine::CreateUIObject("Canvas", &root.GetTransform());
    auto& canvas = content.AddComponent<engine::Canvas>();
    auto& group = content.AddComponent<engine::CanvasGroup>();
    T& panel = root.AddComponent<T>();
    panel.m_Canvas = canvas;
    panel.m_Panel = group;
    if (configure) {
        configure(panel, content);
    }
    root.SetActive(true);
    return panel;
}

// A level scene: a saved game (first play or a returning player) and the game's level
// controller, whose start enters Idle.
// Public, so a parameterised test can build one scene per case.
class HudScene : public ::testing::Test {
public:
    explicit HudScene(bool firstPlay = false) {
        save.Store().SetInt("FIRSTPLAY", firstPlay ? 0 : 1);
        level = &engine::GameObject::Create("Level").AddComponent<Pelloria::Level::LevelController>();
    }
    ~HudScene() override { engine::Time::SetTimeScale(1.0f); }
    // Moves time on in 10 ms frames.
    void Wait(double seconds) { engine.Run(static_cast<int>(seconds * 100.0 + 0.5), 0.01); }

    game_test::SavedGame save;
    engine::Engine engine;
    Pelloria::Level::LevelController* level = nullptr;
};

} // namespace hud_test
