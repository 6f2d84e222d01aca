/*
 * Counts cycles and levels while the game runs and turns the result into a report at the end.
 * ProgressTracker looks for the current level controller at each frame's start and counts from its
 * state events. CollectSummary joins those counts with the stored progress, and ToJson and ToText
 * format the joined record for WriteTextFile or the console. The frame count, times, seed and
 * autoplay flag are not collected here: the caller has to set them before formatting.
 */
#include "app/Summary.h"

#include "engine/base/Errors.h"
#include "engine/store/Store.h"
#include "game/core/LevelController.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/LevelDataManagerBase.h"
#include "game/core/LevelState.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeButton.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string_view>

namespace harvest {

// Assigning the new connection drops the one to the previous controller, so no event is counted
// twice. Between scenes there is no controller, and nothing changes.
void ProgressTracker::BeginFrame() {
    auto* controller = Corvane::Core::LevelControllerBase::Instance.Get();
    if (controller && _following.Get() != controller) {
        _following = controller;
        _connection = controller->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { OnLevelState(state); });
    }
}

// States are told apart by address. A completed level raises both counts: three CycleEnd events
// and then Completed give four cycles ended and one level.
void ProgressTracker::OnLevelState(const Corvane::Core::LevelState* state) {
    using Corvane::Core::LevelStateCollectionBase;
    if (state == Pelloria::Level::LevelStateCollection::CycleEnd) {
        ++_cyclesEnded;
    } else if (state == LevelStateCollectionBase::Completed) {
        ++_cyclesEnded;
        // The controller counts after its listeners: this is still the number of the cycle
        // that has just completed the level.
        auto* controller = Pelloria::Level::LevelController::Current();
        // An entry is added even without a controller, as 0, because LevelsCompleted is simply the
        // length of this list.
        _cyclesPerLevel.push_back(controller ? controller->CurrentCycleNumber() : 0);
    }
}

namespace {

int Tier(engine::Store& store, std::string_view suffix) {
    return store.GetInt(fmt::format("{}{}", UpgradeButton::CURRENT_TIER_KEY, suffix), 0);
}

} // namespace

// Stored values come first, with defaults for a new player, and the live managers then replace the
// level and the money. The cycle number and the tiers come from the store alone.
RunSummary CollectSummary(const ProgressTracker& tracker, engine::Store& store) {
    RunSummary summary;
    summary.levelsCompleted = tracker.LevelsCompleted();
    summary.cyclesEnded = tracker.CyclesEnded();
    summary.cyclesPerLevel = tracker.CyclesPerLevel();
    summary.levelNumber = store.GetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_NO, 1);
    summary.levelIndex = store.GetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_INDEX, 0);
    summary.cycleNumber = store.GetInt(Pelloria::Level::LevelController::CYCLE_NUMBER, 1);
    summary.money = store.GetInt(CurrencyManager::CURRENCY_IN_ACCOUNT_KEY, 0);
    // While the game lives, what it plays: a stored value it set aside is not what it shows.
    if (auto* levels = Corvane::Core::LevelDataManagerBase::Instance.Get()) {
        summary.levelNumber = levels->GetCurrentLevelNo();
        summary.levelIndex = levels->CurrentLevelIndex();
    }
    if (auto* currency = CurrencyManager::Instance.Get()) {
        summary.money = currency->TotalCurrencyInAccount();
    }
    summary.tierLength = Tier(store, "LENGTH");
    summary.tierSize = Tier(store, "SIZE");
    summary.tierEnergy = Tier(store, "ENERGY");
    return summary;
}

namespace {

// Seconds to the millisecond: what a reader of the summary compares.
double Milliseconds(double seconds) {
    // 2.53149 becomes 2531.49, rounds to 2531 and returns as 2.531.
    return std::round(seconds * 1000.0) / 1000.0;
}

} // namespace

std::string ToJson(const RunSummary& s) {
    // The ordered variant keeps the keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json json;
    json["levelsCompleted"] = s.levelsCompleted;
    json["cyclesEnded"] = s.cyclesEnded;
    json["cyclesPerLevel"] = s.cyclesPerLevel;
    json["levelNumber"] = s.levelNumber;
    json["levelIndex"] = s.levelIndex;
    json["cycleNumber"] = s.cycleNumber;
    json["money"] = s.money;
    json["tiers"] = {{"LENGTH", s.tierLength}, {"SIZE", s.tierSize}, {"ENERGY", s.tierEnergy}};
    json["frames"] = s.frames;
    json["simulatedSeconds"] = Milliseconds(s.simulatedSeconds);
    json["wallSeconds"] = Milliseconds(s.wallSeconds);
    json["seed"] = s.seed;
    json["autoplay"] = s.autoplay;
    return json.dump();
}

std::string ToText(const RunSummary& s) {
    return fmt::format("Levels completed: {} (now level {}, cycle {})\n"
                       "Cycles ended: {}\n"
                       "Money: {}\n"
                       "Upgrade tiers: length {}, size {}, tank {}\n"
                       "Frames: {} ({:.1f} s of game time in {:.2f} s)\n",
                       s.levelsCompleted, s.levelNumber, s.cycleNumber, s.cyclesEnded, s.money, s.tierLength,
                       s.tierSize, s.tierEnergy, s.frames, s.simulatedSeconds, s.wallSeconds);
}

// Opening with "w" empties an existing file at once, so a failure later on leaves it cut short.
bool WriteTextFile(const std::string& path, const std::string& text, std::vector<std::string>* errors) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        engine::AppendError(errors, fmt::format("cannot write '{}'", path));
        return false;
    }
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fputc('\n', file) != EOF;
    // Buffered text may reach the disk only on closing, so the result counts. The file is closed
    // even when writing failed.
    const bool closed = std::fclose(file) == 0;
    if (!(written && closed)) {
        engine::AppendError(errors, fmt::format("could not finish writing '{}'", path));
    }
    return written && closed;
}

} // namespace harvest
