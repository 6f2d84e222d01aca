#pragma once
// EffectController: switches a set of particle systems with a tool's effect. Starting rewinds and
// plays them; stopping ends their emission and lets the live particles run out. A second start
// or stop in a row leaves the particles alone. Taking any tool from the swap button stops the
// effect; the tool tip starts it again when it is next in use.
//
// Owns: its particle systems' play state (IsRunning).
// Listens to: the tool-swap button's OnArmButtonClick (stops the effect); the tool tips call
//   StartEffect and StopEffect.
// Raises: nothing.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/render/Fwd.h"
#include "game/controllers/ArmType.h"

#include <vector>

namespace Pelloria::Controllers {

class EffectController : public engine::Component {
public:
    std::vector<engine::ObjectRef<engine::ParticleSystem>> m_DeactivatableParticles;

    bool IsRunning() const { return _isRunning; }

    // --- in slot order
    // Stops the effect as it stands (so everything starts still) and listens to the swap button.
    void Start() override;
    virtual void StartEffect();
    // True when the effect was running and has now been stopped.
    virtual bool StopEffect();

    void OnArmButtonClick(ArmType armType);

protected:
    bool _isRunning = false;

private:
    engine::ScopedConnection _armButtonConnection;
};

} // namespace Pelloria::Controllers
