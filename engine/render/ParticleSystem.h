#pragma once
// ParticleSystem: emits, moves and retires particles as data that a back end draws (through the
// ParticleSystemRenderer on the same object); the headless build simulates and draws nothing.
//
//     auto& spray = object.AddComponent<ParticleSystem>();
//     spray.Main.StartSpeed = ParticleValue::Between(2.0f, 4.0f);
//     spray.Emission.RateOverTime = 45.0f;
//     spray.Shape.Radius = 1.44f;
//     spray.Clear(); spray.Play(); // rewind to time 0 and play, with the children
//     spray.Stop();                // emission ends; the live particles run out
//
// Stepping: every LateUpdate, after game code and physics have moved the emitter and the
// colliders, the system advances by Time::DeltaTime() (UnscaledDeltaTime() with
// Main.UseUnscaledTime). Simulate(seconds) advances it by hand.
//
// One step, in order: the live particles age and die at their lifetime; gravity and force
// fields change their velocities; they move; those touching a collider are killed; then the
// emission of the step is born at the emitter (new particles do not move in the step that
// makes them). Emission comes from the rate over time (fractions carry over between steps) and
// from the bursts whose times fall in the step. A full buffer drops what does not fit.
//
// Allocation: the particle buffer holds MaxParticles() particles and is sized only by
// SetMaxParticles (1000 on creation); stepping, emitting and killing never allocate. Adding
// colliders, bursts or force fields does, so configure them before play.
//
// Randomness is a std::mt19937 per system, seeded from Main.Seed at every Clear and at every
// Play from stopped, so a system replays the same particles for the same steps. With
// Main.AutoRandomSeed (the default) each of those takes the next seed of a process-wide
// sequence instead: systems differ from each other, yet a run is repeatable.
//
// Collision: Collision.Colliders are simple shapes in world space (ParticleCollider) that kill
// every particle touching them, for example the blade that mows a particle grass carpet; a
// collider may ride on a transform. The physics layer can feed collision later in either of
// two ways without this class knowing it: mirror each physics collider as a ParticleCollider
// attached to the collider's transform (updating Radius or Size when it changes), or set
// Collision.Query to an overlap test against its own colliders (layer masks included).
//
// Trap: PlayOnAwake (on by default) plays the system when it is switched on, which is decided
// at its first step or the first call that changes its state, so a PlayOnAwake set right
// after AddComponent still counts and IsPlaying() already answers true before that step.
//
// ParticleSystem DOES NOT draw, sort, or collide particles with each other or with physics
// bodies, and it does not bounce them: a collision always kills.
#include "engine/core/GameObject.h"
#include "engine/render/ParticleForceField.h"
#include "engine/render/ParticleTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <vector>

namespace engine {

class ParticleSystem : public Component {
public:
    struct MainModule {
        float Duration = 5.0f; // seconds of one loop (at least 0.01)
        bool Looping = true;
        bool PlayOnAwake = true;
        ParticleValue StartLifetime = ParticleValue::Constant(5.0f); // seconds
        ParticleValue StartSpeed = ParticleValue::Constant(5.0f);    // units per second
        ParticleValue StartSize = ParticleValue::Constant(1.0f);     // world units across
        ParticleColor StartColor = ParticleColor::Constant(glm::vec4(1.0f));
        float GravityModifier = 0.0f; // times Gravity()
        ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::Local;
        bool UseUnscaledTime = false;
        bool AutoRandomSeed = true;
        std::uint32_t Seed = 0; // with AutoRandomSeed false
    };
    struct EmissionModule {
        bool Enabled = true;
        float RateOverTime = 10.0f; // particles per second
        std::vector<ParticleBurst> Bursts;
    };
    // Where particles are born and which way they start, in the system's local space after the
    // shape's own Position, Rotation and Scale:
    // - Sphere: inside the ball of Radius, moving outward from its centre;
    // - Cone: on the disc of Radius in the local xy plane, moving along +z tilted outward, up to
    //   Angle at the rim;
    // - Circle: on the disc of Radius in the local xy plane, moving outward within the plane;
    // - Box: inside the unit box (Scale gives its size), moving along +z.
    // RadiusThickness is the outer fraction of the radius that emits (1: all of it, 0: the rim).
    // A disabled shape emits from the system's origin along +z.
    struct ShapeModule {
        bool Enabled = true;
        ParticleShapeType Type = ParticleShapeType::Cone;
        float Radius = 1.0f;
        float RadiusThickness = 1.0f;
        float Angle = 25.0f; // degrees, cone
        glm::vec3 Position{0.0f};
        glm::vec3 Rotation{0.0f}; // Euler degrees
        glm::vec3 Scale{1.0f};
    };
    struct CollisionModule {
        bool Enabled = false;
        std::vector<ParticleCollider> Colliders;
        // A particle is a ball of Size / 2 × RadiusScale; 0 makes it a point.
        float RadiusScale = 1.0f;
        // Optional outside test: true kills the particle. Called once per live particle and step.
        std::function<bool(glm::vec3 worldPosition, float radius)> Query;
    };
    struct ExternalForcesModule {
        bool Enabled = false;
        float Multiplier = 1.0f;
        // Empty: every active field (ParticleForceField::Active()).
        std::vector<ObjectRef<ParticleForceField>> Fields;
    };

