#pragma once
// FieldLinks: what the trees and collectables read from the parts of the game around the field
// whose classes join later — the tank, the steering target, the tool tips, the tool-swap button
// and the grass field. (The arm itself, its reach and its pieces are read from ArmController.)
//
// Each link is filled in by the part that owns the value when that part is created (or by a
// test), and emptied again when it goes. An empty link reads as "not there": a missing tank or
// a missing target makes every tool contact be ignored, a missing swap button or tank event is
// not subscribed to, and a missing tool tip makes no tree reachable for that tool. Nothing here
// owns anything.
//
//     FieldLinks::IsTargetMoving = [] { return TargetController::Instance->IsMoving(); };
//
// FieldLinks DOES NOT cache: every read goes to the link at that moment.
#include "engine/core/Fwd.h"
#include "engine/events/Event.h"
#include "game/controllers/ArmType.h"

#include <functional>

namespace Pelloria::FarmLand {

struct FieldLinks {
    // --- the steering target and the tank
    static inline std::function<bool()> IsTargetMoving;                  // the player is steering
    static inline std::function<float()> CurrentEnergyAmount;            // the tank's content
    static inline std::function<float()> WaterPipeEnergyConsumptionRate; // water per spray report
    static inline engine::Event<>* OnEnergyTankEmpty = nullptr;          // raised when the tank runs dry

    // --- the tool tips' reach
    static inline std::function<float()> FinsColliderRadius;      // the saw blade's cutting radius (SawBladeController)
    static inline std::function<float()> WaterPipeColliderOffset; // the water pipe's spray reach (WaterPipeController)

    // --- the tool-swap button and the grass field
    static inline engine::Event<Pelloria::Controllers::ArmType>* OnArmButtonClick = nullptr;
    static inline std::function<void()> IncreaseNoOfParticleCollected; // grass-field money taken (GrassFieldController)

    // Empties every link (tests, scene teardown).
    static void Clear() {
        IsTargetMoving = nullptr;
        CurrentEnergyAmount = nullptr;
        WaterPipeEnergyConsumptionRate = nullptr;
        OnEnergyTankEmpty = nullptr;
        FinsColliderRadius = nullptr;
        WaterPipeColliderOffset = nullptr;
        OnArmButtonClick = nullptr;
        IncreaseNoOfParticleCollected = nullptr;
    }

    // The checks every tool contact starts with; false while a link is missing.
    static bool TargetIsMoving() { return IsTargetMoving && IsTargetMoving(); }
    static bool TankHasEnergy() { return CurrentEnergyAmount && CurrentEnergyAmount() != 0.0f; }
};

} // namespace Pelloria::FarmLand
