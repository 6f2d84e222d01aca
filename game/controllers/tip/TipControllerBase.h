#pragma once
// TipControllerBase: a tool on the arm's tip (saw blade, water pipe or vacuum pipe), sitting on
// that tool's look object, so it steps only while its look is switched on.
//
// A tool is in use exactly while the level is Started, it is the arm's active tool, the tank is
// not empty and the player steers; it stops in the first frame any of these ends. While in use
// it drains the tank by its rate × frame time × 50 every frame. Each transition plays its sounds
// once: starting plays the start sound chained into the loop (or the loop alone) and stops a
// stop sound still ringing; stopping ends the start and loop sounds and plays the stop sound.
//
// The tip never touches trees or collectables: they recognise it by its colliders' layers
// (GameLayers). It sizes its colliders and looks from the tool-size upgrade at start and on
// every size purchase, and keeps hearing the tank and upgrade events while its look is off.
//
// Owns: whether its tool is in use, and that tool's sounds.
// Listens to: the tank's OnEnergyTankEmpty, UpgradeManager's OnUpgrade (size); the level, arm, tank
//   and target every frame.
// Raises: drains EnergyController; plays sounds through CVMasterAudio.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "game/controllers/ArmType.h"
#include "game/economy/UpgradeType.h"

#include <string>

namespace Pelloria::Controllers::Tip {

class TipControllerBase : public engine::Component {
public:
    ArmType m_ArmType = ArmType::None;
    bool m_HasLoopStart = false;
    std::string m_StartSFX;
    std::string m_LoopSFX;
    bool m_HasLoopStop = false;
    std::string m_StopSFX;

    bool IsBeingUsed = false;

    // --- the steps a tool refines, in slot order
    virtual void OnEnergyTankEmpty() {}
    void Update() override; // the per-frame step
    virtual bool CanBeUsed();
    virtual void HaveJustStarted();
    virtual void HaveJustStopped();
    virtual void IsBeingRunning() {}
    virtual void IncreaseSize(float size) = 0;

    // Only Size: IncreaseSize with the upgrade manager's current size value.
    void OnUpgrade(UpgradeType upgradeType);

    // Subscribes to the tank's empty event and the upgrades, then applies the size once.
    void Start() override;

protected:
    // Drains the tank for this frame while the player steers; false (stopping the tool) when the
    // target stands still.
    bool UseEnergy();

private:
    engine::ScopedConnection _tankEmptyConnection;
    engine::ScopedConnection _upgradeConnection;
};

} // namespace Pelloria::Controllers::Tip
