#pragma once
// BriefCase: a scene decoration that shows the balance as a case filled with a proportional
// number of money bundles: with 10 bundles and a maximum of 1,000, a balance of 250 shows the
// first 2, and 1,000 or more shows all of them.
//
// It reads the balance from the store, not from the currency manager; the manager stores the
// balance before it raises OnCurrencyUpdated, so the case always sees the new value.
//
// Owns: which of its money bundles are shown.
// Listens to: CurrencyManager's OnCurrencyUpdated (the balance read from the store).
// Raises: nothing.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"

#include <vector>

class BriefCase : public engine::Component {
public:
    std::vector<engine::ObjectRef<engine::GameObject>> m_Money; // bundles, in the order they fill up
    float m_MaximumMoney = 0;                                   // the balance at which the case is full

    // Reads the balance, subscribes to the currency event and fills the case once.
    void Start() override;

    void GetCurrency();   // reads the stored balance
    void OnMoneyChange(); // refills the case from the stored balance

private:
    int _currentCurrencyInAccount = 0;
    engine::ScopedConnection _currencyConnection;
};
