#pragma once
// The records a ParticleSystem is configured with and simulates: value ranges, bursts, one
// particle, and the simple collision shapes that remove particles on contact.
//
// These are plain data; ParticleSystem.h says how they are used.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace engine {

// A start value: a constant (Min == Max) or a random value between two constants, drawn anew
// for every particle.
template <class T> struct ParticleRange {
    T Min{};
    T Max{};

    static ParticleRange Constant(T value) { return {value, value}; }
    static ParticleRange Between(T low, T high) { return {low, high}; }
    bool IsConstant() const { return Min == Max; }
    // u in [0, 1): 0 gives Min, values towards 1 approach Max.
    T Evaluate(float u) const { return Min + (Max - Min) * u; }
};
using ParticleValue = ParticleRange<float>;
using ParticleColor = ParticleRange<glm::vec4>;

// A number of particles emitted at once, `Time` seconds into each loop of the system.
struct ParticleBurst {
    float Time = 0.0f; // seconds into the loop
    int Count = 30;
    int Cycles = 1;         // 0: repeat every Interval until the loop ends
    float Interval = 0.01f; // seconds between cycles
};

enum class ParticleShapeType { Sphere, Cone, Circle, Box };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// One live particle. Position and velocity are in the system's simulation space.
struct Particle {
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    glm::vec4 Color{1.0f};
    float Size = 1.0f;
    float Lifetime = 1.0f; // seconds it lives in all
    float Age = 0.0f;      // seconds since it was emitted
};

// A shape in world space that kills every particle touching it. With `Attached` set the shape
// rides on that transform: Center is then in its local space, the box turns with it, sizes
// scale with it, and a shape whose transform has died touches nothing.
struct ParticleCollider {
    enum class Type { Sphere, Box, Plane };
    Type Kind = Type::Sphere;
    ObjectRef<Transform> Attached;
    glm::vec3 Center{0.0f};
    float Radius = 0.5f;       // sphere
    glm::vec3 Size{1.0f};      // box, full extents along its axes
    glm::vec3 Normal{0, 1, 0}; // plane: the free side; particles on or behind it are killed

    static ParticleCollider Sphere(glm::vec3 center, float radius, Transform* attached = nullptr) {
        ParticleCollider c;
        c.Kind = Type::Sphere;
        c.Center = center;
        c.Radius = radius;
        c.Attached = attached;
        return c;
    }
    static ParticleCollider Box(glm::vec3 center, glm::vec3 size, Transform* attached = nullptr) {
        ParticleCollider c;
        c.Kind = Type::Box;
        c.Center = center;
        c.Size = size;
        c.Attached = attached;
        return c;
    }
    static ParticleCollider Plane(glm::vec3 point, glm::vec3 normal, Transform* attached = nullptr) {
        ParticleCollider c;
        c.Kind = Type::Plane;
        c.Center = point;
        c.Normal = normal;
        c.Attached = attached;
        return c;
    }
};

} // namespace engine
