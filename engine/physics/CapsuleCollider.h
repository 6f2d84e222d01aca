#pragma once
// CapsuleCollider: a capsule around Center along Direction (0 = x, 1 = y, 2 = z). Height is the
// whole length, caps included, and is never less than twice the radius. The radius scales with
// the larger of the two other axes' lossy scale, the height with the axis' own.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        MarkShapeDirty();
    }
    float Height() const { return _height; }
    void SetHeight(float height) {
        _height = height;
        MarkShapeDirty();
    }
    int Direction() const { return _direction; }
    void SetDirection(int axis) { // 0..2; anything else is taken as y
        _direction = axis >= 0 && axis <= 2 ? axis : 1;
        MarkShapeDirty();
    }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
