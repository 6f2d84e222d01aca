/*
 * Drives the upgrade panel's visibility from level state changes. Start subscribes and then picks
 * the first visibility; later switches arrive through OnLevelStateChange, and both paths ask
 * FirstTimePlaying.
 */
#include "game/ui/UpgradeUI.h"

#include "game/core/LevelController.h"

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;

namespace {
// Without a current level controller this is false, so the panel is shown.
bool FirstTimePlaying() {
    const Pelloria::Level::LevelController* level = Pelloria::Level::LevelController::Current();
    return level && level->FirstTimePlaying();
}
} // namespace

void UpgradeUI::Awake() {
    UIPanel::Awake();
    Instance = this;
}

void UpgradeUI::OnDestroy() {
    // A later instance may have taken over the reference, which must then survive this one's
    // destruction.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void UpgradeUI::Start() {
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    if (FirstTimePlaying()) {
        Hide();
    } else {
        Show();
    }
}

void UpgradeUI::OnLevelStateChange(const LevelState* levelState) {
    // States are compared by address. One that is not listed here leaves the panel as it is.
    if (levelState == LevelStateCollectionBase::Idle) {
        if (!FirstTimePlaying()) {
            Show();
        }
    } else if (levelState == LevelStateCollectionBase::Started ||
               levelState == Pelloria::Level::LevelStateCollection::CycleEnd ||
               levelState == LevelStateCollectionBase::Completed ||
               levelState == LevelStateCollectionBase::Failed) {
        Hide();
    }
}
