#pragma once
// LevelCompletedUI: the screen of a completed level. At Completed it presents the reward (1000,
// the same for every level) with a rotating shine and a pulse, then offers the next button.
// The reward is owed from Completed on (CurrencyManager::OweReward, stored with the level's
// advance). Collecting plays the gems, counts the balance label up by the reward, pays what is
// owed 1.2 s later, reports it to analytics and reloads the scene with the next level — the
// screen is never hidden by code, the reload ends it.
//
// Timing: the pops, the pulse, the shine and the count-up are tweens on the game's scaled time;
// the waits while collecting are wall-clock milliseconds. The next button can be touched about
// 1.7 + 0.4 + 2.0 + 0.3 s after the panel's show animation started.
//
// Owns: the reward presentation.
// Listens to: the level state (Completed), its next button's OnClick.
// Raises: the owed reward's payment to CurrencyManager, an analytics report, the next level through
//   LevelDataManager.
#include "engine/core/Object.h"
#include "engine/events/Connection.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include "game/core/LevelState.h"
#include "game/ui/MoneyCollectionParticle.h"
#include "game/ui/UIPanel.h"

#include <cstdint>
#include <string>

class LevelCompletedUI final : public CVF::UI::UIPanel {
public:
    static constexpr std::int32_t REWARD_FOR_COMPLETION = 1000;
    static constexpr long long MONEY_ARRIVAL_DELAY_MS = 1400; // from the click to the count-up
    static constexpr long long CREDIT_DELAY_MS = 1200;        // from the count-up to the credit

    engine::ObjectRef<engine::Button> m_NextButton;
    engine::ObjectRef<engine::Label> m_TotalRewardedAmountText;
    engine::ObjectRef<engine::Transform> m_RadialShine;                 // turns for ever while shown
    engine::ObjectRef<engine::Transform> m_RadialShineContainer;        // popped in and out
    engine::ObjectRef<engine::Transform> m_TotalMoneyRewardedContainer; // pulses
    engine::ObjectRef<engine::RectTransform> m_MoneyPlaceholder;        // the balance block
    engine::ObjectRef<engine::Label> m_TotalCurrencyText;               // "$" and the balance
    engine::ObjectRef<MoneyCollectionParticle> m_MoneyCollectionParticle;
    std::string m_CollectMoneySfx; // sound group played when the money arrives

    // The reward of every level.
    static std::int32_t GetRewardCurrencyForCompletion() { return REWARD_FOR_COMPLETION; }

    // Follows the level state and binds the next button (once for the screen's life).
    void Start() override;

    // Base show, then the next button, shine and balance block at scale 0, the button not
    // interactable, and the start-up animation.
    void Show() override;

    // Collects the reward (a routine: the waits run across frames). Ignored while a collection
    // is already running.
    void OnNextButtonClick();
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    engine::Routine OnStartUp();
    engine::Routine CollectReward();
    engine::Tween TotalMoneyGainContainerResponse();
    void NextButtonResponse();
    void OnCloseUp();
    void AnimateText(std::int32_t balance, std::int32_t amount);

    std::int32_t _totalRewardedAmount = 0;
    bool _collecting = false; // a collection runs: further clicks are ignored, so the reward is paid once

    engine::RoutineHandle _startUpRoutine;
    engine::Tween _shineTurn;
    engine::Tween _nextButtonPop;
    engine::Sequence _balanceCount;
    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _nextConnection;
};
