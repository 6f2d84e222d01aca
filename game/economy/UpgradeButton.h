#pragma once
// UpgradeButton: the purchase button of one upgrade. It owns that upgrade's current tier and
// its stored key ("CT_" + suffix), shows the next tier and its price, and while the player can
// afford the next tier it wiggles every 1.68 s to say so.
//
// Buying (OnButtonClick) moves one tier up and announces the upgrade before the money is taken,
// so the arm, tool tips and tank apply the new value first; the debit's currency event then
// refreshes every button, because another upgrade may have become unaffordable.
//
// Owns: one upgrade's current tier ("CT_" + suffix).
// Listens to: its button's OnClick, CurrencyManager's OnCurrencyUpdated.
// Raises: UpgradeManager's OnUpgrade through the manager, the debit, an analytics resource event.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/render/Fwd.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include "game/economy/TierData.h"
#include "game/economy/UpgradeType.h"

#include <memory>
#include <string>
#include <string_view>

class UpgradeButton : public engine::Component {
public:
    static constexpr std::string_view CURRENT_TIER_KEY = "CT_";

    engine::ObjectRef<engine::Label> m_TierText; // the next tier's number, or "M" at the last
    engine::ObjectRef<engine::Button> m_Button;  // interactable while the next tier is affordable
    UpgradeType m_UpgradeType = UpgradeType::None;
    engine::ObjectRef<engine::ParticleSystem> m_UpgradeParticleSystem; // burst on every click
    engine::ObjectRef<engine::Label> m_PriceText; // "$" and the next tier's price, or "MAX"
    std::string m_UpgradeSFX;                     // sound group played after a purchase

    int CurrentTier() const { return _currentTier; }
    // The owned tier's value; 0 before a table is bound.
    float CurrentValue() const;

    // Binds the table and the key suffix ("LENGTH", "SIZE", "ENERGY"), loads the stored tier
    // and refreshes the look. Raises no upgrade event.
    void Init(std::shared_ptr<const TierData> tierData, std::string suffix);
    // Reloads the tier from the store, clamped into the table.
    void LoadCurrentTierNumber();
    // Clamps `value` into the table, stores it and raises the manager's OnUpgrade.
    void SetCurrentTierNumber(int value);
    void IncreaseTier(int increaseBy); // without payment
    bool CanUpgrade() const;           // a next tier exists and the balance covers its price
    bool HasNextTier() const;          // false once the last tier is owned (or before a table)
    void OnButtonClick();              // the burst, then the purchase if affordable
    void OnCurrencyUpdated();          // refreshes the look
    void UpdateUI();
    void EnableButton();
    void DisableButton();
    void StartAvailableGestureAnimation();
    void KillGestureAnimationSequence();
    // Deletes the stored tier; the tier in memory stays as it is.
    void ClearData();

    // Listens to its button's clicks and to the currency event.
    void Start() override;

private:
    std::string _dataKey;
    std::shared_ptr<const TierData> _tierData;
    int _currentTier = 0;
    engine::Sequence _sequence;               // the running wiggle
    float _rotationForGestureAnim = 2.5f;     // degrees
    float _durationForGestureAnim = 0.12f;    // seconds per wiggle step
    float _intervalBetweenGestureAnim = 0.6f; // seconds of rest before and after each wiggle
    std::string _suffix;
    engine::ScopedConnection _clickConnection;
    engine::ScopedConnection _currencyConnection;
};
