/*
 * Remembers one offered tool and hands it out when the button is pressed. An offer that passes
 * ShouldSkipOffer is stored, then the button is enabled and shown; the press announces the stored
 * tool. The press does not clear it, so the next offer is still compared with it.
 */
#include "game/ui/SwappingButtonsUIManager.h"

#include "game/controllers/TipFollower.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/LevelDataManager.h"
#include "game/farm_land/FarmLandManager.h"

void SwappingButtonsUIManager::Awake() {
    UIPanel::Awake();
    Instance = this;
}

void SwappingButtonsUIManager::Start() {
    if (engine::Button* button = m_NextButton.Get()) {
        _clickConnection = button->OnClick.Subscribe([this] { OnNextButtonClick(); });
    }
}

void SwappingButtonsUIManager::ActiveSawBladeButton() {
    Offer(ArmType::SawBlade);
}

void SwappingButtonsUIManager::ActiveVacuumPipeButton() {
    Offer(ArmType::VacuumPipe);
}

// The offers come again and again (the tank repeats its offer with every drain step below 40 %),
// so only the first one of a run counts.
bool SwappingButtonsUIManager::ShouldSkipOffer(ArmType armType) const {
    const auto* data = dynamic_cast<const Pelloria::Controllers::LevelDataManager*>(
        Corvane::Core::LevelDataManagerBase::Instance.Get());
    // The cast gives null for a missing or different manager, and the same-tool rule then applies.
    // Under the visibility rule even a different tool is dropped while the button shows.
    if (data && data->DisableSwappingButtonReturnCondition()) {
        return IsVisible();
    }
    // Starting from None, a first SawBlade offer passes and a second is skipped; after a
    // VacuumPipe offer, SawBlade passes again.
    return _currentArmType == armType;
}

void SwappingButtonsUIManager::Offer(ArmType armType) {
    if (ShouldSkipOffer(armType)) {
        return;
    }
    _currentArmType = armType;
    ActiveNextButton();
}

void SwappingButtonsUIManager::ActiveNextButton() {
    if (engine::Button* button = m_NextButton.Get()) {
        button->SetInteractable(true);
    }
    Show();
}

void SwappingButtonsUIManager::OnNextButtonClick() {
    if (auto* farm = Pelloria::FarmLand::FarmLandManager::Instance.Get()) {
        // Emptied before the tool is announced, so listeners of OnArmButtonClick do not find the
        // old trees.
        farm->m_ReachableTree.clear();
    }
    if (engine::Button* button = m_NextButton.Get()) {
        // Blocks a second press while the panel hides; ActiveNextButton enables the button again.
        button->SetInteractable(false);
    }
    Hide();
    UpdateArmStateChange(_currentArmType);
    Corvane::Core::CVMasterAudio::ButtonClick();
}

void SwappingButtonsUIManager::UpdateArmStateChange(ArmType armType) {
    OnArmButtonClick.Raise(armType);
    if (TipFollower* follower = TipFollower::Instance.Get()) {
        follower->ToMin = follower->PipeChangeMinValue;
    }
}
