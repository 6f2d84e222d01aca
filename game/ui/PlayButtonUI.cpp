#include "game/ui/PlayButtonUI.h"

#include "game/core/CVMasterAudio.h"
#include "game/core/LevelController.h"
#include "game/ui/LevelStartTutorialUI.h"

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;

// The level controller enters the scene's first Idle in its own start, before this one
// subscribes; that first Idle is covered here by showing the button unless it is a first play.
void PlayButtonUI::Start() {
    const Pelloria::Level::LevelController* game = Pelloria::Level::LevelController::Current();
    if (!(game && game->FirstTimePlaying())) {
        Show();
    }
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    if (engine::Button* button = m_Next.Get()) {
        _clickConnection = button->OnClick.Subscribe([this] { OnPlayButtonClicked(); });
    }
}

void PlayButtonUI::OnLevelStateChange(const LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Idle) {
        Show();
    }
}

void PlayButtonUI::OnPlayButtonClicked() {
    Hide();
    Corvane::Core::CVMasterAudio::ButtonClick();
}

void PlayButtonUI::OnHideCompleted() {
    UIPanel::OnHideCompleted();
    if (LevelStartTutorialUI* hint = LevelStartTutorialUI::Instance.Get()) {
        hint->CanShowTutorial = false;
    }
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    }
}
