/*
 * Keeps a process-wide list of enabled fields through OnEnable and OnDisable, and computes the
 * pull of one field at a point, zero beyond its reach.
 */
#include "engine/render/ParticleForceField.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<ParticleForceField*>& Registry() {
    static std::vector<ParticleForceField*> fields;
    return fields;
}
} // namespace

const std::vector<ParticleForceField*>& ParticleForceField::Active() {
    return Registry();
}

void ParticleForceField::OnEnable() {
    Registry().push_back(this);
}

void ParticleForceField::OnDisable() {
    auto& fields = Registry();
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
}

glm::vec3 ParticleForceField::AccelerationAt(glm::vec3 worldPosition) const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const float reach = Radius * std::max({scale.x, scale.y, scale.z});
    const glm::vec3 toCentre = t.Position() - worldPosition;
    const float distance = glm::length(toCentre);
    // At the centre itself there is no direction to pull in.
    if (distance > reach || distance <= 1e-6f) {
        return glm::vec3(0.0f);
    }
    // Dividing by the distance leaves a unit direction, so the pull is equally strong throughout
    // the sphere: toCentre (0, -2, 0) with Gravity 6 gives (0, -6, 0).
    return toCentre * (Gravity / distance);
}

} // namespace engine
