/*
 * Holds a body's settings and start values and passes them on to the Bullet body that the physics
 * world builds for it. Setters store the value first, so it is kept without a world, and then tell
 * the world, if there is one, to rebuild, switch or update the body. Velocity, force and sleep
 * calls go through Body(), which flushes pending builds so that they act on an up-to-date body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {
namespace {
btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
} // namespace

// The serial is taken at construction, so enabling bodies in another order does not change the
// rebuild order.
Rigidbody::Rigidbody() : _serial(PhysicsWorld::NextSerial()) {}

Rigidbody::~Rigidbody() {
    if (_world) {
        _world->Unregister(*this);
    }
}

btRigidBody* Rigidbody::Body() const {
    if (!_world) {
        return nullptr;
    }
    _world->Flush();
    // A body can exist without being in the Bullet world; callers then get null and fall back to
    // the stored values or do nothing.
    return _inBulletWorld ? _body.get() : nullptr;
}

void Rigidbody::SetMass(float mass) {
    // Bullet treats a mass of 0 as a static body, so SetMass(0) stores 0.0001 and the body stays
    // movable.
    _mass = std::max(mass, 1e-4f);
    if (_world) {
        _world->MarkDirty(GetGameObject()); // rebuilt with the new mass and inertia, moving on
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) {
        return;
    }
    _isKinematic = kinematic;
    if (_world) {
        // Pending builds finish first, so the switch works on current Bullet objects; the new flag
        // is already set when they are built.
        _world->Flush();
        _world->SwitchKinematic(*this);
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_world) {
        _world->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
    if (_world) {
        _world->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
    if (_world) {
        _world->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Only stored: the clamp in the physics step applies it, so a faster spin is not cut at once.
    _maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::SetConstraints(std::uint32_t constraints) {
    _constraints = constraints;
    if (_world) {
        _world->ApplyBodySettings(*this);
    }
}

glm::vec3 Rigidbody::Velocity() const {
    const btRigidBody* b = Body();
    return b ? ToGlm(b->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (_isKinematic) {
        return;
    }
    // Stored even when there is no body yet, so that a velocity set before the build is not lost.
    _velocity = velocity;
    if (btRigidBody* b = Body()) {
        b->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, so without this a new velocity would have no
        // effect.
        b->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    const btRigidBody* b = Body();
    return b ? ToGlm(b->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (_isKinematic) {
        return;
    }
    _angularVelocity = velocity;
    if (btRigidBody* b = Body()) {
        b->setAngularVelocity(ToBullet(velocity));
        b->activate(true);
    }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    btRigidBody* b = _isKinematic ? nullptr : Body();
    if (!b) {
        return;
    }
    b->activate(true);
    const btScalar mass = std::max(_mass, 1e-4f);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(ToBullet(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass again: an acceleration of 3 on a mass of 2 becomes a force of
        // 6, which gives 3.
        b->applyCentralForce(ToBullet(force) * mass);
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(ToBullet(force));
        break;
    case ForceMode::VelocityChange:
        b->applyCentralImpulse(ToBullet(force) * mass);
        break;
    }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    btRigidBody* b = _isKinematic ? nullptr : Body();
    if (!b) {
        return;
    }
    b->activate(true);
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(ToBullet(torque));
        break;
    case ForceMode::Acceleration:
        // Inertia differs by axis, so the spin is changed directly instead of through a torque: 10
        // rad/s² over a 0.02 s step adds 0.2 rad/s. The angular factor keeps frozen axes still,
        // because setAngularVelocity does not apply it.
        b->setAngularVelocity(b->getAngularVelocity() +
                              ToBullet(torque) * Time::FixedDeltaTime() * b->getAngularFactor());
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(ToBullet(torque));
        break;
    case ForceMode::VelocityChange:
        b->setAngularVelocity(b->getAngularVelocity() + ToBullet(torque) * b->getAngularFactor());
        break;
    }
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, ForceMode mode) {
    const btRigidBody* b = _isKinematic ? nullptr : Body();
    if (!b) {
        return;
    }
    const glm::vec3 away = ToGlm(b->getWorldTransform().getOrigin()) - position;
    const float distance = glm::length(away);
    if (radius > 0.0f && distance >= radius) {
        return;
    }
    // A force of 100 with radius 10 at distance 4 gives 1 - 0.4 = 0.6, a push of 60.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const glm::vec3 direction = distance > 1e-6f ? away / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = Body();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Body()) {
        b->activate(true);
    }
}

void Rigidbody::OnEnable() {
    // With no current world the body stays unregistered, and the setters only store their values.
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Register(*this);
    }
}

void Rigidbody::OnDisable() {
    if (_world) {
        _world->Unregister(*this);
    }
}

} // namespace engine
