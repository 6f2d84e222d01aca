#include "app/Game.h"

#include "app/LevelScene.h"
#include "app/execution_order.h"
#include "engine/base/Errors.h"

#include "engine/analytics/file/AnalyticsFileSink.h"
#include "engine/analytics/memory/AnalyticsMemorySink.h"
#include "engine/audio/Synth.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/controllers/tip/GameLayers.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/DevelopmentSwitch.h"
#include "game/core/LevelFileRules.h"
#include "game/core/VibrationController.h"
#include "game/debug/DebugOptions.h"
#include "game/utilities/RandomNumber.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace harvest {

namespace {
constexpr const char* LEVEL_SCENE = "Level";
}

// Members are destroyed in reverse order: the engine (and with it every object) goes before the
// platform systems the objects' last callbacks still reach.
struct Game::Impl {
    explicit Impl(engine::AudioBackend* backend) : sound(backend ? *backend : audioBackend), finger(input) {}

    GameOptions options;
    SceneAssets assets;

    engine::InputSystem input;
    engine::PhysicsWorld physics;
    engine::NullAudioBackend audioBackend{false}; // keeps no record of its calls
    engine::SoundManager sound;
    engine::RecordingHaptics haptics;
    engine::HttpClient http;
    engine::AnalyticsMemorySink memorySink;
    std::unique_ptr<engine::AnalyticsFileSink> fileSink;
    engine::AnalyticsClient analytics;
    engine::ScriptedInput finger;

    // What was installed before, put back when the game ends.
    engine::SoundManager* previousSound = nullptr;
    engine::Haptics* previousHaptics = nullptr;
    engine::HttpClient* previousHttp = nullptr;
    engine::AnalyticsClient* previousAnalytics = nullptr;

    std::vector<std::function<void()>> hooks;
    int scenesLoaded = 0;

    std::unique_ptr<engine::Engine> engine;
};

Game::Game(engine::AudioBackend* audioBackend) : _impl(std::make_unique<Impl>(audioBackend)) {}

Game::~Game() {
    Impl& d = *_impl;
    if (d.engine) {
        d.engine->Quit();
        d.engine.reset();
    }
    engine::Time::SetTimeScale(1.0f); // the scale is global; a slow-down must not outlive the game
    engine::SoundManager::SetCurrent(d.previousSound);
    engine::Haptics::SetCurrent(d.previousHaptics);
    engine::HttpClient::SetCurrent(d.previousHttp);
    engine::AnalyticsClient::SetCurrent(d.previousAnalytics);
    engine::Templates::Clear();
    DebugOptions::ResetStaticState();
}

namespace {

// Every data file, in the order their readers need: templates before the level files that name
// them, environments before the catalogue that names them.
bool ReadData(const std::string& root, SceneAssets& assets, std::vector<std::string>* errors) {
    // A set of data files half replaced by a stopped build-all is neither the old game nor the new.
    if (std::error_code ec;
        std::filesystem::exists(root + "/" + Pelloria::Level::LevelFileRules::BUILD_JOURNAL, ec)) {
        engine::AppendError(
            errors, root + "/" + Pelloria::Level::LevelFileRules::BUILD_JOURNAL +
                        ": harvest-author build-all was stopped while it replaced the data files; run "
                        "harvest-author build-all to finish it");
        return false;
    }
    // Each loader appends every fault it found; start-up shows the first.
    std::vector<std::string> found;
    if (!LoadGameSettings(root, assets.settings, &found) ||
        !Pelloria::FarmLand::RegisterFieldTemplates(root, &found, &assets.field) ||
        !Pelloria::Controllers::RegisterArmTemplates(root, &found, &assets.arm) ||
        !LoadTierTables(root, assets.tiers, &found) || !LoadLevelFiles(root, assets.levels, &found)) {
        if (found.empty()) {
            found.push_back(root + "/assets: unreadable");
        }
        engine::AppendErrors(errors, found);
        return false;
    }
    RegisterEnvironmentTemplates(assets);
    assets.catalogue = Pelloria::Level::LevelCollection::Load(root + "/" + CATALOGUE_FILE, errors);
    return assets.catalogue != nullptr;
}

// With a back end that plays, the groups come synthesized from their recipes; a group the
// settings name without a recipe (and every group on the null back end) gets a silent clip of
// its length, so the game's timing is the same either way.
bool RegisterSounds(engine::SoundManager& sound, const GameSettings& settings, const GameOptions& options,
                    std::vector<std::string>* errors) {
    if (options.audioBackend) {
        const engine::SoundRecipes recipes = engine::LoadSoundRecipes(options.root + "/assets/sounds.json");
        if (!recipes.Ok()) {
            engine::AppendErrors(errors, recipes.errors);
            return false;
        }
        std::vector<std::string> refused;
        if (!engine::RegisterSoundGroups(sound, recipes.groups, &refused)) {
            for (const std::string& why : refused) {
                engine::AppendError(errors, "assets/sounds.json: " + why);
            }
            return false;
        }
    }
    for (const SoundGroupSettings& group : settings.soundGroups) {
        if (sound.HasGroup(group.name)) {
            continue;
        }
        constexpr int RATE = 44100;
        const auto samples = static_cast<std::int64_t>(std::lround(group.seconds * RATE));
        sound.RegisterGroup({group.name, group.volume, group.loop, {{group.name + "-1", samples, RATE, {}}}});
    }
    return true;
}

// What each physics layer must meet; no other pair of layers is ever paired, so colliders that
// only stand near each other (the trees' volumes and their own trunks and floors, the tools and
// the field) cost nothing. A pair listed on one side meets from both.
void ApplyLayerTable() {
    using GameLayers = Pelloria::Constants::GameLayers;
    struct Meets {
        int layer;
        std::initializer_list<int> others;
    };
    constexpr int DEFAULT = 0; // the slab under the field
    const Meets table[] = {
        // Collectables land on the slab, the blocks' floors and the trunks and are sucked up by
        // the vacuum pipe. They pass through each other: a heap of money would cost the solver
        // most of the frame while a cycle's worth of it flies, and nobody sees bundles overlap.
        {GameLayers::COLLECTABLES, {DEFAULT, GameLayers::FARM_LAND, GameLayers::VACUUM}},
        // The trees are watered by the spray and cut by the saw blade.
        {GameLayers::TREE_VOLUMES, {GameLayers::HUSH_PIPE, GameLayers::FINS}},
        // The saw blade pushes against a tree's resistance.
        {RESISTANCE_LAYER, {GameLayers::FINS}},
        // The plants bend around the plant effector.
        {GameLayers::PLANTS, {PLANT_EFFECTOR_LAYER}},
        // The steering target (TARGET_LAYER) meets nothing.
    };
    for (int layer = 0; layer < engine::Physics::LAYER_COUNT; ++layer) {
        engine::Physics::SetLayerCollisionMask(layer, 0);
    }
    for (const Meets& row : table) {
        for (int other : row.others) {
            engine::Physics::IgnoreLayerCollision(row.layer, other, false);
        }
    }
}

} // namespace

