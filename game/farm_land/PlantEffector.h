#pragma once
// PlantEffector: the point plants bend around, usually riding on the tool tip. Every physics
// step, each plant (layer Plants) inside its trigger ball is bent towards it while the level is
// Started; while the player steers with water in the tank the plants near it also shiver, a
// sine of the time since the scene was loaded. A plant that leaves the ball is released.
#include "engine/core/GameObject.h"
#include "engine/physics/Fwd.h"

class PlantEffector : public engine::Component {
public:
    static inline engine::ObjectRef<PlantEffector> Instance;

    float m_Range = 3.0f; // the trigger ball's radius, given at start
    engine::ObjectRef<engine::SphereCollider> m_Collider;
    float m_BladeStrength = 0.2f;   // amplitude of the working shiver
    float m_BladeFrequency = 20.0f; // radians per second
    float m_EffectorRange = 2.0f;   // distance at which the bending fades out
    float m_BladeRadius = 1.0f;     // distance within which the shiver is added

    void SetRange(float range);

    void Awake() override; // registers as Instance
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
