#pragma once
// GameSession: one run of the whole game on a real SQLite save, for the end-to-end tests. It
// opens the save, installs it, creates the game from this checkout's assets, records the trace
// into a file next to the save and owns a bot; closing (or destroying) the session ends the game
// and closes the save, so a second session on the same file is a relaunch.
#include "app/Bot.h"
#include "app/Game.h"
#include "app/Summary.h"
#include "app/Trace.h"
#include "engine/store/Store.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "engine/ui/Joystick.h"
#include "game/controllers/ArmController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelState.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/TierData.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/JoystickUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace harvest::testing {

// A fresh path under $HARVEST_TEST_TMP (else /tmp) for `name`; an earlier file of that name, with
// its journal files, is removed.
inline std::string FreshPath(const std::string& name) {
    const char* root = std::getenv("HARVEST_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(root && *root ? root : "/tmp") / "integration";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / name;
    for (const char* suffix : {"", "-wal", "-shm", ".trace"}) {
        std::filesystem::remove(path.string() + suffix);
    }
    return path.string();
}

inline const Corvane::Core::LevelState* CurrentLevelState() {
    auto* controller = Pelloria::Level::LevelController::Current();
    return controller ? controller->CurrentState() : nullptr;
}

// The level catalogue's size, read from this checkout's assets.
inline int CatalogueSize() {
    std::ifstream in(std::string(HARVEST_SOURCE_DIR) + "/assets/levels/catalogue.json");
    const auto catalogue = nlohmann::json::parse(in, nullptr, false);
    return catalogue.is_object() ? static_cast<int>(catalogue.value("levels", nlohmann::json::array()).size())
                                 : 0;
}

// The catalogue index of the first level whose file says `key` is `value`; -1 if none does.
inline int LevelWhere(const std::string& key, const std::string& value) {
    std::ifstream in(std::string(HARVEST_SOURCE_DIR) + "/assets/levels/catalogue.json");
    const auto catalogue = nlohmann::json::parse(in, nullptr, false);
    int index = 0;
    for (const auto& level : catalogue.value("levels", nlohmann::json::array())) {
        std::ifstream file(std::string(HARVEST_SOURCE_DIR) + "/" + level.value("file", ""));
        const auto data = nlohmann::json::parse(file, nullptr, false);
        if (data.is_object() && data.contains(key) && (value.empty() || data[key] == value)) {
            return index;
        }
        ++index;
    }
    return -1;
}

// A save of a returning player who has just reached the level at `index`, with `money`.
inline std::string SaveAtLevel(const std::string& name, int index, int money = 0) {
    const std::string path = FreshPath(name);
    auto opened = engine::SqliteStore::Open(path);
    EXPECT_TRUE(opened.store);
    if (opened.store) {
        opened.store->SetInt("FIRSTPLAY", 1);
        opened.store->SetInt("cli_", index);
        opened.store->SetInt("cln_", index + 1);
        opened.store->SetInt("CURRENCY_IN_ACCOUNT", money);
    }
    return path;
}

// The catalogue index of the level with the most tree blocks.
inline int LargestLevel() {
    std::ifstream in(std::string(HARVEST_SOURCE_DIR) + "/assets/levels/catalogue.json");
    const auto catalogue = nlohmann::json::parse(in, nullptr, false);
    int best = 0, bestTrees = -1, index = 0;
    for (const auto& level : catalogue.value("levels", nlohmann::json::array())) {
        std::ifstream file(std::string(HARVEST_SOURCE_DIR) + "/" + level.value("file", ""));
        const auto data = nlohmann::json::parse(file, nullptr, false);
        int trees = 0;
        if (data.is_object() && data.contains("field")) {
            for (const auto& block : data["field"].value("blocks", nlohmann::json::array())) {
                trees += block.value("tree", false) ? 1 : 0;
            }
        }
        if (trees > bestTrees) {
            best = index;
            bestTrees = trees;
        }
        ++index;
    }
    return best;
}

// Every stored key is one the game defines, of its type, within its range. Call while a game
// lives (the tier ranges come from its upgrade tables).
inline void ExpectStoredKeysFollowTheRules(engine::Store& store) {
    const int levels = CatalogueSize();
    auto* upgrades = UpgradeManager::Instance.Get();
    ASSERT_NE(upgrades, nullptr);
    auto tiers = [](const std::shared_ptr<const TierData>& table) {
        return table ? static_cast<int>(table->TierDataList.size()) : 0;
    };
    struct Rule {
        const char* key;
        int low, high;
    };
    const Rule rules[] = {
        {"FIRSTPLAY", 0, 1},
        {"CycleNumber", 1, 1000000},
        {"cli_", 0, levels - 1},
        {"cln_", 1, 1000000},
        {"CURRENCY_IN_ACCOUNT", 0, 2147483647},
        {"CT_LENGTH", 0, tiers(upgrades->m_LengthData) - 1},
        {"CT_SIZE", 0, tiers(upgrades->m_SizeData) - 1},
        {"CT_ENERGY", 0, tiers(upgrades->m_EnergyData) - 1},
        {"a_p_o", 0, 1},
        {"css_", 0, 1},
        {"chs_", 0, 1},
        {"REWARD_OWED", 1, 2147483647},
    };
    for (const engine::StoreEntry& entry : store.Entries()) {
        SCOPED_TRACE(entry.key);
        if (entry.key == "save_f_s") {
            ASSERT_EQ(entry.type, engine::StoreType::String);
            const auto saved = nlohmann::json::parse(std::get<std::string>(entry.value), nullptr, false);
            ASSERT_TRUE(saved.is_object() && saved.contains("states") && saved["states"].is_array());
            for (const auto& flag : saved["states"]) {
                EXPECT_TRUE(flag.is_boolean());
            }
            continue;
        }
        const Rule* rule = nullptr;
        for (const Rule& r : rules) {
            if (entry.key == r.key) {
                rule = &r;
            }
        }
        ASSERT_NE(rule, nullptr) << "a key the game does not define";
        ASSERT_EQ(entry.type, engine::StoreType::Int);
        const int value = std::get<int>(entry.value);
        EXPECT_GE(value, rule->low);
        EXPECT_LE(value, rule->high);
    }
}

class GameSession {
public:
    explicit GameSession(const std::string& savePath, std::uint32_t seed = 0,
                         const std::string& root = HARVEST_SOURCE_DIR)
        : _savePath(savePath) {
        auto opened = engine::SqliteStore::Open(savePath);
        if (!opened.store) {
            ADD_FAILURE() << "the save could not be opened: " << opened.message.value_or("?");
            return;
        }
        _store = std::move(opened.store);
        engine::Store::SetCurrent(_store.get());
        _trace = Trace::Open(savePath + ".trace");
        std::vector<std::string> errors;
        GameOptions options;
        options.root = root;
        options.seed = seed;
        _game = Game::Create(options, &errors);
        if (!_game) {
            ADD_FAILURE() << "the game could not be created: " << ::testing::PrintToString(errors);
            return;
        }
        _game->GetEngine().AddSystem(_progress);
        if (_trace) {
            _game->OnLevelSceneComposed([this] { _trace->SceneComposed(); });
        }
        if (_trace) {
            _game->GetEngine().AddSystem(*_trace);
            _game->Analytics().AddSink(*_trace);
        }
        _bot = std::make_unique<Bot>(_game->Finger(), seed);
    }
    ~GameSession() { Close(); }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool Ok() const { return _game != nullptr; }
    Game& game() { return *_game; }
    engine::Store& store() { return *_store; }
    Bot& bot() { return *_bot; }
    const ProgressTracker& progress() const { return _progress; }
    long long frames() const { return _frames; }

    // One 1/60 s frame, the bot deciding first unless told not to.
    void Frame(bool withBot = true) {
        if (withBot) {
            _bot->Step();
        }
        _game->Tick(1.0 / 60.0);
        ++_frames;
    }
    // Frames until `condition` holds, at most `maxFrames`; whether it held.
    template <class F> bool RunUntil(F&& condition, int maxFrames, bool withBot = true) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            Frame(withBot);
        }
        return condition();
    }

    // The trace so far, one object a line.
    std::vector<nlohmann::json> TraceLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(_savePath + ".trace");
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        }
        return lines;
    }
    // The values of `field` of the trace's `event` lines of frames fromFrame..toFrame, in order.
    std::vector<std::string> TraceValues(const std::string& event, const std::string& field,
                                         std::uint64_t fromFrame = 0,
                                         std::uint64_t toFrame = UINT64_MAX) const {
        std::vector<std::string> values;
        for (const auto& line : TraceLines()) {
            if (!line.is_object() || line.value("event", "") != event) {
                continue;
            }
            const auto frame = line.value("frame", 0ull);
            if (frame >= fromFrame && frame <= toFrame) {
                values.push_back(
                    line.contains(field)
                        ? (line[field].is_string() ? line[field].get<std::string>() : line[field].dump())
                        : std::string());
            }
        }
        return values;
    }

    // Ends the game and closes the save (the process-wide store goes back to the default).
    void Close() {
        if (_game) {
            _game->GetEngine().RemoveSystem(_progress);
        }
        if (_game && _trace) {
            _game->Analytics().RemoveSink(*_trace);
            _game->GetEngine().RemoveSystem(*_trace);
        }
        _bot.reset();
        _game.reset();
        _trace.reset();
        if (_store) {
            engine::Store::SetCurrent(nullptr);
            _store.reset();
        }
    }

