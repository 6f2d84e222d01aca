/*
 * Presents the completion reward and then hands it over, in two routines. Completed records the
 * reward as owed, fills the labels and calls Show, which starts OnStartUp: the shine, the balance
 * block, the pulse and the next button, in that order. A click on the button starts CollectReward,
 * which counts the label up, pays what is owed and loads the next level. The amount stored at
 * Completed is the one used again while collecting.
 */
#include "game/ui/LevelCompletedUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/analytics/AnalyticsController.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/LevelDataManagerBase.h"
#include "game/economy/CurrencyManager.h"
#include "game/utilities/HelperText.h"

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;
using Corvane::Utilities::Helper::GetRoundUpNumbersAsString;

namespace {
// Falls back to 0 without a currency manager, so the labels still get a number.
std::int32_t Balance() {
    const CurrencyManager* currency = CurrencyManager::Instance.Get();
    return currency ? currency->TotalCurrencyInAccount() : 0;
}
} // namespace

void LevelCompletedUI::Start() {
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    if (engine::Button* button = m_NextButton.Get()) {
        _nextConnection = button->OnClick.Subscribe([this] { OnNextButtonClick(); });
    }
}

void LevelCompletedUI::OnLevelStateChange(const LevelState* levelState) {
    if (levelState != LevelStateCollectionBase::Completed) {
        return;
    }
    _totalRewardedAmount = GetRewardCurrencyForCompletion();
    // Owed from now on, in the same store batch as the level's advance: paid once, on Next, or
    // at the next start if the game stops on this screen.
    if (auto* currency = CurrencyManager::Instance.Get()) {
        currency->OweReward(_totalRewardedAmount);
    }
    if (engine::Label* balance = m_TotalCurrencyText.Get()) {
        balance->SetText("$" + GetRoundUpNumbersAsString(Balance()));
    }
    if (engine::Label* reward = m_TotalRewardedAmountText.Get()) {
        reward->SetText("<size=1.3em><voffset=-5rm><sprite=1><space=12rm></size>" +
                        GetRoundUpNumbersAsString(_totalRewardedAmount));
    }
    Show();
}

