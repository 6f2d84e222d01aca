/*
 * Plays the gem burst and switches the force field's gravity in two phases, the second one by a
 * delayed call.
 */
#include "game/ui/MoneyCollectionParticle.h"

#include "engine/render/ParticleForceField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

void MoneyCollectionParticle::ShowGems() {
    if (engine::ParticleForceField* field = m_ForceField.Get()) {
        field->Gravity = 0.0f;
    }
    if (engine::ParticleSystem* gems = m_ParticleSystem.Get()) {
        gems->Play(true);
    }
    // Without this, the pull left over from an earlier call could cut short the new burst's
    // spreading.
    _collectionDelay.Kill();
    engine::ObjectRef<MoneyCollectionParticle> self(this);
    _collectionDelay = engine::Tweens::DelayedCall(
                           m_ParticleEmitDuration,
                           [self] {
                               // Both objects are checked when the delay ends, since either may be
                               // gone by then.
                               if (self && self->m_ForceField) {
                                   self->m_ForceField->Gravity = self->m_ParticleCollectionForce;
                               }
                           },
                           true)
                           .SetLink(GetGameObject());
}
