#pragma once
// AnalyticsController: reports the player's progress and money flows to the analytics client.
//
// Progression: the start and the end of every cycle, with "Level_<number>" and
// "Cycle_<number>" as the two progression levels and, at the end, the share of the field
// harvested in the cycle as a whole percentage (rounded to nearest, ties to even). Resources:
// the cycle's income and the level reward flow in, upgrade purchases flow out, all in "Money".
//
// The numbers are read at the moment of the level-state notification. Analytics subscribes
// before the level data manager, so a completion carries the completed level's number; and the
// level controller counts the cycle up after its listeners, so a cycle end carries the number
// of the cycle that has just ended.
//
// Owns: nothing but its subscription; the analytics client holds the events.
// Listens to: the level state (Started, CycleEnd, Completed); UpgradeButton and LevelCompletedUI
//   call its resource reports.
// Raises: progression and resource events on engine::AnalyticsClient::Current().
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "game/core/LevelState.h"

#include <string_view>

namespace Pelloria::Controllers {

class AnalyticsController : public engine::Component {
public:
    static constexpr std::string_view ITEM_TYPE_UPGRADE = "Upgrade";
    static constexpr std::string_view ITEM_TYPE_GAMEPLAY = "Gameplay";
    static constexpr std::string_view ITEM_ID_LEVEL_END_BONUS = "LevelEndBonus";
    static constexpr std::string_view ITEM_ID_CYCLE_END_INCOME = "CycleEndIncome";
    static constexpr std::string_view CURRENCY = "Money";
    static constexpr std::string_view LEVEL_PREFIX = "Level_";
    static constexpr std::string_view CYCLE_PREFIX = "Cycle_";

    // The scene's analytics controller, set in its creation step.
    static inline engine::ObjectRef<AnalyticsController> Instance;

    // The percentage of the field harvested: collected ÷ total × 100 in single precision,
    // rounded to the nearest integer with ties to even (12.5 → 12, 37.5 → 38). 0 for a field
    // without trees.
    static int Score(float collectedMoney, int totalNoOfFarmLand);

    // Started: progression start. CycleEnd and Completed: progression complete with the score,
    // and the cycle's income as a resource source. Other states report nothing.
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);
    // An upgrade purchase: a sink of `cost`, item type "Upgrade", item id the upgrade's suffix.
    void OnUpgradeButtonClicked(float cost, std::string_view suffix);
    // The level reward, credited on the level-completed screen: a source, item "LevelEndBonus".
    void OnContinueButtonClicked(float totalRewardedAmount);

    void Awake() override; // registers as Instance
    void Start() override; // subscribes OnLevelStateChange to the level controller's event

private:
    engine::ScopedConnection _levelStateConnection;
};

} // namespace Pelloria::Controllers
