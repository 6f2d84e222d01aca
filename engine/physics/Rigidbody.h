#pragma once
// Rigidbody: puts its object under the physics world's control. A dynamic body is moved by
// gravity, forces and contacts, and writes its pose back to the transform after every step; a
// kinematic body follows its transform (game code moves it) and pushes dynamic bodies aside
// without being pushed itself.
//
// The body's shape is the first solid collider on its object (see Collider.h); without one it
// touches nothing but still falls. The body joins the current PhysicsWorld when enabled on an
// active object and leaves it when switched off or destroyed; velocities and pending forces
// survive the world rebuilding it (a collider added or removed, a layer change).
//
// Moving the transform of a dynamic body teleports it; its velocity is kept.
//
// Rigidbody DOES NOT: interpolate between steps; take colliders on child objects into its
// shape; run continuous collision detection (fast small bodies can pass through thin walls).
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>

class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// How AddForce and AddTorque apply their vector: Force and Acceleration act over one fixed step,
// Impulse and VelocityChange at once; the Acceleration and VelocityChange forms ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about.
namespace RigidbodyConstraints {
constexpr std::uint32_t NONE = 0;
constexpr std::uint32_t FREEZE_POSITION_X = 2;
constexpr std::uint32_t FREEZE_POSITION_Y = 4;
constexpr std::uint32_t FREEZE_POSITION_Z = 8;
constexpr std::uint32_t FREEZE_ROTATION_X = 16;
constexpr std::uint32_t FREEZE_ROTATION_Y = 32;
constexpr std::uint32_t FREEZE_ROTATION_Z = 64;
constexpr std::uint32_t FREEZE_POSITION = 14;
constexpr std::uint32_t FREEZE_ROTATION = 112;
constexpr std::uint32_t FREEZE_ALL = 126;
} // namespace RigidbodyConstraints

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass); // kilograms, > 0

    // Switching rebuilds the body in place: it keeps its layer filtering, and a body that turns
    // dynamic starts from rest unless a velocity is set afterwards.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    // Slowing per second, in the usual form: each step v *= 1 / (1 + drag * step).
    float Drag() const { return _drag; }
    void SetDrag(float drag); // 0 by default
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag); // 0.05 by default
    // The fastest the body may spin, radians per second; every physics step clamps to it, so a
    // light body given a torque impulse spins visibly instead of hundreds of turns a second.
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond); // 7 by default, >= 0

    std::uint32_t Constraints() const { return _constraints; }
    void SetConstraints(std::uint32_t constraints); // RigidbodyConstraints bits

    glm::vec3 Velocity() const;           // metres per second
    void SetVelocity(glm::vec3 velocity); // ignored by kinematic bodies
    glm::vec3 AngularVelocity() const;    // radians per second about each world axis
    void SetAngularVelocity(glm::vec3 velocity);

    // Nothing happens to kinematic bodies, nor to bodies that are not in a world.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // An explosion at `position`: pushes the body straight away from it (straight up when the
    // body's centre is at the very point) with `force` × (1 − distance / radius), nothing at or
    // beyond `radius`; a radius of 0 pushes with the full force at any distance. The distance is
    // measured to the body's centre (its shape's centre). No upward modifier.
    void AddExplosionForce(float force, glm::vec3 position, float radius, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    btRigidBody* Body() const; // built on demand; null when not in a world

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _maxAngularVelocity = 7.0f;
    std::uint32_t _constraints = 0;
    // What survives a rebuild (and what is set before the body exists).
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    glm::vec3 _force{0.0f}; // Force-mode forces waiting for the next step
    glm::vec3 _torque{0.0f};

    // Owned by the world it is registered with; see PhysicsWorld.cpp.
    PhysicsWorld* _world = nullptr;
    std::size_t _index = 0;
    std::uint64_t _serial = 0; // creation order, shared with colliders: orders rebuilds
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btRigidBody> _spare; // released from the world; its memory is built on again
    Collider* _shapeCollider = nullptr;
    bool _inBulletWorld = false;
    glm::vec3 _syncedPosition{0.0f}; // the transform as last written or read, to see teleports
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t _poseVersion = ~std::uint64_t(0); // its transform's pose version as last synced
};

} // namespace engine