void LevelCompletedUI::Show() {
    UIPanel::Show();
    if (engine::Button* button = m_NextButton.Get()) {
        button->GetTransform().SetLocalScale(glm::vec3(0.0f));
        button->SetInteractable(false);
    }
    if (m_RadialShineContainer) {
        m_RadialShineContainer->SetLocalScale(glm::vec3(0.0f));
    }
    if (m_MoneyPlaceholder) {
        m_MoneyPlaceholder->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    // Showing again replays the start-up from the beginning instead of running it twice.
    if (_startUpRoutine) {
        StopRoutine(_startUpRoutine);
    }
    // OnStartUp launches these two without awaiting them, so they are ended through their own
    // handles. A leftover button pop could otherwise make the button interactable while the replay
    // is still running.
    _shineTurn.Kill();
    _nextButtonPop.Kill();
    _startUpRoutine = StartRoutine(OnStartUp());
}

engine::Routine LevelCompletedUI::OnStartUp() {
    if (m_RadialShineContainer) {
        co_await engine::Tweens::LocalScale(*m_RadialShineContainer, 1.0f, 0.4f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(1.7f);
    } else {
        // Stands in for the container's 1.7 s delay and 0.4 s pop, so the later steps start at the
        // same 2.1 s mark.
        co_await engine::Wait::Seconds(1.7 + 0.4);
    }
    if (m_RadialShine) {
        // Not awaited, because the loop count of -1 repeats it without end and the next button
        // would never be reached.
        _shineTurn = engine::Tweens::LocalRotate(*m_RadialShine, {0.0f, 0.0f, 180.0f}, 2.0f,
                                                 engine::RotateMode::FastBeyond360)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Restart);
    }
    if (m_MoneyPlaceholder) {
        // Not awaited either: the pulse starts alongside it and opens with a 0.6 s hold, so the
        // block has reached full size after 0.3 s, before the reward begins to grow.
        engine::Tweens::LocalScale(m_MoneyPlaceholder->GetTransform(), 1.0f, 0.3f)
            .SetEase(engine::Ease::OutBack);
    }
    co_await TotalMoneyGainContainerResponse();
    NextButtonResponse();
    _startUpRoutine = {};
}

// Hold 0.6 s, grow to 1.5 in 0.2 s, hold 0.7 s, back to 1 in 0.2 s, hold 0.3 s: 2 s in all.
engine::Tween LevelCompletedUI::TotalMoneyGainContainerResponse() {
    engine::Sequence pulse = engine::Tweens::Sequence();
    pulse.AppendInterval(0.6f);
    if (m_TotalMoneyRewardedContainer) {
        engine::Transform& container = *m_TotalMoneyRewardedContainer;
        pulse.Append(engine::Tweens::LocalScale(container, 1.5f, 0.2f))
            .AppendInterval(0.7f)
            .Append(engine::Tweens::LocalScale(container, 1.0f, 0.2f));
    } else {
        // Equals the skipped grow, hold and shrink, 0.2 + 0.7 + 0.2 s, so the length of the
        // sequence does not depend on the container.
        pulse.AppendInterval(1.1f);
    }
    pulse.AppendInterval(0.3f);
    return pulse.SetLink(GetGameObject());
}

void LevelCompletedUI::NextButtonResponse() {
    engine::Button* button = m_NextButton.Get();
    if (!button) {
        return;
    }
    // Input is enabled only when the pop completes, and the callback holds a reference because the
    // button may be gone by then.
    engine::ObjectRef<engine::Button> ref(button);
    _nextButtonPop = engine::Tweens::LocalScale(button->GetTransform(), 1.0f, 0.3f)
                         .SetEase(engine::Ease::OutBack)
                         .OnComplete([ref] {
                             if (ref) {
                                 ref->SetInteractable(true);
                             }
                         });
}

void LevelCompletedUI::OnNextButtonClick() {
    if (_collecting) {
        return;
    }
    // Set before the routine starts, so a second click arriving at any point of the collection is
    // turned away; CollectReward lowers it at its end.
    _collecting = true;
    StartRoutine(CollectReward());
}

// Starts both shrinks and returns at once. They play out during the wait that CollectReward begins
// afterwards.
void LevelCompletedUI::OnCloseUp() {
    if (engine::Button* button = m_NextButton.Get()) {
        engine::Tweens::LocalScale(button->GetTransform(), 0.0f, 0.3f);
    }
    if (m_RadialShineContainer) {
        engine::Tweens::LocalScale(*m_RadialShineContainer, 0.0f, 0.3f);
    }
}

// Grow the balance label, count it up by `amount`, hold, shrink it back.
void LevelCompletedUI::AnimateText(std::int32_t balance, std::int32_t amount) {
    engine::Label* label = m_TotalCurrencyText.Get();
    if (!label) {
        return;
    }
    engine::Transform& text = label->GetTransform();
    // An earlier count is killed before the new sequence is built, so two of them never write the
    // same label and scale. The new one lasts 0.15 + 0.2 + 0.25 + 0.1 = 0.7 s of game time.
    _balanceCount.Kill();
    _balanceCount = engine::Tweens::Sequence();
    _balanceCount.Append(engine::Tweens::LocalScale(text, 1.25f, 0.15f))
        .Append(Corvane::Utilities::Helper::AnimateNumberForTextRoundUp(*label, balance, balance + amount,
                                                                        0.2f, "$", ""))
        .AppendInterval(0.25f)
        .Append(engine::Tweens::LocalScale(text, 1.0f, 0.1f));
}

engine::Routine LevelCompletedUI::CollectReward() {
    if (engine::Button* button = m_NextButton.Get()) {
        // The button is locked first, before the gems, the shrink and the sound, so it takes no
        // input during the waits below.
        button->SetInteractable(false);
    }
    if (MoneyCollectionParticle* gems = m_MoneyCollectionParticle.Get()) {
        gems->ShowGems();
    }
    OnCloseUp();
    Corvane::Core::CVMasterAudio::ButtonClick();
    co_await engine::Wait::Milliseconds(MONEY_ARRIVAL_DELAY_MS);

    Corvane::Core::CVMasterAudio::Play(m_CollectMoneySfx, 1.0f);
    // The balance must be read before the payment, since the label adds the reward itself: with
    // 250 in the account and a reward of 1000 it counts from 250 to 1250. Read after the payment,
    // the reward would be counted twice.
    AnimateText(Balance(), _totalRewardedAmount);
    co_await engine::Wait::Milliseconds(CREDIT_DELAY_MS);

    // Payment comes 2.6 s after the click (1.4 + 1.2) and ahead of the level load, because the
    // load replaces the scene this routine runs in.
    if (auto* currency = CurrencyManager::Instance.Get()) {
        currency->PayOwedReward();
    }
    if (auto* analytics = Pelloria::Controllers::AnalyticsController::Instance.Get()) {
        analytics->OnContinueButtonClicked(static_cast<float>(_totalRewardedAmount));
    }
    if (auto* levelData = Corvane::Core::LevelDataManagerBase::Instance.Get()) {
        levelData->LoadAppropriateLevel();
    }
    // Lowered last, so clicks stay ignored through the payment and the call that loads the level.
    _collecting = false;
}
