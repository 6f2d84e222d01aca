/*
 * Keeps the player's balance in memory and in the store, along with the gain of the current cycle
 * and a reward still owed. Every payment here runs through AddCurrencyToAccount, which updates the
 * totals, stores the balance, then tells the label and the subscribers. A reward recorded by
 * OweReward survives in the store until PayOwedReward pays it, at the latest when the next manager
 * wakes. Awake pays, and Start reports that payment to analytics.
 */
#include "game/economy/CurrencyManager.h"

#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "game/analytics/AnalyticsController.h"
#include "game/core/LevelControllerBase.h"
#include "game/ui/CurrencyUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
int SaturatingAdd(int a, int b, int low) {
    // Added in 64 bits so the sum can't overflow before it is limited: 2147483000 + 1000 gives
    // 2147483647, and 50 + (-80) with low 0 gives 0.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, low, std::numeric_limits<int>::max()));
}
} // namespace

void CurrencyManager::Awake() {
    Instance = this;
    // A negative stored balance cannot come from the game; it reads as an empty account, said once.
    const int stored = engine::Store::Current().GetInt(CURRENCY_IN_ACCOUNT_KEY, 0);
    if (stored < 0) {
        engine::Log::Warning(fmt::format("save: key '{}' holds {}, below 0; reading it as an empty account",
                                         CURRENCY_IN_ACCOUNT_KEY, stored));
    }
    SetTotalCurrencyInAccount(stored);
    if (const int owed = PayOwedReward(); owed > 0) {
        engine::Log::Info(fmt::format("the reward of {} for the last level completed is paid now", owed));
        _paidOnWaking = owed;
    }
    // Cleared after the payment above, which AddCurrencyToAccount has counted as a gain; a reward
    // from an earlier level must not show up in this cycle.
    _totalCurrencyGainFromCurrentCycle = 0;
}

int CurrencyManager::OwedReward() const {
    const int owed = engine::Store::Current().GetInt(REWARD_OWED_KEY, 0);
    return owed > 0 ? owed : 0;
}

void CurrencyManager::OweReward(int amount) {
    if (amount <= 0) {
        return;
    }
    // Adds to an existing debt instead of replacing it: 100 owed plus 50 becomes 150.
    engine::Store::Current().SetInt(REWARD_OWED_KEY, SaturatingAdd(OwedReward(), amount, 0));
}

int CurrencyManager::PayOwedReward() {
    engine::Store& store = engine::Store::Current();
    if (!store.HasKey(REWARD_OWED_KEY)) {
        return 0;
    }
    const int owed = OwedReward();
    // The batch spans both the new balance and the removal of the debt. If only the balance were
    // kept, the same reward would be paid again next time.
    engine::Store::Batch batch(store);
    if (owed > 0) {
        AddCurrencyToAccount(owed);
    }
    // Also removes a key holding zero or less, which paid nothing.
    store.DeleteKey(REWARD_OWED_KEY);
    return owed;
}

void CurrencyManager::Start() {
    // A reward paid on waking is reported as Next reports it, now that analytics is up.
    if (_paidOnWaking > 0) {
        if (auto* analytics = Pelloria::Controllers::AnalyticsController::Instance.Get()) {
            analytics->OnContinueButtonClicked(static_cast<float>(_paidOnWaking));
        }
        _paidOnWaking = 0;
    }
    if (auto* controller = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection =
            controller->OnLevelStateChange.Subscribe([this](const Corvane::Core::LevelState* state) {
                if (state == Corvane::Core::LevelStateCollectionBase::Idle) {
                    _totalCurrencyGainFromCurrentCycle = 0;
                }
            });
    }
}

void CurrencyManager::AddCurrencyToAccount(int amount) {
    // Only income counts towards the cycle's gain: adding 100 and then -30 raises the balance by
    // 70 but the gain by 100.
    if (amount > 0) {
        _totalCurrencyGainFromCurrentCycle =
            SaturatingAdd(_totalCurrencyGainFromCurrentCycle, amount, std::numeric_limits<int>::min());
    }
    // A withdrawal larger than the balance isn't refused; it leaves 0.
    _totalCurrencyInAccount = SaturatingAdd(_totalCurrencyInAccount, amount, 0);
    // Stored before the event, so a listener that reads the store sees the new balance.
    engine::Store::Current().SetInt(CURRENCY_IN_ACCOUNT_KEY, _totalCurrencyInAccount);
    // The HUD's money label does not subscribe; it is refreshed here directly.
    if (CurrencyUI* label = CurrencyUI::Instance.Get()) {
        label->UpdateText();
    }
    if (OnCurrencyUpdated.SubscriberCount() > 0) {
        OnCurrencyUpdated.Raise();
    }
}
