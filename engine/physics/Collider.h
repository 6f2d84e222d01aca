#pragma once
// Collider: the base of the box, sphere and capsule colliders — a solid shape or, with
// IsTrigger, a volume that reports what is inside it.
//
// A collider joins the current PhysicsWorld when it is enabled on an active object and leaves it
// when switched off or destroyed (its Bullet objects are made at the next step or query, and
// freed at once when it leaves). Its pose is its object's transform, moved by Center (in the
// object's local space, scaled); its size follows the transform's lossy scale. Game code may
// move a collider's object freely every frame: before each step the world reads the transforms.
//
// Bodies: a Rigidbody on the same object takes the first solid (non-trigger) collider of the
// object as its shape and moves with it. Every other collider — a trigger, a second solid
// collider, a collider on a child object — is its own object that follows its transform.
//
// Trigger contacts: a pair of colliders of which at least one is a trigger, on layers that the
// layer collision matrix lets meet and on different objects, is "inside" while the shapes
// touch or overlap. Every physics step the components of BOTH objects get OnTriggerEnter (the
// first step), OnTriggerStay (every step, the first one included) and OnTriggerExit (the
// step after they part), each with the other collider. Every component of the object hears it,
// enabled or not. Neither side needs a body.
//
// A collider that leaves while inside (switched off, its object switched off, or destroyed)
// ends its contacts at once: the other side's object gets OnTriggerExit with the leaving
// collider, which is still alive during that call. The leaving collider's own object gets
// OnTriggerExit too when it stays active and alive (only the collider was switched off or
// destroyed); an object being switched off or destroyed gets no callbacks.
//
// Collider DOES NOT: report collisions between solid colliders (no OnCollision* callbacks);
// merge several solid colliders into one body (the second one only follows the transform).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };

    ~Collider() override;

    Kind ShapeKind() const { return _kind; }

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    // The shape's centre in the object's local space.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);

    // Surface response of solid colliders; a pair combines by averaging.
    float Friction() const { return _friction; }
    void SetFriction(float friction); // 0.6 by default
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness); // 0..1, 0 by default

    // The Rigidbody on this collider's object, if any (whether or not it took this collider).
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(Kind kind);
    // The size changed: the world reshapes the collider before its next step.
    void MarkShapeDirty() { _shapeDirty = true; }

private:
    friend class PhysicsWorld;

    Kind _kind;
    bool _isTrigger = false;
    bool _shapeDirty = true;
    glm::vec3 _center{0.0f};
    float _friction = 0.6f;
    float _bounciness = 0.0f;

    // Owned by the world it is registered with; see PhysicsWorld.cpp.
    PhysicsWorld* _world = nullptr;
    std::size_t _index = 0;    // in the world's collider list
    std::uint64_t _serial = 0; // creation order: orders contacts the same way in every run
    std::uint32_t _epoch = 0;  // goes up each time it joins or leaves a world
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;     // its own object; null while it shapes a body
    Rigidbody* _shapeOf = nullptr;                  // the body it shapes, if any
    glm::vec4 _dims{0.0f};                          // the shape's size as last applied
    glm::vec3 _offset{0.0f};                        // Center scaled, as last applied
    int _shapeAxis = -1;                            // capsule axis the shape was made for
    int _layer = -1;                                // layer its objects were filtered with
    std::uint64_t _poseVersion = ~std::uint64_t(0); // its transform's pose version as last placed
};

} // namespace engine