std::unique_ptr<Game> Game::Create(const GameOptions& options, std::vector<std::string>* errors) {
    std::unique_ptr<Game> game(new Game(options.audioBackend));
    Impl& d = *game->_impl;
    d.options = options;

    // The engine exists first: templates registered from the data build into its world.
    d.engine = std::make_unique<engine::Engine>();
    engine::Templates::Clear();
    if (!ReadData(options.root, d.assets, errors)) {
        return nullptr;
    }

    Corvane::Utilities::RandomNumber::SeedGlobalGenerator(options.seed);
    Corvane::Utilities::VibrationController::ResetStaticState();
    Corvane::Core::CVMasterAudio::SetAsEnabled(true);

    ApplyLayerTable();
    // Loose things on a floor need few solver passes; four keep the frame cheap with hundreds of
    // collectables in flight.
    d.physics.SetSolverIterations(4);

    if (!RegisterSounds(d.sound, d.assets.settings, options, errors)) {
        return nullptr;
    }
    d.memorySink.SetLimit(options.analyticsEventsKept);
    d.analytics.AddSink(d.memorySink);
    if (!options.analyticsPath.empty()) {
        // Reports are fire-and-forget: a file that cannot be written never stops the game.
        engine::AnalyticsFileSink::OpenResult opened = engine::AnalyticsFileSink::Open(options.analyticsPath);
        if (opened.sink) {
            d.fileSink = std::move(opened.sink);
            d.analytics.AddSink(*d.fileSink);
        } else {
            engine::Log::Warning(options.analyticsPath + ": " +
                                 opened.message.value_or("cannot open the analytics file") +
                                 "; analytics events are not written this time");
        }
    }
    Corvane::Core::DevelopmentSwitch::IsOn = options.developmentKeys;

    // Input opens every frame; then HTTP deliveries, physics steps and sound.
    d.engine->AddSystem(d.input);
    d.engine->AddSystem(d.http);
    d.engine->AddSystem(d.physics);
    d.engine->AddSystem(d.sound);
    d.previousSound = engine::SoundManager::SetCurrent(&d.sound);
    d.previousHaptics = engine::Haptics::SetCurrent(&d.haptics);
    d.previousHttp = engine::HttpClient::SetCurrent(&d.http);
    d.previousAnalytics = engine::AnalyticsClient::SetCurrent(&d.analytics);

    InstallExecutionOrder();
    Impl* impl = &d;
    d.engine->Scenes().Register(LEVEL_SCENE, [impl](engine::Scene&) {
        ComposeLevelScene(impl->assets);
        ++impl->scenesLoaded;
        for (const auto& hook : impl->hooks) {
            hook();
        }
    });
    d.engine->Scenes().LoadScene(LEVEL_SCENE);
    DebugOptions::Register();
    return game;
}

engine::Engine& Game::GetEngine() {
    return *_impl->engine;
}
engine::InputSystem& Game::Input() {
    return _impl->input;
}
engine::ScriptedInput& Game::Finger() {
    return _impl->finger;
}
engine::SoundManager& Game::Sound() {
    return _impl->sound;
}
engine::RecordingHaptics& Game::Haptics() {
    return _impl->haptics;
}
engine::AnalyticsClient& Game::Analytics() {
    return _impl->analytics;
}
const std::vector<engine::AnalyticsEvent>& Game::AnalyticsEvents() const {
    return _impl->memorySink.Events();
}
const GameSettings& Game::Settings() const {
    return _impl->assets.settings;
}
const SceneAssets& Game::Assets() const {
    return _impl->assets;
}

void Game::Tick(double seconds) {
    _impl->engine->Tick(seconds);
}

void Game::OnLevelSceneComposed(std::function<void()> hook) {
    _impl->hooks.push_back(std::move(hook));
}

int Game::LevelScenesLoaded() const {
    return _impl->scenesLoaded;
}

} // namespace harvest
