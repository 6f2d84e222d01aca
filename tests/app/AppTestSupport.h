#pragma once
// What the composition's tests share: a real save (SQLite in a private folder under
// $HARVEST_TEST_TMP), a game made from the repository's assets, and steering through the real
// input (the HUD's joystick, found on screen like a finger finds it).
#include "app/Game.h"

#include "engine/store/Store.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/JoystickUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace app_test {

// A private folder under $HARVEST_TEST_TMP (or /tmp), removed with the object.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const char* tmp = std::getenv("HARVEST_TEST_TMP");
        _path = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "app_test" /
                (std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A save file installed as the current store while it is open.
class Save {
public:
    explicit Save(std::filesystem::path file) : _file(std::move(file)) { Open(); }
    ~Save() { Close(); }
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;
    engine::Store& Store() { return *_store; }
    // Closes the file and opens it again, as quitting and relaunching does.
    void Reopen() {
        Close();
        Open();
    }

private:
    void Open() {
        engine::SqliteStore::OpenResult opened = engine::SqliteStore::Open(_file.string());
        ASSERT_NE(opened.store, nullptr) << opened.message.value_or("");
        _store = std::move(opened.store);
        engine::Store::SetCurrent(_store.get());
    }
    void Close() {
        engine::Store::SetCurrent(nullptr);
        _store.reset();
    }
    std::filesystem::path _file;
    std::unique_ptr<engine::SqliteStore> _store;
};

inline std::unique_ptr<harvest::Game> MakeGame(std::uint32_t seed = 1,
                                               std::string root = HARVEST_SOURCE_DIR) {
    std::vector<std::string> errors;
    harvest::GameOptions options;
    options.root = std::move(root);
    options.seed = seed;
    std::unique_ptr<harvest::Game> game = harvest::Game::Create(options, &errors);
    EXPECT_NE(game, nullptr) << ::testing::PrintToString(errors);
    return game;
}

// The tree blocks of a level file's built field.
inline int TreeBlocksIn(const std::string& levelFile) {
    std::ifstream in(std::string(HARVEST_SOURCE_DIR) + "/" + levelFile);
    const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    int trees = 0;
    if (!level.is_discarded()) {
        for (const auto& block : level["field"]["blocks"]) {
            trees += block.value("tree", false) ? 1 : 0;
        }
    }
    return trees;
}

// The screen centre of the HUD's joystick.
inline glm::vec2 JoystickCentre() {
    const engine::Joystick* joystick = JoystickUI::Instance ? JoystickUI::Instance->Joystick() : nullptr;
    if (!joystick || !joystick->Background) {
        ADD_FAILURE() << "no joystick in the scene";
        return {0.0f, 0.0f};
    }
    return joystick->Background->ScreenRect().Center();
}

// The screen centre of a UI element.
inline glm::vec2 CentreOf(const engine::Component& element) {
    const auto* rect = element.GetGameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->ScreenRect().Center() : glm::vec2(0.0f);
}

// A finger held on the HUD's joystick, pointed each frame toward a place on the field.
class Steering {
public:
    explicit Steering(harvest::Game& game) : _game(game) {}
    ~Steering() = default;
    Steering(const Steering&) = delete;
    Steering& operator=(const Steering&) = delete;

    // Presses on the joystick's centre (and lets a frame deliver it).
    void Hold() {
        if (!_down) {
            _centre = JoystickCentre();
            _game.Finger().Press(0, _centre);
            _game.Tick();
            _down = true;
        }
    }
    void Release() {
        if (_down) {
            _game.Finger().Release(0, _centre);
            _game.Tick();
            _down = false;
        }
    }
    // One frame of steering the target toward `goal` (world x and z); circles around it once
    // there, since tools act only while the player steers.
    void Toward(glm::vec3 goal, glm::vec3 target) {
        Hold();
        glm::vec2 d{goal.x - target.x, goal.z - target.z};
        const float distance = glm::length(d);
        if (distance < 0.25f) {
            ++_orbit;
            d = glm::vec2(std::cos(static_cast<float>(_orbit) * 0.3f),
                          std::sin(static_cast<float>(_orbit) * 0.3f)) *
                0.3f;
        } else {
            d = d / distance * std::min(1.0f, distance);
        }
        _game.Finger().Move(0, _centre + d * 140.0f);
        _game.Tick();
    }
    bool Down() const { return _down; }

private:
    harvest::Game& _game;
    glm::vec2 _centre{0.0f};
    bool _down = false;
    int _orbit = 0;
};

} // namespace app_test
