#pragma once
// Forward declarations of the physics module, for headers that only pass pointers around.
namespace engine {
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class Rigidbody;
class PhysicsWorld;
class Physics;
enum class ForceMode;
} // namespace engine
