#pragma once
// SwappingButtonsUIManager: the tool-swap button of the HUD. The farm, the tank and the grass
// field offer the next tool through ActiveSawBladeButton / ActiveVacuumPipeButton; the button
// appears, and when the player takes it the panel hides again and OnArmButtonClick tells the
// arm, the trees, the farm, the tank, the tool effects and the tank gauge which tool comes next.
//
// A repeated offer is ignored: normally when the same tool was offered last (the offered tool is
// kept for the life of the scene, across cycles); with the level's
// m_DisableSwappingButtonReturnCondition, while the button is visible, so a tool can be offered
// again once it has been taken.
//
// The panel runs the panel's creation step (it starts hidden) and registers as Instance there, so
// the listeners of OnArmButtonClick find it at their starts. It does not follow the level state.
//
// Owns: the tool last offered and the button's visibility.
// Listens to: its Next button's OnClick; FarmLandManager, EnergyController and GrassFieldController
//   offer tools.
// Raises: OnArmButtonClick(ArmType) when the tool is taken; clears FarmLandManager's reachable
//   trees, lowers TipFollower's ToMin.
#include "engine/events/Connection.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "game/controllers/ArmType.h"
#include "game/ui/UIPanel.h"

class SwappingButtonsUIManager : public CVF::UI::UIPanel {
public:
    using ArmType = Pelloria::Controllers::ArmType;

    static inline engine::ObjectRef<SwappingButtonsUIManager> Instance;

    engine::ObjectRef<engine::Button> m_NextButton; // the tool-swap button

    engine::Event<ArmType> OnArmButtonClick; // the player took the offered tool

    ArmType CurrentArmType() const { return _currentArmType; } // the tool offered last

    // --- offers
    void ActiveSawBladeButton();
    void ActiveVacuumPipeButton();
    // Makes the button interactable and shows the panel.
    void ActiveNextButton();
    // Raises OnArmButtonClick with `armType`, then drops the tip follower's depth minimum to its
    // tool-change value.
    void UpdateArmStateChange(ArmType armType);
    // The player pressed the button: the farm forgets its reachable trees, the panel hides, the
    // offered tool is announced and the click sounds.
    void OnNextButtonClick();

    // --- lifecycle
    void Awake() override; // the panel's creation step, then Instance
    void Start() override; // listens to m_NextButton

private:
    void Offer(ArmType armType);
    bool ShouldSkipOffer(ArmType armType) const;

    ArmType _currentArmType = ArmType::None;
    engine::ScopedConnection _clickConnection;
};