private:
    std::string _savePath;
    std::unique_ptr<engine::SqliteStore> _store;
    std::unique_ptr<Trace> _trace;
    ProgressTracker _progress;
    std::unique_ptr<Game> _game;
    std::unique_ptr<Bot> _bot;
    long long _frames = 0;
};

// Ends the running cycle short of a whole harvest, as a player who lets the tank run dry: the bot
// plays until the vacuum pipe is in hand and `ready` holds, then the finger holds the joystick
// pulled back, towards the arm's base and off the field, until the tank is empty and the cycle
// ends. False if that did not
// happen within the frame budget.
inline bool EndCycleByRunningDry(GameSession& session, const std::function<bool()>& ready = {}) {
    using Corvane::Core::LevelStateCollectionBase;
    auto vacuuming = [&] {
        auto* arm = Pelloria::Controllers::ArmController::Instance.Get();
        return CurrentLevelState() == LevelStateCollectionBase::Started && arm &&
               arm->ActiveArm() == Pelloria::Controllers::ArmType::VacuumPipe && (!ready || ready());
    };
    if (!session.RunUntil(vacuuming, 5 * 60 * 60)) {
        const auto* state = CurrentLevelState();
        ADD_FAILURE() << "the vacuum never came out in play; the level is "
                      << (state ? state->StateName() : "-");
        return false;
    }
    glm::vec2 centre;
    float range = 0;
    if (!JoystickOnScreen(&centre, &range)) {
        ADD_FAILURE() << "no joystick on screen";
        return false;
    }
    auto* stick = JoystickUI::Instance->Joystick();
    const bool pressHere = !stick->IsHeld(); // otherwise the bot's finger 0 is on it already
    if (pressHere) {
        session.game().Finger().Press(0, centre);
    }
    const glm::vec2 away = centre + glm::vec2(0.0f, -range); // towards the arm's base, off the field
    session.game().Finger().Move(0, away, pressHere ? 1 : 0);
    const bool ended = session.RunUntil(
        [] { return CurrentLevelState() != LevelStateCollectionBase::Started; }, 3 * 60 * 60, false);
    if (pressHere) {
        session.game().Finger().Release(0, away);
    }
    const auto* state = CurrentLevelState();
    if (!ended || state != Pelloria::Level::LevelStateCollection::CycleEnd) {
        ADD_FAILURE() << "the tank did not end the cycle; the level is "
                      << (state ? state->StateName() : "-");
        return false;
    }
    return true;
}

