/*
 * Translates level state changes and button clicks into analytics events. Awake publishes the
 * instance and Start subscribes to the level controller; from then on OnLevelStateChange reads
 * level, cycle, money and income from other singletons at the moment of the change. The two button
 * methods work without that subscription, as they send the amount they are given.
 */
#include "game/analytics/AnalyticsController.h"

#include "engine/analytics/Analytics.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManagerBase.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/FarmLandManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Pelloria::Controllers {

using Corvane::Core::LevelStateCollectionBase;
using engine::AnalyticsClient;

// Average money per farm land as a rounded percentage: 37.5 from 50 gives 75, while 1 from 8 gives
// 12.5, which rounds to 12.
int AnalyticsController::Score(float collectedMoney, int totalNoOfFarmLand) {
    if (totalNoOfFarmLand <= 0) {
        return 0; // no trees, no share (and no division by zero)
    }
    const float percent = collectedMoney / static_cast<float>(totalNoOfFarmLand) * 100.0f;
    // The clamp below would let NaN through, and converting NaN to int is undefined; infinities
    // are caught by the clamp.
    if (std::isnan(percent)) {
        return 0;
    }
    // Held inside the integer range (2147483520 is the largest float below 2^31), then rounded
    // in the default rounding mode: ties to even.
    return static_cast<int>(std::nearbyint(std::clamp(percent, -2147483648.0f, 2147483520.0f)));
}

void AnalyticsController::Awake() {
    Instance = this;
}

void AnalyticsController::Start() {
    // Without a level controller at this point no subscription is made. The callback captures
    // this, so the connection must not outlive the object.
    if (auto* controller = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = controller->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* levelState) { OnLevelStateChange(levelState); });
    }
}

void AnalyticsController::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    const bool started = levelState == LevelStateCollectionBase::Started;
    const bool ended = levelState == Level::LevelStateCollection::CycleEnd ||
                       levelState == LevelStateCollectionBase::Completed;
    if (!started && !ended) {
        return;
    }
    // Each report needs the objects it reads; a report whose sources are missing is skipped.
    auto* levels = Corvane::Core::LevelDataManagerBase::Instance.Get();
    const auto* controller = Level::LevelController::Current();
    if (levels && controller) {
        const std::string level = fmt::format("{}{}", LEVEL_PREFIX, levels->GetCurrentLevelNo());
        const std::string cycle = fmt::format("{}{}", CYCLE_PREFIX, controller->CurrentCycleNumber());
        // A start carries no score, so only the completion depends on the farm land manager.
        if (started) {
            AnalyticsClient::Current().AddProgressionEvent(engine::ProgressionStatus::Start, level, cycle);
        } else if (const auto* field = FarmLand::FarmLandManager::Instance.Get()) {
            AnalyticsClient::Current().AddProgressionEvent(
                engine::ProgressionStatus::Complete, level, cycle,
                Score(field->CurrentCollectedMoney(), field->TotalNoOfFarmLand()));
        }
    }
    // Kept apart from the progression report, so income is still sent when the level objects are
    // missing.
    if (ended) {
        if (const auto* currency = CurrencyManager::Instance.Get()) {
            AnalyticsClient::Current().AddResourceEvent(
                engine::ResourceFlow::Source, CURRENCY,
                static_cast<float>(currency->TotalCurrencyGainFromCurrentCycle()), ITEM_TYPE_GAMEPLAY,
                ITEM_ID_CYCLE_END_INCOME);
        }
    }
}

void AnalyticsController::OnUpgradeButtonClicked(float cost, std::string_view suffix) {
    // The flow kind marks this as spending; cost goes through with its sign unchanged.
    AnalyticsClient::Current().AddResourceEvent(engine::ResourceFlow::Sink, CURRENCY, cost, ITEM_TYPE_UPGRADE,
                                                suffix);
}

void AnalyticsController::OnContinueButtonClicked(float totalRewardedAmount) {
    AnalyticsClient::Current().AddResourceEvent(engine::ResourceFlow::Source, CURRENCY, totalRewardedAmount,
                                                ITEM_TYPE_GAMEPLAY, ITEM_ID_LEVEL_END_BONUS);
}

} // namespace Pelloria::Controllers
