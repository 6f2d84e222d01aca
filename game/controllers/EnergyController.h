#pragma once
// EnergyController: the arm's water tank. The active tool drains it while the player steers; it
// is full again at every Idle and whenever the player takes a tool, and its capacity is the
// energy upgrade's value.
//
// Every change is announced: SetEnergyUI(content / capacity). During play an announcement at
// 40 % or less offers the next tool on the tool-swap button (water pipe -> saw blade -> vacuum
// pipe); at 0 it raises OnEnergyTankEmpty, and with the vacuum pipe in use it freezes the
// steering target and ends the cycle 0.25 s later (unscaled time).
//
// The listeners subscribe at Start; an offer without a tool-swap button in the scene is skipped.
// The trees, the collectables and the plants read the content through Instance.
//
// Owns: the tank's content and capacity.
// Listens to: the level state (refill at Idle), UpgradeManager's OnUpgrade (capacity), the
//   tool-swap button's OnArmButtonClick (refill).
// Raises: SetEnergyUI, OnEnergyTankUpgrade, OnEnergyTankEmpty; offers the next tool on
//   SwappingButtonsUIManager; with the vacuum pipe dry, freezes TargetController and ends the
//   cycle.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/events/Event.h"
#include "game/controllers/ArmType.h"
#include "game/core/LevelState.h"
#include "game/economy/UpgradeType.h"

namespace Pelloria::Controllers {

class EnergyController : public engine::Component {
public:
    // The scene's tank, set in its creation step.
    static inline engine::ObjectRef<EnergyController> Instance;

    static constexpr float OFFER_NEXT_TOOL_AT =
        0.4f; // fraction of the tank at or below which the next tool is offered
    static constexpr float END_CYCLE_DELAY =
        0.25f; // seconds, unscaled, from running dry with the vacuum to the cycle's end

    // A drain rate r empties 50 x r units per second of use.
    float m_WaterPipeEnergyConsumptionRate = 1.0f;
    float m_SawBladeEnergyConsumptionRate = 1.0f;
    float m_VacuumEnergyConsumptionRate = 1.0f;
    float m_MaxEnergyAmount = 100.0f;     // capacity; the energy upgrade's value from start on
    float m_CurrentEnergyAmount = 100.0f; // content, within 0..capacity

    engine::Event<float> SetEnergyUI;         // the content as a fraction of the capacity, after every change
    engine::Event<float> OnEnergyTankUpgrade; // the new capacity, when the energy upgrade is applied
    engine::Event<> OnEnergyTankEmpty;        // the tank ran dry during play

    // --- properties
    float CurrentEnergyAmount() const { return m_CurrentEnergyAmount; }
    float MaxEnergyAmount() const { return m_MaxEnergyAmount; }
    // content / capacity; 0 while the capacity is not positive.
    float CurrentEnergyPercentage() const;
    // Whether the player steers (the steering target moves) and the scene's tank holds water: the
    // condition under which the trees, the collectables and the plants answer a tool. False while
    // the scene has no steering target or no tank.
    static bool PlayerSteersWithWater();
    float WaterPipeEnergyConsumptionRate() const { return m_WaterPipeEnergyConsumptionRate; }
    float SawBladeEnergyConsumptionRate() const { return m_SawBladeEnergyConsumptionRate; }
    float VacuumEnergyConsumptionRate() const { return m_VacuumEnergyConsumptionRate; }

    // --- operations
    float GetEnergyConsumeAmount(ArmType armType) const; // that tool's drain rate; 0 for None
    void DecreaseCurrentEnergyAmount(float amount);      // clamped, announced
    void IncreaseCurrentEnergyAmount(float amount);      // clamped, announced
    void SetCurrentEnergyAmount(float amount);           // clamped, announced
    void SetMaxEnergyLevel(float amount);                // content and gauge unchanged
    void IncreaseMaxEnergyLevel(float amount);           // content and gauge unchanged
    void InvokeSetEnergyUI();                            // announce

    // --- lifecycle
    void Awake() override; // registers as Instance
    // Subscribes to the tool-swap button, the level state and the upgrades, then applies the
    // energy upgrade once.
    void Start() override;

    // --- handlers
    void OnArmButtonClick(ArmType armType);                               // refill
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState); // refill at Idle
    void OnUpgrade(UpgradeType upgradeType); // capacity from the energy tier, refill

private:
    float ClampToCapacity(float amount) const;
    void Refill();

    engine::ScopedConnection _armButtonConnection;
    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _upgradeConnection;
};

} // namespace Pelloria::Controllers