// The session's trace adds up with the game: every line an event at a frame, the credits less
// the debits the balance, one purchase per debit and per bot purchase, one line per analytics
// event, and the level states in the order the game moves through them. Returns the number of
// completed levels the trace shows.
inline int ExpectTraceAddsUp(GameSession& session) {
    session.Frame(false); // the trace is flushed after every frame
    long long credits = 0, debits = 0;
    int purchases = 0, debitLines = 0, analytics = 0;
    std::vector<std::string> states;
    for (const auto& line : session.TraceLines()) {
        if (!(line.is_object() && line.contains("frame") && line.contains("t") && line.contains("event"))) {
            ADD_FAILURE() << "not a trace line: " << line.dump();
            return -1;
        }
        const std::string event = line["event"];
        if (event == "credit") {
            credits += line["amount"].get<long long>();
        } else if (event == "debit") {
            debits += line["amount"].get<long long>();
            ++debitLines;
        } else if (event == "purchase") {
            ++purchases;
        } else if (event == "analytics") {
            ++analytics;
        } else if (event == "level") {
            states.push_back(line["state"]);
        }
    }
    EXPECT_EQ(credits - debits, CurrencyManager::Instance->TotalCurrencyInAccount());
    EXPECT_EQ(purchases, debitLines);
    EXPECT_EQ(purchases, session.bot().GetStats().purchases);
    EXPECT_EQ(analytics, static_cast<int>(session.game().AnalyticsEvents().size()));
    int completed = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string& s = states[i];
        const std::string next = i + 1 < states.size() ? states[i + 1] : "";
        if (s == "Idle") {
            EXPECT_TRUE(next == "Started" || next.empty()) << i;
        } else if (s == "Started") {
            EXPECT_TRUE(next == "CycleEnd" || next == "Completed" || next.empty()) << i;
        } else if (s == "CycleEnd") {
            EXPECT_TRUE(next == "Idle" || next.empty()) << i;
        } else if (s == "Completed") {
            EXPECT_TRUE(next == "Idle" || next.empty()) << i; // the next level's scene starts at Idle
            ++completed;
        } else {
            ADD_FAILURE() << "unexpected state " << s;
        }
    }
    return completed;
}

} // namespace harvest::testing
