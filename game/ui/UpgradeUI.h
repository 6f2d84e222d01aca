#pragma once
// UpgradeUI: the HUD panel holding the three upgrade buttons (arm length, tool size, tank
// capacity). It is the shop between cycles: shown at Idle, hidden during play and on the
// cycle's end screens. A new player does not see it during the first cycle: it stays hidden
// until the first Idle after the first cycle end.
//
// Owns: the upgrade panel's visibility.
// Listens to: the level state.
// Raises: nothing.
#include "engine/events/Connection.h"
#include "game/core/LevelState.h"
#include "game/economy/UpgradeButton.h"
#include "game/ui/UIPanel.h"

class UpgradeUI : public CVF::UI::UIPanel {
public:
    static inline engine::ObjectRef<UpgradeUI> Instance;

    engine::ObjectRef<UpgradeButton> m_LengthUpgradeButton;
    engine::ObjectRef<UpgradeButton> m_SizeUpgradeButton;
    engine::ObjectRef<UpgradeButton> m_EnergyUpgradeButton;

    UpgradeButton* LengthUpgradeButton() const { return m_LengthUpgradeButton.Get(); }
    UpgradeButton* SizeUpgradeButton() const { return m_SizeUpgradeButton.Get(); }
    UpgradeButton* EnergyUpgradeButton() const { return m_EnergyUpgradeButton.Get(); }

    void Awake() override;     // the panel's creation step, then Instance
    void Start() override;     // follows the level state; hidden on a first play, else shown
    void OnDestroy() override; // gives up Instance if it still holds it

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    engine::ScopedConnection _levelStateConnection;
};
