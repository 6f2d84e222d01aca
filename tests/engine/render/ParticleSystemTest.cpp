/*
 * Exercises a ParticleSystem from birth to death of its particles: emission by rate and burst, the
 * fixed buffer, playback control, collisions, forces, simulation spaces, emitter shapes and seeded
 * replay. The fixture's Make gives a quiet system with a fixed seed, and a test switches on just
 * the parts it needs. Particles appear either by stepping the engine while the system plays or by
 * a direct Emit. Tests then count them or read their positions, going through WorldPosition where
 * a local-space particle needs converting.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleForceField.h"
#include "engine/render/ParticleSystemRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system that lives long and does nothing until configured: no rate, no speed, a fixed seed.
    ParticleSystem& Make(const char* name = "particles", Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(name, parent);
        auto& system = object.AddComponent<ParticleSystem>();
        // Much longer than the simulated time of the tests that keep it, so counts there only add
        // up and nothing dies of age.
        system.Main.StartLifetime = ParticleValue::Constant(100.0f);
        system.Main.StartSpeed = ParticleValue::Constant(0.0f);
        // With a random seed for each run the replay test could not compare particles, and the
        // counts of random placements would vary.
        system.Main.AutoRandomSeed = false;
        system.Main.Seed = 7;
        system.Emission.RateOverTime = 0.0f;
        return system;
    }
    // Point particles at the system's origin, in world space.
    static void PointEmitter(ParticleSystem& system) {
        // Without a shape the particle is born exactly at the emitter. Size 0 leaves it no radius
        // to widen a collision test, and world space lets Position be compared with world
        // coordinates directly.
        system.Shape.Enabled = false;
        system.Main.StartSize = ParticleValue::Constant(0.0f);
        system.Main.SimulationSpace = ParticleSimulationSpace::World;
    }
    // Rounds to the nearest step instead of truncating, so a product that lands a hair below a
    // whole number does not lose a step.
    void Seconds(double seconds) { engine.Run(static_cast<int>(std::lround(seconds * 60.0))); }

    Engine engine;
};

TEST_F(ParticleSystemTest, RateAndBurstsEmitOverTimeAndRepeatEveryLoop) {
    ParticleSystem& system = Make();
    system.Emission.RateOverTime = 30.0f;
    // A burst is given as time, count, cycles and interval. The second one fires 5 particles at
    // 0.5, 0.6 and 0.7 seconds, which makes 15 by the end of the first second.
    system.Emission.Bursts = {{0.0f, 10, 1, 0.01f}, {0.5f, 5, 3, 0.1f}};
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(system.ParticleCount(), 10); // the burst at 0; half a particle is owed by the rate
    engine.Run(32);                        // t = 0.55: the first cycle of the second burst, 16 by rate
    // 33 steps are 0.55 seconds, and 0.55 * 30 is 16.5; the half particle stays owed and only 16
    // are born.
    EXPECT_EQ(system.ParticleCount(), 10 + 5 + 16);
    engine.Run(27); // t = 1
    EXPECT_NEAR(system.ParticleCount(), 10 + 15 + 30, 1);

    ParticleSystem& looping = Make("looping");
    looping.Main.Duration = 1.0f;
    looping.Emission.Bursts = {{0.0f, 10, 1, 0.01f}};
    Seconds(2.5);
    EXPECT_EQ(looping.ParticleCount(), 30); // at 0, 1 and 2 seconds

    ParticleSystem& oneShot = Make("one shot");
    oneShot.Main.Duration = 0.5f;
    oneShot.Main.Looping = false;
    // Emission ends at 0.5 and the youngest particle then lives another 0.25, to about 0.75. The
    // check at 0.6 falls inside that tail and the one at 0.9 after it.
    oneShot.Main.StartLifetime = ParticleValue::Constant(0.25f);
    oneShot.Emission.RateOverTime = 20.0f;
    Seconds(0.6);
    EXPECT_FALSE(oneShot.IsEmitting());
    EXPECT_TRUE(oneShot.IsPlaying()); // until its last particle dies
    EXPECT_GT(oneShot.ParticleCount(), 0);
    Seconds(0.3);
    EXPECT_EQ(oneShot.ParticleCount(), 0);
    EXPECT_FALSE(oneShot.IsPlaying());

    // Rewind and play while the last particles of the shot still fly: it starts over.
    oneShot.Play();
    Seconds(0.6);
    ASSERT_TRUE(oneShot.IsPlaying());
    ASSERT_FALSE(oneShot.IsEmitting());
    oneShot.Clear();
    oneShot.Play();
    // A quarter second at 20 per second gives 5. Had playback gone on from 0.6 instead, the time
    // would be past the 0.5 duration and emission would be over.
    Seconds(0.25);
    EXPECT_TRUE(oneShot.IsEmitting());
    EXPECT_NEAR(oneShot.ParticleCount(), 5, 1);
}

// The buffer is sized once by the maximum: a full system drops what does not fit, and steady
// emission and death never move or grow the buffer (no allocation per frame).
TEST_F(ParticleSystemTest, MaximumCountCapsTheLiveParticlesInAFixedBuffer) {
    ParticleSystem& system = Make();
    system.SetMaxParticles(50);
    system.Emission.Bursts = {{0.0f, 80, 1, 0.01f}};
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(system.ParticleCount(), 50);
    EXPECT_EQ(system.MaxParticles(), 50);

    // At 1000 births per second and a mean lifetime of 0.175 seconds about 175 particles would be
    // alive, so the limit of 50 is under constant pressure while slots keep being freed and
    // reused.
    system.Main.StartLifetime = ParticleValue::Between(0.05f, 0.3f);
    system.Emission.RateOverTime = 1000.0f;
    system.Clear();
    engine.Tick(1.0 / 60.0);
    // Taken after Clear and one step, so the comparison covers steady running only.
    const Particle* buffer = system.Particles().data();
    int most = 0;
    for (int frame = 0; frame < 300; ++frame) {
        engine.Tick(1.0 / 60.0);
        most = std::max(most, system.ParticleCount());
        ASSERT_EQ(system.Particles().data(), buffer);
    }
    // Equality checks both sides: the system does fill up to its limit, and it never goes over.
    EXPECT_EQ(most, 50);
    EXPECT_EQ(system.MaxParticles(), 50);

    system.SetMaxParticles(10); // a smaller maximum drops the excess at once
    EXPECT_EQ(system.ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsTheLiveParticlesRunOut) {
    ParticleSystem& system = Make();
    system.Main.StartLifetime = ParticleValue::Constant(0.5f);
    system.Emission.RateOverTime = 60.0f;
    ParticleSystem& child = Make("child", &system.GetTransform());
    // Keeps the child idle through the first second, which shows that a playing parent does not
    // start it by itself.
    child.Main.PlayOnAwake = false;
    child.Emission.RateOverTime = 60.0f;
    child.Main.StartLifetime = ParticleValue::Constant(0.5f);
    Seconds(1.0);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), 0);
    system.Play(); // reaches the child as well
    EXPECT_TRUE(child.IsPlaying());
    Seconds(1.0);
    const int live = system.ParticleCount();
    // 60 births per second with a lifetime of half a second settle at 30. The tolerance of one
    // covers a birth and a death that fall on the same step.
    EXPECT_NEAR(live, 30, 1);
    EXPECT_GT(child.ParticleCount(), 20);

    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    // An explicit Stop ends IsPlaying at once even though particles are still alive. A one-shot
    // system that runs out by itself stays playing until its last particle is gone.
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(child.IsEmitting());
    Seconds(0.25);
    EXPECT_GT(system.ParticleCount(), 0);
    // After half a lifetime about half of the particles remain; 0.55 seconds after the stop even
    // the youngest has passed its 0.5.
    EXPECT_LT(system.ParticleCount(), live);
    Seconds(0.3);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_EQ(child.ParticleCount(), 0);

    // Rewind and play: back to time 0, the burst at 0 fires again. Clearing stops nothing.
    system.Emission.RateOverTime = 0.0f;
    system.Emission.Bursts = {{0.0f, 4, 1, 0.01f}};
    // The false argument limits the call to this system, so the child is left out from here on.
    system.Play(false);
    Seconds(0.6);
    EXPECT_EQ(system.ParticleCount(), 0); // the burst aged out
    system.Clear(false);
    system.Play(false);
    EXPECT_FLOAT_EQ(system.PlaybackTime(), 0.0f);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(system.ParticleCount(), 4);
    // Unlike the plain Stop above, this empties the system without any further step.
    system.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system.ParticleCount(), 0);

    system.Play(false);
    // No step runs between Play and Pause, so the saved time is the one Play left. It must not
    // move during the 30 paused steps.
    system.Pause(false);
    EXPECT_TRUE(system.IsPaused());
    const float paused = system.PlaybackTime();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(system.PlaybackTime(), paused);
    system.Play(false);
    EXPECT_TRUE(system.IsEmitting());
}

TEST_F(ParticleSystemTest, PlayOnAwakeIsReadAfterConfigurationAndSwitchingOffClears) {
    ParticleSystem& automatic = Make("auto");
    automatic.Emission.RateOverTime = 60.0f;
    EXPECT_TRUE(automatic.IsPlaying()); // already, before its first step
    ParticleSystem& manual = Make("manual");
    manual.Emission.RateOverTime = 60.0f;
    manual.Main.PlayOnAwake = false; // written after AddComponent, still in time
    EXPECT_FALSE(manual.IsPlaying());
    // Make never adds a renderer, so it has to come along with the ParticleSystem component.
    EXPECT_NE(automatic.GetComponent<ParticleSystemRenderer>(), nullptr);

    Seconds(0.5);
    EXPECT_GT(automatic.ParticleCount(), 0);
    EXPECT_EQ(manual.ParticleCount(), 0);

    // Deactivating the object drops the live particles immediately, where Stop would let them run
    // out. Activating it again starts playback without a call to Play.
    automatic.GetGameObject().SetActive(false);
    EXPECT_EQ(automatic.ParticleCount(), 0);
    EXPECT_FALSE(automatic.IsPlaying());
    automatic.GetGameObject().SetActive(true);
    EXPECT_TRUE(automatic.IsPlaying());
    Seconds(0.5);
    EXPECT_GT(automatic.ParticleCount(), 0);
}

// Grass: a carpet of resting particles that a moving blade mows while collision is on.
TEST_F(ParticleSystemTest, TheMowingBladeKillsOnlyTheParticlesItTouches) {
    ParticleSystem& carpet = Make("carpet");
    carpet.Main.SimulationSpace = ParticleSimulationSpace::World;
    carpet.Main.StartSize = ParticleValue::Constant(0.1f);
    carpet.Shape.Type = ParticleShapeType::Box;
    // A height of 0 keeps the carpet flat, at the same level as the blade's centre.
    carpet.Shape.Scale = {10.0f, 0.0f, 10.0f};
    carpet.SetMaxParticles(500);
    // The test runs 244 steps, a little over 4 seconds. The system loops, so its default duration
    // has to be longer than that, or this burst would fire again and refill the mown strip.
    carpet.Emission.Bursts = {{0.0f, 500, 1, 0.01f}};
    GameObject& blade = GameObject::Create("blade");
    blade.GetTransform().SetPosition({-6.0f, 0.0f, 0.0f});
    carpet.Collision.Colliders = {ParticleCollider::Sphere({0, 0, 0}, 1.0f, &blade.GetTransform())};
    engine.Tick(1.0 / 60.0);
    ASSERT_EQ(carpet.ParticleCount(), 500);

    const auto sweep = [&] {
        // The centre goes from -6 to 6 in steps of 0.1, so the blade of radius 1 starts and ends
        // clear of the carpet, whose edges are at -5 and 5.
        for (int step = 0; step <= 120; ++step) {
            blade.GetTransform().SetPosition({-6.0f + 0.1f * static_cast<float>(step), 0.0f, 0.0f});
            engine.Tick(1.0 / 60.0);
        }
    };
    sweep(); // no collision yet: the blade passes harmlessly
    EXPECT_EQ(carpet.ParticleCount(), 500);

    carpet.Collision.Enabled = true;
    sweep();
    const int left = carpet.ParticleCount();
    EXPECT_LT(left, 450);
    // The blade's radius of 1 plus the particle's 0.05 reaches 1.05 to each side. A strip of 2.1
    // out of 10 holds about 105 of the 500 particles, leaving some 395.
    EXPECT_GT(left, 300); // a strip about 2.1 wide out of 10
    EXPECT_EQ(carpet.CollisionKills(), static_cast<std::uint64_t>(500 - left));
    for (const Particle& p : carpet.Particles()) {
        // Holds in spite of the separate steps: a particle is at most 0.05 from some blade
        // position along x, where the reach sideways is still about 1.049.
        EXPECT_GT(std::abs(p.Position.z), 1.0f); // nothing survives inside the swept strip
    }

    Object::DestroyImmediate(&blade); // a collider whose transform died touches nothing
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(carpet.ParticleCount(), left);
}

TEST_F(ParticleSystemTest, ColliderShapesKillOnContact) {
    GameObject& turned = GameObject::Create("turned box");
    turned.GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    // The box of size 2 becomes 4 wide, and turned by 45 degrees its corner reaches 2 * 1.414 =
    // 2.83 along x. The point at 2.6 is inside only when both rotation and scale are applied.
    turned.GetTransform().SetLocalScale(glm::vec3(2.0f));
    struct Case {
        const char* name;
        ParticleCollider collider;
        glm::vec3 at;
        float size;
        bool killed;
    };
    // A size of 1 means a radius of 0.5, so the unit sphere reaches 1.5: a particle at 1.4 dies
    // and one at 1.6 lives. Box sizes are full widths, so 2 spans -1 to 1. A plane is a point and
    // a normal, and kills on the side facing away from the normal.
    const std::vector<Case> cases = {
        {"sphere reached by the particle's radius",
         ParticleCollider::Sphere({0, 0, 0}, 1.0f),
         {0, 1.4f, 0},
         1.0f,
         true},
        {"sphere just out of reach", ParticleCollider::Sphere({0, 0, 0}, 1.0f), {0, 1.6f, 0}, 1.0f, false},
        {"box", ParticleCollider::Box({0, 0, 0}, {2, 2, 2}), {0.9f, -0.9f, 0.9f}, 0.0f, true},
        {"beside a box", ParticleCollider::Box({0, 0, 0}, {2, 2, 2}), {2.6f, 0, 0}, 0.0f, false},
        {"turned and scaled box",
         ParticleCollider::Box({0, 0, 0}, {2, 2, 2}, &turned.GetTransform()),
         {2.6f, 0, 0},
         0.0f,
         true},
        {"behind a plane", ParticleCollider::Plane({0, 1, 0}, {0, 1, 0}), {5, 0.9f, -3}, 0.0f, true},
        {"in front of a plane", ParticleCollider::Plane({0, 1, 0}, {0, 1, 0}), {5, 1.1f, -3}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Make(c.name);
        PointEmitter(system);
        system.Main.PlayOnAwake = false;
        // Must come after PointEmitter, which sets the size to 0.
        system.Main.StartSize = ParticleValue::Constant(c.size);
        system.Collision.Enabled = true;
        system.Collision.Colliders = {c.collider};
        // A world-space particle takes its place from the emitter at birth, so the position has to
        // be set before Emit.
        system.GetTransform().SetPosition(c.at);
        system.Emit(1);
        // The system is not playing, yet the emitted particle is still simulated and tested for
        // collision.
        engine.Tick(1.0 / 60.0);
        EXPECT_EQ(system.ParticleCount(), c.killed ? 0 : 1);
    }

    // The seam for an outside collision test (the physics layer's overlap query).
    ParticleSystem& queried = Make("queried");
    PointEmitter(queried);
    // Undoes one part of PointEmitter; world space and size 0 stay in force.
    queried.Shape.Enabled = true;
    queried.Shape.Type = ParticleShapeType::Box;
    queried.Shape.Scale = {4.0f, 0.0f, 4.0f};
    queried.Collision.Enabled = true;
    queried.Collision.Query = [](glm::vec3 p, float) { return p.x > 0.0f; };
    queried.Emit(100);
    engine.Tick(1.0 / 60.0);
    // The box spans x from -2 to 2 and the query kills the positive half, so about 50 of 100
    // should remain. The wide bounds leave room for random placement.
    EXPECT_GT(queried.ParticleCount(), 20);
    EXPECT_LT(queried.ParticleCount(), 80);
    for (const Particle& p : queried.Particles()) {
        EXPECT_LE(p.Position.x, 0.0f);
    }
}

TEST_F(ParticleSystemTest, ForceFieldsAndGravityActInWorldSpaceInEitherSimulationSpace) {
    GameObject& fieldObject = GameObject::Create("field");
    auto& field = fieldObject.AddComponent<ParticleForceField>();
    field.Radius = 10.0f;
    field.Gravity = 0.0f; // the gems first spread freely

    // A local-space system on a turned, scaled object five units along x from the field.
    ParticleSystem& gems = Make("gems");
    gems.Shape.Enabled = false;
    gems.Main.PlayOnAwake = false;
    gems.ExternalForces.Enabled = true;
    gems.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    gems.GetTransform().SetEulerAngles({0.0f, 90.0f, 30.0f});
    gems.GetTransform().SetLocalScale(glm::vec3(2.0f));
    ParticleSystem& far = Make("far");
    PointEmitter(far);
    far.Main.PlayOnAwake = false;
    far.ExternalForces.Enabled = true;
    far.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    ParticleSystem& deaf = Make("deaf"); // its module is off
    PointEmitter(deaf);
    deaf.Main.PlayOnAwake = false;
    deaf.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    gems.Emit(1);
    far.Emit(1);
    deaf.Emit(1);
    Seconds(0.5);
    // Without gravity nothing may move; the small tolerance is for converting from the turned,
    // scaled local space to world space.
    EXPECT_NEAR(glm::distance(gems.WorldPosition(gems.Particles()[0]), glm::vec3(5, 0, 0)), 0.0f, 1e-5f);

    field.Gravity = 4.0f; // then they are drawn in
    Seconds(0.5);
    const glm::vec3 pulled = gems.WorldPosition(gems.Particles()[0]);
    // With 4 units per second squared over 0.5 seconds the particle moves 0.5, to 4.5. The
    // tolerance covers stepwise integration. Forgetting to undo the object's scale of 2 would
    // double the distance.
    EXPECT_NEAR(pulled.x, 5.0f - 0.5f * 4.0f * 0.25f, 0.05f); // x = x0 - a t^2 / 2
    EXPECT_NEAR(pulled.y, 0.0f, 1e-4f);
    EXPECT_NEAR(pulled.z, 0.0f, 1e-4f);
    EXPECT_EQ(far.Particles()[0].Position, glm::vec3(20, 0, 0)); // outside the field's reach
    // Five units from the field and so within its radius of 10: only the switched-off module keeps
    // it still.
    EXPECT_EQ(deaf.Particles()[0].Position, glm::vec3(5, 0, 0));

    // Gravity on a system turned on its side still pulls world-down.
    ParticleSystem& falling = Make("falling");
    falling.Shape.Enabled = false;
    falling.Main.PlayOnAwake = false;
    falling.Main.GravityModifier = 1.0f;
    falling.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    falling.Emit(1);
    Seconds(1.0);
    const glm::vec3 fell = falling.WorldPosition(falling.Particles()[0]);
    // One second of free fall is 4.905 units, and the margin allows for the error of 60 discrete
    // steps. Gravity applied along local axes would show up in x instead.
    EXPECT_NEAR(fell.y, -0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(fell.x, 0.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, LocalParticlesRideWithTheEmitterWorldParticlesStayBehind) {
    ParticleSystem& local = Make("local");
    ParticleSystem& world = Make("world");
    for (ParticleSystem* s : {&local, &world}) {
        s->Shape.Enabled = false;
        s->Emission.Bursts = {{0.0f, 1, 1, 0.01f}};
    }
    world.Main.SimulationSpace = ParticleSimulationSpace::World;
    // Both particles are born at the origin in this step; only afterwards do the emitters move.
    engine.Tick(1.0 / 60.0);
    local.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    world.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(local.WorldPosition(local.Particles()[0]), glm::vec3(10, 0, 0));
    EXPECT_EQ(world.WorldPosition(world.Particles()[0]), glm::vec3(0, 0, 0));
}

TEST_F(ParticleSystemTest, EmitterShapesPlaceAndAimParticlesWithinRadiusAndScale) {
    struct Case {
        ParticleShapeType type;
        glm::vec3 scale;
    };
    for (const Case& c :
         {Case{ParticleShapeType::Sphere, {1.0f, 0.01f, 1.0f}}, Case{ParticleShapeType::Cone, {1, 1, 1}},
          Case{ParticleShapeType::Circle, {1, 1, 1}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ParticleSystem& system = Make();
        system.Main.PlayOnAwake = false;
        system.Main.StartSpeed = ParticleValue::Constant(1.0f);
        system.Shape.Type = c.type;
        system.Shape.Radius = 2.0f;
        system.Shape.Angle = 30.0f;
        system.Shape.Scale = c.scale;
        // No step follows, so positions and velocities are those given at birth.
        system.Emit(200);
        float widest = 0.0f;
        for (const Particle& p : system.Particles()) {
            const float across = glm::length(glm::vec2(p.Position.x, p.Position.y));
            widest = std::max(widest, glm::length(p.Position));
            EXPECT_LE(glm::length(p.Position), 2.0f + 1e-4f);
            // At speed 1 the velocity is also the unit direction, which lets the cone check take
            // the angle straight from its z component.
            EXPECT_NEAR(glm::length(p.Velocity), 1.0f, 1e-4f);
            switch (c.type) {
            case ParticleShapeType::Sphere: // flattened: a thin disc of outward directions
                EXPECT_LE(std::abs(p.Position.y), 0.02f + 1e-5f);
                break;
            case ParticleShapeType::Cone: { // from the base disc, tilted outward up to the angle
                EXPECT_EQ(p.Position.z, 0.0f);
                // Rounding can push the component just past 1, where acos returns NaN.
                const float tilt = glm::degrees(std::acos(std::clamp(p.Velocity.z, -1.0f, 1.0f)));
                // The tilt grows in proportion to the distance from the axis: 15 degrees at radius
                // 1 and the full 30 at the rim.
                EXPECT_NEAR(tilt, 30.0f * across / 2.0f, 0.1f);
                break;
            }
            default: // within the disc's plane, pointing away from its centre
                EXPECT_EQ(p.Velocity.z, 0.0f);
                EXPECT_GT(glm::dot(glm::vec2(p.Velocity), glm::vec2(p.Position)), 0.0f);
                break;
            }
        }
        EXPECT_GT(widest, 1.8f); // the whole radius is used
    }
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameParticles) {
    const auto run = [&](std::uint32_t seed) {
        ParticleSystem& system = Make();
        system.Main.Seed = seed;
        system.Shape.Type = ParticleShapeType::Sphere;
        system.Main.StartSpeed = ParticleValue::Between(1.0f, 3.0f);
        system.Main.StartSize = ParticleValue::Between(0.1f, 0.5f);
        system.Emission.RateOverTime = 120.0f;
        Seconds(0.5);
        // A copy is needed because the system's own particles are replaced by the replay below and
        // keep moving during later runs.
        std::vector<Particle> out(system.Particles().begin(), system.Particles().end());
        // Rewinding replays the same sequence on the same system.
        system.Clear();
        // Clear has to rewind both the clock and the random sequence for the same particles to
        // come back in the same order.
        Seconds(0.5);
        EXPECT_EQ(system.ParticleCount(), static_cast<int>(out.size()));
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(system.Particles()[i].Position, out[i].Position);
        }
        return out;
    };
    const std::vector<Particle> a = run(42);
    const std::vector<Particle> b = run(42);
    const std::vector<Particle> c = run(43);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), c.size());
    // 120 per second for half a second gives about 60 particles, none of which dies in that time,
    // so equal indices mean equal births.
    ASSERT_GT(a.size(), 50u);
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Position, b[i].Position);
        EXPECT_EQ(a[i].Size, b[i].Size);
        differ += a[i].Position != c[i].Position ? 1 : 0;
    }
    EXPECT_EQ(differ, static_cast<int>(a.size()));
}

} // namespace