    MainModule Main;
    EmissionModule Emission;
    ShapeModule Shape;
    CollisionModule Collision;
    ExternalForcesModule ExternalForces;

    ParticleSystem();

    // --- playback. withChildren also reaches the systems on every descendant object.
    void Play(bool withChildren = true);  // from stopped: starts at time 0; from paused: resumes
    void Pause(bool withChildren = true); // freezes emission and particles
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every particle and rewinds to time 0 (the bursts at 0 fire again); a playing
    // system keeps playing. Clear then Play rewinds and plays.
    void Clear(bool withChildren = true);
    // Emits `count` particles now (as many as fit), whether or not the system plays.
    void Emit(int count);
    // Advances this system alone by `seconds`, as one step.
    void Simulate(float seconds);

    bool IsPlaying() const;  // Play was called and neither Stop nor the end of a one-shot followed
    bool IsEmitting() const; // playing and still making particles
    bool IsPaused() const { return _state == State::Paused; }
    bool IsStopped() const { return !IsPlaying() && !IsPaused(); }
    bool IsAlive() const { return IsEmitting() || _count > 0; } // anything left to do
    float PlaybackTime() const { return _time; }                // seconds into the current loop

    // --- particles
    int ParticleCount() const { return static_cast<int>(_count); }
    int MaxParticles() const { return static_cast<int>(_capacity); }
    // Sizes the buffer (the only allocating call of the system); the newest particles beyond a
    // smaller maximum are dropped. Negative counts are taken as 0.
    void SetMaxParticles(int count);
    std::span<const Particle> Particles() const { return {_particles.data(), _count}; }
    glm::vec3 WorldPosition(const Particle& particle) const;
    // Particles killed by collision since the last Clear.
    std::uint64_t CollisionKills() const { return _collisionKills; }

    // The world's gravity that Main.GravityModifier scales; (0, -9.81, 0) unless the physics
    // layer sets its own.
    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class F> void ForSelfAndChildren(bool withChildren, F&& action);
    void ResolveAutoPlay();
    void PlaySelf();
    void Reseed();
    float Random01();
    void EmitWindow(float from, float to);
    void Spawn(int count);
    void StepParticles(float dt);
    void KillByColliders();
    void RemoveDead();

    std::vector<Particle> _particles; // reserved to _capacity, never beyond; [0, _count) are live
    std::size_t _count = 0;
    std::size_t _capacity = 0; // MaxParticles
    std::mt19937 _random;
    State _state = State::Stopped;
    bool _emitting = false;
    bool _autoPlayPending = false;
    float _time = 0.0f;          // seconds into the current loop
    double _emissionCarry = 0.0; // fraction of a particle owed by the rate
    std::uint64_t _collisionKills = 0;
};

} // namespace engine
