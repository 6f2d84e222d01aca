#include "game/economy/CurrencyManager.h"

#include "engine/store/Store.h"
#include "game/core/LevelControllerBase.h"
#include "game/ui/CurrencyUI.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
int SaturatingAdd(int a, int b, int low) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, low, std::numeric_limits<int>::max()));
}
} // namespace

void CurrencyManager::Awake() {
    Instance = this;
    // A negative stored balance cannot come from the game; it reads as an empty account.
    SetTotalCurrencyInAccount(engine::Store::Current().GetInt(CURRENCY_IN_ACCOUNT_KEY, 0));
    _totalCurrencyGainFromCurrentCycle = 0;
}

void CurrencyManager::Start() {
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
    if (amount > 0) {
        _totalCurrencyGainFromCurrentCycle =
            SaturatingAdd(_totalCurrencyGainFromCurrentCycle, amount, std::numeric_limits<int>::min());
    }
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
