#pragma once
// Physics: the settings every physics world shares — which of the 32 object layers
// (GameObject::Layer) collide with which — and the current world's gravity.
//
//     Physics::IgnoreLayerCollision(TREE_LAYER, TREE_LAYER); // tree volumes never meet each other
//     Physics::SetLayerCollisionMask(TOOL_LAYER, 1u << TREE_LAYER); // tools meet only the trees
//
// The layer collision matrix is process-wide, like a project setting: it outlives scenes and
// worlds, and starts with every pair colliding. It decides which pairs exist at all, triggers
// included: a pair that is ignored is never paired by the broadphase, so it neither collides
// nor reports trigger contacts and costs nothing however close its colliders are. A game gets
// its physics cheap by letting each layer meet only what it must. Changes take effect at the
// next physics step; contacts of a pair that becomes ignored end there with exit callbacks.
//
// Physics DOES NOT step anything; PhysicsWorld does.
#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Physics {
public:
    static constexpr int LAYER_COUNT = 32;

    // Makes layers `a` and `b` (0..31, in either order) ignore each other, or collide again.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Makes `layer` meet exactly the layers whose bits are set in `meets` (bit i: layer i), in
    // both directions: afterwards layer i meets `layer` if and only if bit i is set.
    static void SetLayerCollisionMask(int layer, std::uint32_t meets);
    // Every pair collides again (tests and scene set-up start from here).
    static void ResetLayerCollisionMatrix();
    // Bit i is set when `layer` collides with layer i.
    static std::uint32_t LayerCollisionMask(int layer);
    // Goes up with every change of the matrix, so worlds know when to refilter.
    static std::uint64_t LayerCollisionVersion();

    // The current world's gravity (metres per second squared); (0, -9.81, 0) by default. Setting
    // it without a current world does nothing.
    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);
};

} // namespace engine
