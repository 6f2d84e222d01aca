/*
 * Connects the scene's upgrade buttons to their tier tables and gives other code one place to read
 * the current values. Start finds the buttons, subscribes to the level state and then binds them,
 * which loads their stored tiers. The tiers themselves stay in the buttons: value queries read
 * through to them, and a button whose tier is set calls back into InvokeOnUpgradeEvent to tell the
 * listeners. Deletion touches the store only, so a button keeps its tier in memory until it is
 * bound or loaded again.
 */
#include "game/economy/UpgradeManager.h"

#include "game/core/DevelopmentSwitch.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "game/core/LevelControllerBase.h"
#include "game/economy/UpgradeButton.h"

#include <string>

namespace {
float ValueOf(const engine::ObjectRef<UpgradeButton>& button) {
    // A button that is present but has no table also yields 0, through CurrentValue.
    return button ? button->CurrentValue() : 0.0f;
}
} // namespace

float UpgradeManager::CurrentLengthValue() const {
    return ValueOf(_lengthUpgradeButton);
}
float UpgradeManager::CurrentSizeValue() const {
    return ValueOf(_sizeUpgradeButton);
}
float UpgradeManager::CurrentEnergyValue() const {
    return ValueOf(_energyUpgradeButton);
}

bool UpgradeManager::NextLengthTierUnaffordable() const {
    const UpgradeButton* length = _lengthUpgradeButton.Get();
    // CanUpgrade is false at the last tier as well, so HasNextTier is needed to tell "too
    // expensive" from "nothing left to buy".
    return length && length->HasNextTier() && !length->CanUpgrade();
}

void UpgradeManager::Awake() {
    Instance = this;
}

void UpgradeManager::Start() {
    // Must precede UpdateButtonUI, which skips empty slots and would leave the buttons without
    // table or key.
    TakeUpgradeButtons();
    if (auto* controller = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection =
            controller->OnLevelStateChange.Subscribe([this](const Corvane::Core::LevelState* state) {
                if (state != Corvane::Core::LevelStateCollectionBase::Idle) {
                    return;
                }
                // Affordability follows the balance the cycle left.
                for (UpgradeButton* button :
                     {_lengthUpgradeButton.Get(), _sizeUpgradeButton.Get(), _energyUpgradeButton.Get()}) {
                    // The references are resolved at each event, so a button that has gone is
                    // skipped. UpdateUI redraws from the tier in memory and does not reload it.
                    if (button) {
                        button->UpdateUI();
                    }
                }
            });
    }
    UpdateButtonUI();
}

void UpgradeManager::TakeUpgradeButtons() {
    // The upgrade panel holds one button per upgrade; until it hands them over itself they are
    // found in the scene, hidden panel included, by the upgrade each one sells.
    engine::World* world = engine::World::Current();
    if (!world) {
        return;
    }
    for (UpgradeButton* button : world->FindObjectsOfType<UpgradeButton>(true)) {
        engine::ObjectRef<UpgradeButton>* slot = nullptr;
        switch (button->m_UpgradeType) {
        case UpgradeType::Length:
            slot = &_lengthUpgradeButton;
            break;
        case UpgradeType::Size:
            slot = &_sizeUpgradeButton;
            break;
        case UpgradeType::Energy:
            slot = &_energyUpgradeButton;
            break;
        case UpgradeType::None:
            break;
        }
        // The first button found for an upgrade keeps the slot. A second one of the same type is
        // never bound here, so it has no table and cannot sell.
        if (slot && !*slot) {
            *slot = button;
        }
    }
}

void UpgradeManager::UpdateButtonUI() {
    if (auto* button = _lengthUpgradeButton.Get()) {
        // The suffix completes the store key, here "CT_LENGTH". DeleteUpgradeData spells the same
        // three suffixes, so a change here has to be made there too, or old tiers would outlive
        // their level.
        button->Init(m_LengthData, "LENGTH");
    }
    if (auto* button = _sizeUpgradeButton.Get()) {
        button->Init(m_SizeData, "SIZE");
    }
    if (auto* button = _energyUpgradeButton.Get()) {
        button->Init(m_EnergyData, "ENERGY");
    }
}

void UpgradeManager::Update() {
    if (!Corvane::Core::DevelopmentSwitch::IsOn) {
        return; // free tiers are for development only
    }
    const std::pair<engine::KeyCode, UpgradeButton*> shortcuts[] = {
        {engine::KeyCode::Alpha1, _lengthUpgradeButton.Get()},
        {engine::KeyCode::Alpha2, _sizeUpgradeButton.Get()},
        {engine::KeyCode::Alpha3, _energyUpgradeButton.Get()}};
    for (const auto& [key, button] : shortcuts) {
        if (button && engine::Input::GetKeyDown(key)) {
            // Goes around the price check and the debit. At the last tier the clamp holds the
            // index, yet the tier is stored and OnUpgrade raised again.
            button->SetCurrentTierNumber(button->CurrentTier() + 1);
        }
    }
}

void UpgradeManager::InvokeOnUpgradeEvent(UpgradeType upgradeType) {
    // In a purchase this runs before the debit, so listeners see the new tier together with the
    // old balance.
    OnUpgrade.Raise(upgradeType);
}

void UpgradeManager::DeleteUpgradeData() {
    // A tier whose button is missing is deleted all the same: the next level must not inherit it.
    const std::pair<UpgradeButton*, const char*> upgrades[] = {{_lengthUpgradeButton.Get(), "LENGTH"},
                                                               {_sizeUpgradeButton.Get(), "SIZE"},
                                                               {_energyUpgradeButton.Get(), "ENERGY"}};
    for (const auto& [button, suffix] : upgrades) {
        if (button) {
            button->ClearData();
        } else {
            // Builds the same key that Init gives a button, prefix plus suffix.
            engine::Store::Current().DeleteKey(std::string(UpgradeButton::CURRENT_TIER_KEY) + suffix);
        }
    }
}
