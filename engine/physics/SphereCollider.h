#pragma once
// SphereCollider: a sphere of Radius around Center; the radius scales with the largest component
// of the transform's lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        MarkShapeDirty();
    }

private:
    float _radius = 0.5f;
};

} // namespace engine
