#pragma once
// JoystickUI: the HUD panel of the on-screen joystick that steers the arm. Before a new
// player's first Started it is shown but fully transparent, so the first drag already steers;
// from Started on it shows at alpha 0.85, and it hides on the cycle's end screens.
//
// Its creation step only registers Instance (the panel's own step is not run), so it keeps the
// scene's visibility until its start.
//
// Owns: the joystick panel's visibility and alpha.
// Listens to: the level state.
// Raises: nothing; TargetController reads its joystick.
#include "engine/events/Connection.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Joystick.h"
#include "game/core/LevelState.h"
#include "game/ui/UIPanel.h"

class JoystickUI : public CVF::UI::UIPanel {
public:
    static constexpr float PLAY_ALPHA = 0.85f;

    static inline engine::ObjectRef<JoystickUI> Instance;

    engine::ObjectRef<engine::Joystick> m_Joystick;
    engine::ObjectRef<engine::Image> m_JoystickBackground;
    engine::ObjectRef<engine::Image> m_JoystickHandle;

    engine::Joystick* Joystick() const { return m_Joystick.Get(); }

    // The alpha of both images, their colours kept.
    void ChangeAlpha(float value);

    void Awake() override; // registers as Instance only
    // Follows the level state; shown on a first play, else hidden; alpha 0.
    void Start() override;
    void OnDestroy() override;

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    engine::ScopedConnection _levelStateConnection;
};
