/*
 * Simulates a pool of particles on the CPU. LateUpdate hands the frame's time to Simulate, which
 * ages, moves and collides the live particles first and then emits those owed for the loop time
 * passed, so a new particle is first stepped by the next call. Live particles fill the first
 * _count slots of _particles; later slots hold leftovers to be reused. Play, Pause, Stop and Clear
 * settle a pending auto-play before they act. Spawning takes its random numbers from one generator
 * per system, so the order of the draws decides what a fixed seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

glm::vec3 g_gravity{0.0f, -9.81f, 0.0f};

// Seeds for AutoRandomSeed: a fixed sequence, so systems differ and a run still repeats.
std::uint32_t NextAutoSeed() {
    static std::uint32_t seed = 0x2545F491u;
    seed += 0x9E3779B9u;
    return seed;
}

// Depth first, a parent before its children; the walk goes on below objects that have no system of
// their own.
template <class F> void VisitDescendants(Transform& transform, F& action) {
    for (Transform* child : transform.Children()) {
        if (auto* system = child->GetGameObject().GetComponent<ParticleSystem>()) {
            action(*system);
        }
        VisitDescendants(*child, action);
    }
}

bool IsDead(const Particle& p) {
    // Written as a negation so that a NaN age or lifetime counts as dead instead of living
    // forever.
    return !(p.Age < p.Lifetime);
}
void Kill(Particle& p) {
    // Infinity is below no lifetime, so the particle stays dead until RemoveDead takes its slot.
    p.Age = std::numeric_limits<float>::infinity();
}

} // namespace

glm::vec3 ParticleSystem::Gravity() {
    return g_gravity;
}
void ParticleSystem::SetGravity(glm::vec3 gravity) {
    g_gravity = gravity;
}

ParticleSystem::ParticleSystem() {
    SetMaxParticles(1000);
}

// ---------------------------------------------------------------------------- lifecycle

void ParticleSystem::Awake() {
    if (!GetComponent<ParticleSystemRenderer>()) {
        GetGameObject().AddComponent<ParticleSystemRenderer>();
    }
}

// Playing on enable is decided late (ResolveAutoPlay) so that configuration written right after
// AddComponent, PlayOnAwake included, is what counts.
void ParticleSystem::OnEnable() {
    _autoPlayPending = true;
}

void ParticleSystem::OnDisable() {
    // A paused system loses its pause and its particles here; enabling it again starts from the
    // beginning, and by itself only if PlayOnAwake is set.
    _autoPlayPending = false;
    _state = State::Stopped;
    _emitting = false;
    _time = 0.0f;
    _emissionCarry = 0.0;
    _count = 0;
}

void ParticleSystem::LateUpdate() {
    Simulate(Main.UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// ---------------------------------------------------------------------------- playback

template <class F> void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    action(*this);
    if (withChildren) {
        VisitDescendants(GetTransform(), action);
    }
}

void ParticleSystem::ResolveAutoPlay() {
    if (_autoPlayPending) {
        // Cleared before playing, so PlayOnAwake is consulted once per enable, at the first
        // Simulate or playback call.
        _autoPlayPending = false;
        if (Main.PlayOnAwake) {
            PlaySelf();
        }
    }
}

void ParticleSystem::PlaySelf() {
    // Resuming keeps the loop time, the carry and the random sequence; only a start from Stopped
    // rewinds and reseeds. Particles left over from an earlier Stop stay alive either way.
    if (_state == State::Paused) {
        _state = State::Playing;
        return;
    }
    if (_state == State::Playing) {
        return;
    }
    _state = State::Playing;
    _emitting = true;
    _time = 0.0f;
    _emissionCarry = 0.0;
    Reseed();
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        s.ResolveAutoPlay();
        s.PlaySelf();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // Settling first lets a Pause right after enabling hold a system that would have
        // auto-played: it starts, then pauses at time 0.
        s.ResolveAutoPlay();
        if (s._state == State::Playing) {
            s._state = State::Paused;
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
        // Uses up the pending auto-play, which would otherwise start the system again at the next
        // Simulate.
        s.ResolveAutoPlay();
        s._state = State::Stopped;
        s._emitting = false;
        s._time = 0.0f;
        s._emissionCarry = 0.0;
        // Without the clear, live particles remain, and Simulate goes on stepping them in the
        // Stopped state until they die.
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
            s._count = 0;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        s.ResolveAutoPlay();
        s._count = 0;
        s._time = 0.0f;
        s._emissionCarry = 0.0;
        s._collisionKills = 0;
        if (s._state != State::Stopped) {
            s._emitting = true; // rewound: a one-shot that had finished emitting starts over
        }
        s.Reseed();
    });
}

bool ParticleSystem::IsPlaying() const {
    // A const query cannot settle the pending auto-play, so it answers as if that had already
    // happened.
    if (_autoPlayPending && Main.PlayOnAwake && _state == State::Stopped) {
        return true;
    }
    return _state == State::Playing;
}

bool ParticleSystem::IsEmitting() const {
    if (_autoPlayPending && Main.PlayOnAwake && _state == State::Stopped) {
        return true;
    }
    return _state == State::Playing && _emitting;
}

void ParticleSystem::SetMaxParticles(int count) {
    // Reserved, not filled: a field holds hundreds of systems, most of which never emit, and
    // writing every slot at creation was a twentieth of the game's start-up. Slots are made as
    // the live count first reaches them, inside the reserve, so play never allocates.
    const auto capacity = static_cast<std::size_t>(std::max(count, 0));
    _capacity = capacity;
    // Shrinking discards the live particles in slots past the new limit: with 300 alive, a limit
    // of 100 leaves 100. The vector keeps its memory.
    if (_particles.size() > capacity) {
        _particles.resize(capacity);
    }
    _particles.reserve(capacity);
    _count = std::min(_count, capacity);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (Main.SimulationSpace == ParticleSimulationSpace::World) {
        return particle.Position;
    }
    return GetTransform().TransformPoint(particle.Position);
}

// ---------------------------------------------------------------------------- randomness

void ParticleSystem::Reseed() {
    // With a fixed Seed, each start from Stopped and each Clear begins the same sequence again.
    _random.seed(Main.AutoRandomSeed ? NextAutoSeed() : Main.Seed);
}

// 24 random bits as a float in [0, 1): the same numbers with every standard library.
float ParticleSystem::Random01() {
    // Whole numbers up to 16777215 fit a float exactly, so the largest result is 16777215/16777216
    // and 1 is never returned.
    return static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f);
}

// ---------------------------------------------------------------------------- stepping

void ParticleSystem::Simulate(float seconds) {
    ResolveAutoPlay();
    // The negated test turns away NaN as well as zero and negative steps.
    if (_state == State::Paused || !(seconds > 0.0f)) {
        return;
    }
    if (_count > 0) {
        StepParticles(seconds);
    }
    if (_state == State::Playing && _emitting) {
        // The lower bound keeps every loop window longer than zero, so each pass below uses up
        // some of the step.
        const float duration = std::max(Main.Duration, 0.01f);
        float remaining = seconds;
        // A step longer than a loop crosses several loop ends; the guard bounds absurd steps.
        for (int loops = 0; remaining > 0.0f && _emitting && loops < 1000; ++loops) {
            // With Duration 5, _time 4.5 and a step of 1, end is 5.5: the first pass emits for
            // [4.5, 5), leaving 0.5, and a looping system then emits for [0, 0.5).
            const float end = _time + remaining;
            if (end < duration) {
                EmitWindow(_time, end);
                _time = end;
                break;
            }
            EmitWindow(_time, duration);
            remaining = end - duration;
            if (Main.Looping) {
                _time = 0.0f;
            } else {
                _time = duration;
                _emitting = false;
            }
        }
    }
    if (_state == State::Playing && !_emitting && _count == 0) {
        _state = State::Stopped; // a one-shot whose last particle has died
    }
}

void ParticleSystem::Emit(int count) {
    // Works in any state, Stopped included, and neither starts the system nor settles a pending
    // auto-play.
    if (count > 0) {
        Spawn(count);
    }
}

// The emission owed for the loop time [from, to): the rate's share plus every burst cycle due.
void ParticleSystem::EmitWindow(float from, float to) {
    if (!Emission.Enabled || !(to > from)) {
        return;
    }
    // The fraction left over is carried to the next window: at 10 per second and windows of 0.25
    // s, 2.5 are owed, so 2 spawn and 0.5 stays; the next window owes 3.
    _emissionCarry += static_cast<double>(std::max(Emission.RateOverTime, 0.0f)) * (to - from);
    const double owed = std::floor(_emissionCarry);
    _emissionCarry -= owed;
    double total = owed;
    for (const ParticleBurst& burst : Emission.Bursts) {
        const double count = std::max(burst.Count, 0);
        // An interval of 0 or less could not advance the cycles, so such a burst fires once per
        // loop. The window excludes its end, so a burst exactly there belongs to the next window
        // and is not counted twice.
        if (burst.Cycles == 1 || burst.Interval <= 0.0f) {
            if (burst.Time >= from && burst.Time < to) {
                total += count;
            }
            continue;
        }
        // Jumps to the first cycle due instead of counting from 0. With Time 1, Interval 0.5 and
        // the window [2.2, 2.6), 1.2 / 0.5 is 2.4, so cycle 3 is taken, at 2.5; the next, at 3,
        // ends the loop.
        const double first =
            std::max(0.0, std::ceil(static_cast<double>(from - burst.Time) / burst.Interval));
        // Cycles of 0 or less repeat until the window ends.
        for (double c = first; burst.Cycles <= 0 || c < burst.Cycles; c += 1.0) {
            const double at = burst.Time + c * burst.Interval;
            if (at >= to || total > 1e9) {
                break;
            }
            if (at >= from) {
                total += count;
            }
        }
    }
    // Particles that do not fit are dropped, not owed later. Taking the minimum before the cast
    // also keeps a huge total within int.
    const double room = static_cast<double>(_capacity - _count);
    Spawn(static_cast<int>(std::min(total, room)));
}

void ParticleSystem::Spawn(int count) {
    const Transform& transform = GetTransform();
    const bool world = Main.SimulationSpace == ParticleSimulationSpace::World;
    const glm::quat shapeRotation = math::Euler(Shape.Rotation);
    // The hollow part as a share of the radius: thickness 1 gives 0, a filled shape; thickness 0
    // gives 1, the surface only.
    const float inner = 1.0f - std::clamp(Shape.RadiusThickness, 0.0f, 1.0f);
    for (int i = 0; i < count && _count < _capacity; ++i) {
        glm::vec3 position{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
        if (Shape.Enabled) {
            switch (Shape.Type) {
            case ParticleShapeType::Sphere: {
                // Slices of equal height cut equal areas from a sphere, so an even z and an even
                // angle spread the directions evenly.
                const float z = 2.0f * Random01() - 1.0f;
                const float phi = glm::two_pi<float>() * Random01();
                const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                direction = {ring * std::cos(phi), ring * std::sin(phi), z};
                // Volume grows with the cube of the radius, so the draw is made between cubes and
                // the root taken; a plain draw would crowd the centre. At thickness 0.5 inner3 is
                // 0.125, and a draw of 0.5 gives 0.5625, about 0.83 of the radius.
                const float inner3 = inner * inner * inner;
                position = direction * (Shape.Radius * std::cbrt(inner3 + Random01() * (1.0f - inner3)));
                break;
            }
            case ParticleShapeType::Cone:
            case ParticleShapeType::Circle: {
                const float phi = glm::two_pi<float>() * Random01();
                // The same for a disc, whose area grows with the square: filled, a draw of 0.25
                // lands at half the radius.
                const float f = std::sqrt(inner * inner + Random01() * (1.0f - inner * inner));
                position = {f * Shape.Radius * std::cos(phi), f * Shape.Radius * std::sin(phi), 0.0f};
                if (Shape.Type == ParticleShapeType::Cone) {
                    // The tilt grows with the distance from the axis: at Angle 30 a particle
                    // halfway out leans 15 degrees and one on the rim the full 30.
                    const float tilt = glm::radians(Shape.Angle) * f;
                    direction = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi),
                                 std::cos(tilt)};
                } else {
                    direction = {std::cos(phi), std::sin(phi), 0.0f};
                }
                break;
            }
            case ParticleShapeType::Box:
                // A unit cube around the origin, sized by Shape.Scale below; the direction stays
                // the shape's forward z.
                position = {Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f};
                break;
            }
            position = Shape.Position + shapeRotation * (Shape.Scale * position);
            // Scale bends the direction too, so it is normalised again to keep the speed as drawn;
            // a scale that flattens it to nothing falls back to the rotated forward axis.
            const glm::vec3 scaled = shapeRotation * (Shape.Scale * direction);
            const float length = glm::length(scaled);
            direction = length > 1e-6f ? scaled / length : shapeRotation * glm::vec3(0.0f, 0.0f, 1.0f);
        }

        if (_count == _particles.size()) {
            _particles.emplace_back(); // inside the reserve: no allocation
        }
        Particle& p = _particles[_count++];
        // Four draws, one statement each, fix their order; reordering them changes what a given
        // seed produces.
        p.Lifetime = Main.StartLifetime.Evaluate(Random01());
        const float speed = Main.StartSpeed.Evaluate(Random01());
        p.Size = Main.StartSize.Evaluate(Random01());
        p.Color = Main.StartColor.Evaluate(Random01());
        p.Age = 0.0f;
        // A world-space particle is detached from the emitter once spawned, while a local one
        // keeps following its transform.
        if (world) {
            p.Position = transform.TransformPoint(position);
            p.Velocity = transform.TransformDirection(direction) * speed;
        } else {
            p.Position = position;
            p.Velocity = direction * speed;
        }
    }
}

void ParticleSystem::RemoveDead() {
    for (std::size_t i = 0; i < _count;) {
        if (IsDead(_particles[i])) {
            // The last live particle fills the hole, and i stays put because that one has not been
            // checked yet. Removal is cheap, but the order of particles is not kept.
            _particles[i] = _particles[--_count];
        } else {
            ++i;
        }
    }
}

// Forces act in world space; a local-space system turns them into its own space, where a
// world displacement d is the local displacement inverse(linear part) × d.
void ParticleSystem::StepParticles(float dt) {
    for (std::size_t i = 0; i < _count; ++i) {
        // Ageing comes first, so a particle whose lifetime ends in this step is neither moved nor
        // collided.
        _particles[i].Age += dt;
    }
    RemoveDead();

    const bool world = Main.SimulationSpace == ParticleSimulationSpace::World;
    const glm::mat4 toWorld = world ? glm::mat4(1.0f) : GetTransform().LocalToWorldMatrix();
    const glm::mat3 linear(toWorld);
    // A scale of 0 on an axis leaves no inverse. The identity then stands in: gravity is applied
    // unconverted, and external forces are skipped.
    const bool invertible = std::abs(glm::determinant(linear)) > 1e-12f;
    const glm::mat3 toLocal = invertible ? glm::inverse(linear) : glm::mat3(1.0f);
    const auto worldOf = [&](const Particle& p) {
        return world ? p.Position : glm::vec3(toWorld * glm::vec4(p.Position, 1.0f));
    };

    glm::vec3 gravity = g_gravity * Main.GravityModifier;
    if (!world) {
        gravity = toLocal * gravity;
    }
    if (gravity != glm::vec3(0.0f)) {
        for (std::size_t i = 0; i < _count; ++i) {
            _particles[i].Velocity += gravity * dt;
        }
    }

    if (ExternalForces.Enabled && invertible) {
        const auto apply = [&](const ParticleForceField& field) {
            for (std::size_t i = 0; i < _count; ++i) {
                Particle& p = _particles[i];
                // Positions change only after all forces are summed, so each field acts on where
                // the particle was at the start of the step.
                glm::vec3 a = field.AccelerationAt(worldOf(p)) * ExternalForces.Multiplier;
                p.Velocity += (world ? a : toLocal * a) * dt;
            }
        };
        // Only an empty list means every active field; a list whose fields are all gone or
        // switched off applies none.
        if (ExternalForces.Fields.empty()) {
            for (const ParticleForceField* field : ParticleForceField::Active()) {
                apply(*field);
            }
        } else {
            for (const auto& ref : ExternalForces.Fields) {
                if (const ParticleForceField* field = ref.Get(); field && field->IsActiveAndEnabled()) {
                    apply(*field);
                }
            }
        }
    }

    for (std::size_t i = 0; i < _count; ++i) {
        // Uses the velocity already updated in this step, so forces show in the movement at once.
        _particles[i].Position += _particles[i].Velocity * dt;
    }

    if (Collision.Enabled) {
        // KillByColliders only marks the dead, so slots stay in place while it loops; RemoveDead
        // then closes the gaps.
        KillByColliders();
        RemoveDead();
    }
}

// Collider by collider, so each shape's pose is worked out once per step.
void ParticleSystem::KillByColliders() {
    const bool world = Main.SimulationSpace == ParticleSimulationSpace::World;
    const glm::mat4 toWorld = world ? glm::mat4(1.0f) : GetTransform().LocalToWorldMatrix();
    const auto worldOf = [&](const Particle& p) {
        return world ? p.Position : glm::vec3(toWorld * glm::vec4(p.Position, 1.0f));
    };
    // Half, because Size is taken as a diameter: Size 0.2 at RadiusScale 1 collides with radius
    // 0.1.
    const float radiusScale = std::max(Collision.RadiusScale, 0.0f) * 0.5f;

    for (const ParticleCollider& collider : Collision.Colliders) {
        glm::vec3 centre = collider.Center;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        // A collider never attached has its Center in world space. One whose transform is gone
        // must be skipped, or its local Center would be read as a world position.
        if (collider.Attached.Id() != ObjectId{}) {
            const Transform* attached = collider.Attached.Get();
            if (!attached) {
                continue; // its transform has died
            }
            centre = attached->TransformPoint(collider.Center);
            rotation = attached->Rotation();
            scale = glm::abs(attached->LossyScale());
        }
        // The largest axis decides, so the shape stays a sphere: radius 0.5 under scale (1, 2, 1)
        // becomes 1.
        const float sphereRadius = collider.Radius * std::max({scale.x, scale.y, scale.z});
        // The absolute size keeps -half below half, which the clamp further down relies on.
        const glm::vec3 half = glm::abs(collider.Size) * 0.5f * scale;
        const glm::quat inverse = glm::conjugate(rotation);
        const float normalLength = glm::length(collider.Normal);
        // A normal too short to normalise becomes world up, without the attached rotation.
        const glm::vec3 normal =
            normalLength > 1e-6f ? rotation * (collider.Normal / normalLength) : glm::vec3(0.0f, 1.0f, 0.0f);

        for (std::size_t i = 0; i < _count; ++i) {
            Particle& p = _particles[i];
            // Skipping those killed by an earlier collider counts each particle once.
            if (IsDead(p)) {
                continue;
            }
            const glm::vec3 at = worldOf(p);
            const float r = std::abs(p.Size) * radiusScale;
            bool hit = false;
            switch (collider.Kind) {
            case ParticleCollider::Type::Sphere:
                hit = glm::distance(at, centre) <= sphereRadius + r;
                break;
            case ParticleCollider::Type::Box: {
                const glm::vec3 local = inverse * (at - centre);
                // The nearest point of the box in its own axes. With half 1 and local x 1.3 the
                // gap is 0.3, so a radius of 0.3 or more touches; inside the box the gap is 0 and
                // it hits even at radius 0.
                const glm::vec3 nearest = glm::clamp(local, -half, half);
                const glm::vec3 gap = local - nearest;
                hit = glm::dot(gap, gap) <= r * r;
                break;
            }
            case ParticleCollider::Type::Plane:
                // The distance is signed, so everything behind the plane is hit too, however far.
                hit = glm::dot(at - centre, normal) <= r;
                break;
            }
            if (hit) {
                Kill(p);
                ++_collisionKills;
            }
        }
    }

    // Runs last, so the callback is asked only about particles that the listed colliders spared.
    if (Collision.Query) {
        for (std::size_t i = 0; i < _count; ++i) {
            Particle& p = _particles[i];
            if (!IsDead(p) && Collision.Query(worldOf(p), std::abs(p.Size) * radiusScale)) {
                Kill(p);
                ++_collisionKills;
            }
        }
    }
}

} // namespace engine
