#pragma once
// MoneyCollectionParticle: the gems that burst out when the level reward is collected. The
// force field first lets them spread (gravity 0); after m_ParticleEmitDuration seconds of
// unscaled time its gravity becomes m_ParticleCollectionForce and draws them in.
#include "engine/core/GameObject.h"
#include "engine/render/Fwd.h"
#include "engine/tween/Tween.h"

class MoneyCollectionParticle : public engine::Component {
public:
    engine::ObjectRef<engine::ParticleSystem> m_ParticleSystem; // the gems
    engine::ObjectRef<engine::ParticleForceField> m_ForceField; // pulls the gems once they spread
    float m_ParticleEmitDuration = 0.0f;                        // seconds of unscaled time spreading freely
    float m_ParticleCollectionForce = 0.0f; // the field's gravity afterwards, units per second squared

    // Plays the gems with their children; a second call starts the spread-then-pull over.
    void ShowGems();

private:
    engine::Tween _collectionDelay;
};
