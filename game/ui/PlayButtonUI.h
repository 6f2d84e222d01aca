#pragma once
// PlayButtonUI: the returning player's way into play. Every Idle shows the button (but not at the
// start of a first play, where the level-start hint leads into play instead); a tap hides it, and
// only when the hide animation has ended does the level enter Started. Taking the button also
// means the level-start hint is no longer offered in this scene.
//
// It has no creation step of its own: the panel's runs, so the button starts hidden.
//
// Owns: the play button's visibility.
// Listens to: the level state, its button's OnClick.
// Raises: Started on the level controller after its hide; clears the level-start hint.
#include "engine/events/Connection.h"
#include "engine/ui/Button.h"
#include "game/core/LevelState.h"
#include "game/ui/UIPanel.h"

class PlayButtonUI final : public CVF::UI::UIPanel {
public:
    engine::ObjectRef<engine::Button> m_Next; // the play button

    // The tap: hides the button and clicks.
    void OnPlayButtonClicked();

    void Start() override; // shows the button unless first play; follows the level; listens to m_Next

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

protected:
    // The button is gone: the hint is not offered any more, and play starts.
    void OnHideCompleted() override;

private:
    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _clickConnection;
};
