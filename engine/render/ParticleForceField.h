#pragma once
// ParticleForceField: a sphere that pulls the particles inside it towards its centre. Its
// centre is its object's world position and its reach is Radius scaled by the object's largest
// scale. Gravity may change at any time (a field that first lets particles spread and later
// draws them in sets it from 0 to a strength).
//
// A particle system feels the fields only when its ExternalForces module is enabled: either the
// fields it lists, or, with an empty list, every enabled field on an active object.
//
// ParticleForceField DOES NOT move anything itself; particle systems read it when they step.
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class ParticleForceField : public Component {
public:
    float Radius = 1.0f;  // world units at scale 1
    float Gravity = 0.0f; // units per second squared towards the centre; negative pushes out

    // The world acceleration a particle at `worldPosition` gets from this field.
    glm::vec3 AccelerationAt(glm::vec3 worldPosition) const;

    // Every field that is enabled on an active object, in the order they were switched on.
    static const std::vector<ParticleForceField*>& Active();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
