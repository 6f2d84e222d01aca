/*
 * Switches on the first objects of an ordered list in proportion to a stored balance. Start
 * subscribes and fills the case once, after which each currency event repeats the whole refill:
 * hide the bundles, reread the balance, show the new count.
 */
#include "game/economy/BriefCase.h"

#include "engine/store/Store.h"
#include "game/economy/CurrencyManager.h"

void BriefCase::Start() {
    GetCurrency();
    if (auto* currency = CurrencyManager::Instance.Get()) {
        _currencyConnection = currency->OnCurrencyUpdated.Subscribe([this] { OnMoneyChange(); });
    }
    OnMoneyChange();
}

void BriefCase::GetCurrency() {
    _currentCurrencyInAccount = engine::Store::Current().GetInt(CurrencyManager::CURRENCY_IN_ACCOUNT_KEY, 0);
}

void BriefCase::OnMoneyChange() {
    for (const auto& bundle : m_Money) {
        if (bundle) {
            bundle->SetActive(false);
        }
    }
    GetCurrency();
    const float balance = static_cast<float>(_currentCurrencyInAccount);
    // With 3 bundles and a maximum of 100, a balance of 50 gives 3 / (100 / 50) = 1.5 and shows
    // one. Above the maximum the division is skipped and the full size stands.
    std::size_t shown = m_Money.size();
    if (!(m_MaximumMoney < balance)) {
        // In floats: a balance of 0 gives 0; a count that is not a number (no maximum, no
        // balance) or below 1 shows none.
        const float count = static_cast<float>(m_Money.size()) / (m_MaximumMoney / balance);
        if (!(count >= 1.0f)) {
            shown = 0;
        } else if (count < static_cast<float>(m_Money.size())) {
            shown = static_cast<std::size_t>(count); // truncated toward zero
        }
    }
    for (std::size_t i = 0; i < shown; ++i) {
        if (m_Money[i]) {
            m_Money[i]->SetActive(true);
        }
    }
}
