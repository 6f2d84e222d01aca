#pragma once
// LevelStartTutorialUI: the blinking "drag the joystick" hint. A new player sees it 2.5 s (real
// time) after the scene starts, instead of a play button; a returning player whose level entered
// Started in some other way than the play button sees it 2 s after Started, unless the play
// button or the steering has cleared CanShowTutorial meanwhile.
//
// While it blinks it watches the joystick: a push whose squared length reaches 0.2 (about 0.45 of
// the full range) hides it and enters Started. Once shown it neither blocks nor takes touches,
// so a finger on it lands on the joystick beneath. Showing it first puts the joystick at rest, as
// if any finger on it had been lifted, so only a fresh drag ends the hint.
//
// Its creation step replaces the panel's: it registers Instance and subscribes to the level
// state already then, so no state change is missed; the hint keeps the scene's visibility.
//
// Owns: the hint's visibility and CanShowTutorial.
// Listens to: the level state (subscribed in its creation step); the joystick.
// Raises: Started on the level controller on a first play's first push.
#include "engine/events/Connection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include "game/core/LevelState.h"
#include "game/ui/UIPanel.h"

#include <glm/glm.hpp>

class LevelStartTutorialUI : public CVF::UI::UIPanel {
public:
    static constexpr float FIRST_PLAY_SHOW_DELAY = 2.5f; // seconds of real time after the start
    static constexpr float STARTED_SHOW_DELAY = 2.0f;    // seconds of real time after Started
    static constexpr float DRAG_THRESHOLD_SQR = 0.2f;    // squared joystick deflection that ends it

    static inline engine::ObjectRef<LevelStartTutorialUI> Instance;

    engine::ObjectRef<engine::Label> m_TutorialText;
    glm::vec2 m_DragTextOpacity{0.0f};    // x: the faint alpha, y: the full alpha of the blink
    float m_DragTextBlinkDuration = 0.0f; // seconds of one blink, fade out and back in
    engine::ObjectRef<engine::Joystick> m_Joystick;

    // The hint may still be offered in this scene; the play button and the steering clear it.
    bool CanShowTutorial = true;

    bool TutorialRunning() const { return _tutorialRunning; }

    // Puts the joystick at rest, shows the hint and starts the blinking and the watch.
    void Show() override;
    // Stops the blinking and the watch and hides the hint, without starting the level.
    void StopTutorialAnimation();

    void Awake() override;     // Instance and the level-state subscription
    void Start() override;     // on a first play, shows the hint after 2.5 s
    void Update() override;    // while running: a push past the threshold starts the level
    void OnDestroy() override; // gives up Instance if it still holds it

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

protected:
    // Shown: from now on touches pass through the hint to the joystick.
    void OnShowCompleted() override;

private:
    void SubscribeToLevel();
    void ShowLater(float seconds, bool onlyIfAllowed);

    engine::Tween _touchTutorial;
    engine::Tween _showDelay;
    bool _tutorialRunning = false;
    engine::ScopedConnection _levelStateConnection;
};
