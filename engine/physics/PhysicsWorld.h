#pragma once
// PhysicsWorld: the Bullet world behind colliders and rigid bodies, stepped once per fixed step
// by the frame loop, and the dispatcher of trigger callbacks.
//
//     engine::Engine engine;
//     engine::PhysicsWorld physics;   // becomes PhysicsWorld::Current()
//     engine.AddSystem(physics);      // FixedStep runs after each step's FixedUpdate
//
// One FixedStep(seconds):
//   1. colliders and bodies that joined or changed since the last step get their Bullet objects,
//      object by object in the order their colliders and bodies were made (so a game played
//      again, even in the same process, builds the same Bullet world); layer changes and
//      layer-matrix changes refilter them;
//   2. transforms go into Bullet: colliders without a body and kinematic bodies take their
//      transforms' poses, every shape its transform's lossy scale; a dynamic body whose
//      transform was moved by game code is teleported there;
//   3. Bullet steps once by `seconds`;
//   4. awake dynamic bodies write their poses back to their transforms;
//   5. the contact manifolds are scanned for trigger pairs that touch (distance <= 0) and the
//      enter, stay and exit callbacks go out in a fixed order (by the two colliders' creation
//      order), to the components of both objects (see Collider.h).
// A step allocates nothing once its lists have grown to the scene's size.
//
// Lifetime: the world that is current when a collider or body is enabled is the one it joins;
// a world made while colliders are already enabled takes them in. Destroying the world first
// detaches every component silently (no callbacks); remove it from the engine first if the
// engine runs on.
//
// PhysicsWorld DOES NOT: cast rays; run on threads (main thread only); call game code from
// inside Bullet (every callback runs after Bullet has finished the step).
#include "engine/core/Object.h"
#include "engine/time/EngineSystem.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
namespace detail {
struct PhysicsState;
struct TriggerContact;
} // namespace detail

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The newest live world, or nullptr.
    static PhysicsWorld* Current();

    void FixedStep(float seconds) override;

    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);

    // Passes of the contact solver per step (10 by default, at least 1). Fewer passes cost less
    // and leave stacks of bodies softer; loose things scattered on a floor need few.
    int SolverIterations() const;
    void SetSolverIterations(int iterations);

    // For tests and diagnostics.
    std::size_t ColliderCount() const;       // colliders that joined this world
    std::size_t RigidbodyCount() const;      // bodies that joined this world
    std::size_t TriggerContactCount() const; // trigger pairs inside each other after the last step

private:
    friend class Collider;
    friend class Rigidbody;

    void Register(Collider& collider);
    void Unregister(Collider& collider, bool callbacks);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void ReleaseBody(Rigidbody& body);
    void MarkDirty(GameObject& object); // its Bullet objects are rebuilt at the next Flush
    void Flush();                       // builds what joined or changed
    void Rebuild(GameObject& object);
    void TearDown(GameObject& object);
    void BuildCollider(Collider& collider, bool ownObject);
    void BuildBody(Rigidbody& body, Collider* shape);
    bool UpdateShape(Collider& collider); // whether its size or offset changed
    void ApplyBodySettings(Rigidbody& body);
    void SwitchKinematic(Rigidbody& body);
    void SyncIn();
    void ClampSpins();
    void WriteBack();
    void FindContacts();
    void DeliverEvents();
    void Deliver(int phase, Collider& to, Collider& other, const detail::TriggerContact* contact);
    bool Alive(const detail::TriggerContact& contact) const;
    Rigidbody* RegisteredBody(const GameObject& object) const;
    std::uint64_t RebuildOrder(const GameObject& object) const;
    // Creation order of colliders and bodies, shared by both: process-wide, but only its
    // relative order is used, which is the same in every game that makes the same things.
    static std::uint64_t NextSerial();

    std::unique_ptr<detail::PhysicsState> _state;
    PhysicsWorld* _previous = nullptr;
};

} // namespace engine
