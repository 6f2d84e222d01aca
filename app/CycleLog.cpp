/*
 * Level-state events and per-frame balance readings are gathered into a list of rows, whose last
 * element is the only one ever changed. Idle appends a row, Started and the end of play fill in
 * its tiers and play time, and AfterFrame adds money movements and keeps the running totals
 * current. Once the first Idle has come a row stays open for good, so whatever happens after play
 * ends still counts towards that row until the next Idle. The two CSV functions must list the same
 * sixteen fields in the same order.
 */
#include "app/CycleLog.h"

#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/core/LevelController.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/LevelDataManagerBase.h"
#include "game/core/LevelState.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeButton.h"

#include <fmt/format.h>

#include <sstream>

namespace harvest {

using Corvane::Core::LevelStateCollectionBase;

std::string ToCsv(const CycleRow& r) {
    return fmt::format("{},{},{},{:.3f},{:.3f},{},{},{},{},{},{},{},{},{},{},{}", r.seed, r.level, r.cycle,
                       r.playSeconds, r.cycleSeconds, r.earned, r.spent, r.balance, r.tiers[0], r.tiers[1],
                       r.tiers[2], r.bought[0], r.bought[1], r.bought[2], r.completed ? 1 : 0, r.end);
}

bool FromCsv(const std::string& line, CycleRow* row) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) {
        fields.push_back(field);
    }
    // getline yields nothing after a final comma, so a row with an empty last field splits into 15
    // parts and needs this one to reach 16.
    if (!line.empty() && line.back() == ',') {
        fields.emplace_back(); // an empty "end"
    }
    if (fields.size() != 16) {
        return false;
    }
    try {
        // Filled locally, so the caller's row stays untouched when a number fails to parse
        // halfway.
        CycleRow r;
        std::size_t i = 0;
        r.seed = static_cast<std::uint32_t>(std::stoul(fields[i++]));
        r.level = std::stoi(fields[i++]);
        r.cycle = std::stoi(fields[i++]);
        r.playSeconds = std::stod(fields[i++]);
        r.cycleSeconds = std::stod(fields[i++]);
        r.earned = std::stoll(fields[i++]);
        r.spent = std::stoll(fields[i++]);
        r.balance = std::stoi(fields[i++]);
        for (int& t : r.tiers) {
            t = std::stoi(fields[i++]);
        }
        for (int& b : r.bought) {
            b = std::stoi(fields[i++]);
        }
        r.completed = fields[i++] == "1";
        r.end = fields[i++];
        *row = r;
        return true;
    } catch (const std::exception&) {
        return false; // the header, or a damaged line
    }
}

void CycleLog::BeginFrame() {
    auto* controller = Corvane::Core::LevelControllerBase::Instance.Get();
    if (controller && _following.Get() != controller) {
        _following = controller;
        _connection = controller->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { OnLevelState(state); });
    }
}

void CycleLog::ReadTiers(int tiers[3]) const {
    engine::Store& store = engine::Store::Current();
    // The order fixes the meaning of each index in the tier arrays and so the CSV columns; ENERGY
    // lands in the tank column.
    const char* suffixes[] = {"LENGTH", "SIZE", "ENERGY"};
    for (int i = 0; i < 3; ++i) {
        tiers[i] = store.GetInt(fmt::format("{}{}", UpgradeButton::CURRENT_TIER_KEY, suffixes[i]), 0);
    }
}

void CycleLog::OnLevelState(const Corvane::Core::LevelState* state) {
    const double now = engine::Time::UnscaledTime();
    if (state == LevelStateCollectionBase::Idle) {
        // Closes the previous row, so it must run before _idleAt is overwritten below.
        if (_open) {
            _rows.back().cycleSeconds = now - _idleAt;
        }
        engine::Store& store = engine::Store::Current();
        CycleRow row;
        row.seed = _seed;
        row.level = store.GetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_NO, 1);
        row.cycle = store.GetInt(Pelloria::Level::LevelController::CYCLE_NUMBER, 1);
        _rows.push_back(row);
        _open = true;
        _idleAt = now;
        ReadTiers(_tiersAtIdle);
        return;
    }
    if (!_open) {
        return;
    }
    CycleRow& row = _rows.back();
    if (state == LevelStateCollectionBase::Started) {
        _playAt = now;
        ReadTiers(row.tiers);
        for (int i = 0; i < 3; ++i) {
            // A length tier of 1 at Idle and 3 at Started gives 2 bought.
            row.bought[i] = row.tiers[i] - _tiersAtIdle[i];
        }
    } else if (state == Pelloria::Level::LevelStateCollection::CycleEnd ||
               state == LevelStateCollectionBase::Completed) {
        row.playSeconds = now - _playAt;
        row.completed = state == LevelStateCollectionBase::Completed;
    }
}

void CycleLog::AfterFrame() {
    const CurrencyManager* currency = CurrencyManager::Instance.Get();
    if (!currency) {
        return;
    }
    const int balance = currency->TotalCurrencyInAccount();
    // A _lastBalance of -1 means no reading yet, so the opening balance is not counted as earned.
    // Only the net change between readings is seen: 100 to 130 adds 30 to earned, 130 to 90 adds
    // 40 to spent.
    if (_lastBalance >= 0 && _open && balance != _lastBalance) {
        CycleRow& row = _rows.back();
        (balance > _lastBalance ? row.earned : row.spent) += std::abs(balance - _lastBalance);
    }
    _lastBalance = balance;
    if (_open) {
        _rows.back().balance = balance;
        // Refreshed here because the last row of a run has no following Idle to set it.
        _rows.back().cycleSeconds = engine::Time::UnscaledTime() - _idleAt;
    }
}

void CycleLog::CycleEnded(CycleEnd end) {
    // Goes to the newest row, so the call has to come before the next Idle appends another.
    if (_open) {
        _rows.back().end = ToString(end);
    }
}

int CycleLog::CyclesInLevel() const {
    int cycles = 0;
    // Counts back from the newest row until the level differs: levels 1, 1, 2, 2, 2 give 3. With
    // no rows the end test fails first, so back() is not reached and the result is 0.
    for (auto row = _rows.rbegin(); row != _rows.rend() && row->level == _rows.back().level; ++row) {
        ++cycles;
    }
    return cycles;
}

} // namespace harvest
