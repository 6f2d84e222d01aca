#pragma once
// CurrencyManager: the player's account balance and the money gained in the running cycle.
//
// The balance is stored under "CURRENCY_IN_ACCOUNT" on every change and never goes below 0 (a
// debit larger than the balance leaves 0) nor above 2,147,483,647 (a credit beyond saturates).
// The cycle gain lives in memory only: it counts credits since the level last entered Idle and
// is never lowered by spending.
//
// A level's reward is owed before it is paid: OweReward stores it (under "REWARD_OWED") in the
// same store batch as the level's advance, PayOwedReward credits it and forgets it in one batch,
// and a manager that wakes up with a reward still owed (the game stopped on the completion
// screen) pays it at once. So the reward is paid exactly once, wherever the game stops.
//
// Owns: the balance ("CURRENCY_IN_ACCOUNT"), the reward owed and the cycle's gain.
// Listens to: the level state (Idle zeroes the gain); the collectables, the upgrade buttons and the
//   completed screen credit and debit.
// Raises: OnCurrencyUpdated after the store is written; refreshes CurrencyUI.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/events/Event.h"

#include <string_view>

class CurrencyManager : public engine::Component {
public:
    static constexpr std::string_view CURRENCY_IN_ACCOUNT_KEY = "CURRENCY_IN_ACCOUNT";
    static constexpr std::string_view REWARD_OWED_KEY = "REWARD_OWED";

    // The scene's currency manager, set in its creation step.
    static inline engine::ObjectRef<CurrencyManager> Instance;

    // Raised after every change of the balance, once the new balance is stored.
    engine::Event<> OnCurrencyUpdated;

    int TotalCurrencyInAccount() const { return _totalCurrencyInAccount; }
    // Writes the balance in memory only (never below 0); AddCurrencyToAccount is how the game
    // changes and stores it.
    void SetTotalCurrencyInAccount(int value) { _totalCurrencyInAccount = value < 0 ? 0 : value; }
    int TotalCurrencyGainFromCurrentCycle() const { return _totalCurrencyGainFromCurrentCycle; }
    void SetTotalCurrencyGainFromCurrentCycle(int value) { _totalCurrencyGainFromCurrentCycle = value; }

    // Credits (amount > 0) or debits (amount <= 0) the account, stores the balance and raises
    // OnCurrencyUpdated. Only credits count towards the cycle gain.
    void AddCurrencyToAccount(int amount);

    // Stores `amount` (> 0) as owed, on top of anything owed already. Call inside the store batch
    // that stores the level's advance.
    void OweReward(int amount);
    // Credits what is owed and forgets it, together; returns the amount (0 when nothing is owed).
    int PayOwedReward();
    int OwedReward() const; // what is stored as owed, 0 for nothing or a value that cannot be owed

    // Registers as Instance, loads the stored balance and pays a reward still owed.
    void Awake() override;
    // Reports a reward paid on waking to analytics; resets the cycle gain at every Idle from now on.
    void Start() override;

private:
    int _totalCurrencyInAccount = 0;
    int _totalCurrencyGainFromCurrentCycle = 0;
    int _paidOnWaking = 0; // a reward owed from the last run, paid in Awake, reported in Start
    engine::ScopedConnection _levelStateConnection;
};
