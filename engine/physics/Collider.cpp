#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <algorithm>

namespace engine {
Collider::Collider(Kind kind) : _kind(kind), _serial(PhysicsWorld::NextSerial()) {}

// Normally the collider left its world in OnDisable. This is the backstop for one that never
// got its OnEnable/OnDisable pair (taken in by a world made after it): its Bullet objects go,
// silently, since its object may be half destroyed by now.
Collider::~Collider() {
    if (_world) {
        _world->Unregister(*this, false);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) {
        return;
    }
    _isTrigger = trigger;
    if (_world) {
        _world->MarkDirty(GetGameObject());
    }
}

void Collider::SetCenter(glm::vec3 center) {
    _center = center;
    MarkShapeDirty();
}

void Collider::SetFriction(float friction) {
    _friction = std::max(friction, 0.0f);
    if (_world) {
        _world->MarkDirty(GetGameObject());
    }
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    if (_world) {
        _world->MarkDirty(GetGameObject());
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetComponent<Rigidbody>();
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Register(*this);
    }
}

void Collider::OnDisable() {
    if (_world) {
        _world->Unregister(*this, true);
    }
}

} // namespace engine
