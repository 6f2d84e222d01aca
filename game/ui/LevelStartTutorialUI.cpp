/*
 * Schedules the drag hint, makes it blink, and turns the first real push of the joystick into the
 * start of the level. Start and OnLevelStateChange each cover one kind of player, and both go
 * through ShowLater, which keeps a single pending timer. Show sets _tutorialRunning, and only
 * while that flag is set does Update read the joystick. A push or StopTutorialAnimation clears the
 * flag and ends the endless blink.
 */
#include "game/ui/LevelStartTutorialUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "game/core/LevelController.h"

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;

namespace {

// Without a level controller this answers false, so the player is treated as a returning one.
bool FirstTimePlaying() {
    const Pelloria::Level::LevelController* game = Pelloria::Level::LevelController::Current();
    return game && game->FirstTimePlaying();
}

// A fade of the label's alpha, its other channels kept, dying with the label.
engine::Tween FadeText(engine::Label& label, float alpha, float duration) {
    engine::ObjectRef<engine::Label> ref(&label);
    return engine::Tweens::Alpha([ref] { return ref ? ref->Color : glm::vec4(0.0f); },
                                 [ref](glm::vec4 colour) {
                                     if (ref) {
                                         ref->Color = colour;
                                     }
                                 },
                                 alpha, duration)
        .SetLink(label.GetGameObject());
}

} // namespace

void LevelStartTutorialUI::Awake() {
    Instance = this;
    SubscribeToLevel();
}

void LevelStartTutorialUI::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

// The hint listens from its creation step on. A hint created before the level controller
// (a scene that builds the HUD first) subscribes at its start instead of never.
void LevelStartTutorialUI::SubscribeToLevel() {
    // Awake and Start both come here; once the first call has connected, the second leaves that
    // subscription alone.
    if (_levelStateConnection.Connected()) {
        return;
    }
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
}

void LevelStartTutorialUI::Start() {
    SubscribeToLevel();
    if (FirstTimePlaying()) {
        // Passing false means CanShowTutorial is not consulted on a first play.
        ShowLater(FIRST_PLAY_SHOW_DELAY, false);
    }
}

void LevelStartTutorialUI::OnLevelStateChange(const LevelState* levelState) {
    // A first play is left out because there the hint leads into Started instead of following it.
    if (levelState == LevelStateCollectionBase::Started && !FirstTimePlaying()) {
        ShowLater(STARTED_SHOW_DELAY, true);
    }
}

void LevelStartTutorialUI::ShowLater(float seconds, bool onlyIfAllowed) {
    // A new request replaces a pending one, so the hint is shown once, counted from the latest
    // request.
    _showDelay.Kill();
    engine::ObjectRef<LevelStartTutorialUI> self(this);
    _showDelay = engine::Tweens::DelayedCall(
                     seconds,
                     [self, onlyIfAllowed] {
                         // The flag is read when the timer fires, not when it is set, so clearing
                         // it during the wait still cancels the hint.
                         if (self && (!onlyIfAllowed || self->CanShowTutorial)) {
                             self->Show();
                         }
                     },
                     true)
                     .SetLink(GetGameObject());
}

void LevelStartTutorialUI::Show() {
    // This comes before the watch begins: a deflection left over from earlier could pass the
    // threshold in the next Update and end the hint at once.
    if (engine::Joystick* joystick = m_Joystick.Get()) {
        joystick->ResetPointerEvents();
        joystick->Release();
    }
    UIPanel::Show();

    _tutorialRunning = true;
    _touchTutorial.Kill();
    engine::Label* text = m_TutorialText.Get();
    // Without a label nothing blinks, but _tutorialRunning is already set, so a push still ends
    // the hint.
    if (text == nullptr) {
        return;
    }
    // Each loop ends at the full alpha, so starting there lets the first loop match the later
    // ones. A blink duration of 1 gives 0.5 s down to x and 0.5 s back to y.
    text->Color.a = m_DragTextOpacity.y;
    const float half = m_DragTextBlinkDuration * 0.5f;
    _touchTutorial = engine::Tweens::Sequence()
                         .Append(FadeText(*text, m_DragTextOpacity.x, half))
                         .Append(FadeText(*text, m_DragTextOpacity.y, half).SetEase(engine::Ease::OutExpo))
                         .SetEase(engine::Ease::InExpo)
                         .SetLoops(-1);
}

void LevelStartTutorialUI::OnShowCompleted() {
    UIPanel::OnShowCompleted();
    if (m_Panel) {
        // Set after the panel's own completion step, so both flags end up false whatever that step
        // does with them.
        m_Panel->BlocksRaycasts = false;
        m_Panel->Interactable = false;
    }
}

void LevelStartTutorialUI::Update() {
    if (!_tutorialRunning) {
        return;
    }
    const engine::Joystick* joystick = m_Joystick.Get();
    const glm::vec2 direction = joystick ? joystick->Direction() : glm::vec2(0.0f);
    // Both sides are squared, which saves a square root: a deflection of (0.3, 0.3) gives 0.18 and
    // is ignored, while (0.4, 0.3) gives 0.25 and ends the hint.
    if (glm::dot(direction, direction) < DRAG_THRESHOLD_SQR) {
        return;
    }
    // Cleared before Started is entered, so a joystick held over the following frames does not
    // enter it again.
    _tutorialRunning = false;
    _touchTutorial.Kill();
    Hide();
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    }
}

void LevelStartTutorialUI::StopTutorialAnimation() {
    _tutorialRunning = false;
    _touchTutorial.Kill();
    Hide();
}
