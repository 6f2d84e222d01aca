#pragma once
// UpgradeManager: binds the three upgrade buttons to their tier tables, answers the current
// arm length, tool size and tank capacity, and raises OnUpgrade whenever a tier is set.
//
// Tiers belong to the level: they persist across cycles and restarts, and are deleted when the
// level is completed (DeleteUpgradeData), so the next level starts every upgrade at tier 0.
//
// Owns: the three tier tables and the binding of the three buttons.
// Listens to: the level state (Idle refreshes the buttons).
// Raises: OnUpgrade(UpgradeType) whenever a tier is set.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/events/Event.h"
#include "game/economy/Fwd.h"
#include "game/economy/TierData.h"
#include "game/economy/UpgradeType.h"

#include <memory>

class UpgradeManager : public engine::Component {
public:
    // The scene's upgrade manager, set in its creation step.
    static inline engine::ObjectRef<UpgradeManager> Instance;

    std::shared_ptr<const TierData> m_LengthData;
    std::shared_ptr<const TierData> m_SizeData;
    std::shared_ptr<const TierData> m_EnergyData;

    // Raised with the upgrade whose tier was set; consumers filter on the type and read the
    // matching current value.
    engine::Event<UpgradeType> OnUpgrade;

    // The owned tier's value of each upgrade; 0 while its button is missing.
    float CurrentLengthValue() const;
    float CurrentSizeValue() const;
    float CurrentEnergyValue() const;
    // True while the length upgrade has a next tier whose price the balance does not cover; false
    // at its last tier and while its button is missing. The grass field asks it to tell a player
    // who can never reach more grass.
    bool NextLengthTierUnaffordable() const;

    // Binds length, size and energy buttons, in this order, to their tables and suffixes,
    // loading each tier from the store. Raises no OnUpgrade.
    void UpdateButtonUI();
    void InvokeOnUpgradeEvent(UpgradeType upgradeType);
    // Deletes the three stored tiers (the level is completed).
    void DeleteUpgradeData();

    void Awake() override; // registers as Instance
    // Takes the three buttons, refreshes them at every Idle from now on, and binds them.
    void Start() override;
    // Development shortcuts: keys 1, 2 and 3 add a tier of length, size and energy, unpaid.
    void Update() override;

private:
    // The buttons of the scene's upgrade panel, picked by the upgrade each sells.
    void TakeUpgradeButtons();

    engine::ObjectRef<UpgradeButton> _lengthUpgradeButton;
    engine::ObjectRef<UpgradeButton> _sizeUpgradeButton;
    engine::ObjectRef<UpgradeButton> _energyUpgradeButton;
    engine::ScopedConnection _levelStateConnection;
};
