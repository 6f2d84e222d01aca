/*
 * Keeps one running flag beside a set of particle systems, so that each start or stop acts on the
 * change and not on the repeated call. Start ends in the stopped state and then subscribes to the
 * swap button, whose clicks lead back to StopEffect.
 */
#include "game/controllers/EffectController.h"

#include "engine/render/ParticleSystem.h"
#include "game/ui/SwappingButtonsUIManager.h"

namespace Pelloria::Controllers {

void EffectController::Start() {
    // Raised only to get past StopEffect's guard; with the flag false, particles already playing
    // at scene start would keep emitting.
    _isRunning = true;
    StopEffect();
    if (auto* swapButton = SwappingButtonsUIManager::Instance.Get()) {
        _armButtonConnection =
            swapButton->OnArmButtonClick.Subscribe([this](ArmType armType) { OnArmButtonClick(armType); });
    }
}

void EffectController::OnArmButtonClick(ArmType) {
    StopEffect();
}

void EffectController::StartEffect() {
    if (_isRunning) {
        return;
    }
    _isRunning = true;
    for (const auto& ref : m_DeactivatableParticles) {
        if (engine::ParticleSystem* particles = ref.Get()) {
            particles->Clear();
            particles->Play();
        }
    }
}

bool EffectController::StopEffect() {
    if (!_isRunning) {
        return false;
    }
    _isRunning = false;
    for (const auto& ref : m_DeactivatableParticles) {
        engine::ParticleSystem* particles = ref.Get();
        if (particles && particles->IsPlaying()) {
            particles->Stop(true, engine::ParticleStopBehavior::StopEmitting);
        }
    }
    return true;
}

} // namespace Pelloria::Controllers
