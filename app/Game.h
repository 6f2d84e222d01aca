#pragma once
// Game: the whole game put together, headless. It reads every data file under assets/, registers
// the templates (field blocks, arm pieces, one environment per level), installs the platform
// systems (input with a scripted back end, physics, sound, haptics, HTTP, analytics) as the
// current instances the game code reaches, and registers and loads the level scene, which is
// composed anew at every level change (LevelScene.h says what it holds).
//
//     engine::Store::SetCurrent(&save);                  // the save must outlive the game
//     std::vector<std::string> errors;
//     auto game = harvest::Game::Create({.root = "."}, &errors);
//     if (!game) { fmt::print(stderr, "{}\n", errors.front()); return 1; }
//     game->Finger().Tap(0, {540, 300});
//     game->Tick();
//
// Game DOES: stop at the first bad data file with "file: JSON path: what was expected"; keep one
//   game controller, scene loader and scene transition for its whole life; play on without the
//   analytics file when it cannot be opened (a warning says why).
// Game DOES NOT: open a window or a sound device (the caller passes a back end) or sleep between
//   frames; more than one Game may not live at a time (the engine and the current instances are
//   process-wide).
//
// Owns: the engine and its systems (physics, sound, haptics, HTTP, analytics, scripted input), the
//   data read from assets/ and the templates registered from it.
// Listens to: nothing of the game; the hooks given to OnLevelSceneComposed run after every
//   composition.
// Raises: nothing; installs its systems as the current instances while it lives and puts the
//   previous ones back when it goes.
#include "engine/Engine.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/SoundManager.h"
#include "engine/haptics/recording/RecordingHaptics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace harvest {

struct GameSettings;
struct SceneAssets;

struct GameOptions {
    std::string root = ".";    // the folder that holds assets/
    std::uint32_t seed = 0;    // seeds the game's random draws
    std::string analyticsPath; // NDJSON analytics file; empty: kept in memory only
    // Analytics events the game keeps in memory for AnalyticsEvents(): at least this many of the
    // latest, at most twice as many, so a long game's memory stays bounded.
    std::size_t analyticsEventsKept = 4096;
    bool developmentKeys = false; // the development switch (DevelopmentSwitch.h), for --dev
    // Plays the sounds (not owned; must outlive the game). With one, the sounds are synthesized
    // from assets/sounds.json; without, a null back end keeps time and nothing sounds.
    engine::AudioBackend* audioBackend = nullptr;
};

class Game {
public:
    // Reads every data file, registers the templates, installs the platform systems and registers
    // and loads the level scene (no frame is run yet). engine::Store::Current() must be set and
    // outlive the game. On bad data: nullptr, with "file: JSON path: what was expected" appended
    // to `errors` for each fault found.
    static std::unique_ptr<Game> Create(const GameOptions& options,
                                        std::vector<std::string>* errors = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& GetEngine();
    engine::InputSystem& Input();
    engine::ScriptedInput& Finger(); // the scripted back end the bot and tests drive
    engine::SoundManager& Sound();   // on GameOptions::audioBackend, else a null back end
    engine::RecordingHaptics& Haptics();
    engine::AnalyticsClient& Analytics(); // also keeps its latest events in a memory sink, readable
    // The latest events the analytics client has reported (GameOptions::analyticsEventsKept),
    // oldest first.
    const std::vector<engine::AnalyticsEvent>& AnalyticsEvents() const;
    const GameSettings& Settings() const;
    const SceneAssets& Assets() const; // everything read from assets/

    void Tick(double seconds = 1.0 / 60.0);

    // Runs at the end of every level scene's composition (the first and every reload), inside
    // the scene, so objects it makes belong to the scene: observers such as the trace go here.
    void OnLevelSceneComposed(std::function<void()> hook);
    int LevelScenesLoaded() const;

    struct Impl;

private:
    explicit Game(engine::AudioBackend* audioBackend);
    std::unique_ptr<Impl> _impl;
};

} // namespace harvest
