// One steady-state frame of the render-side simulation: a 5,000-particle grass carpet mown by a
// moving blade (kill-on-collision) and refilled by its emitter, an air jet of 200 particles per
// second under gravity and a force field, a money trail following a moving object, and a camera
// brain blending between two virtual cameras. How long a frame takes and how many heap
// allocations it makes; the goal for allocations is 0.
#include "engine/Engine.h"
#include "engine/base/AllocCounter.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleForceField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Swings its object along x and flips two virtual cameras' priorities now and then, so the
// blade keeps mowing, the trail keeps growing and the brain keeps blending.
class Driver : public engine::Component {
public:
    engine::VirtualCamera* a = nullptr;
    engine::VirtualCamera* b = nullptr;

    void Update() override {
        _t += engine::Time::DeltaTime();
        GetTransform().SetPosition({5.0f * std::sin(_t), 0.0f, 3.0f * std::cos(0.7f * _t)});
        if (++_frames % 90 == 0) {
            std::swap(a->Priority, b->Priority);
        }
    }

private:
    float _t = 0.0f;
    int _frames = 0;
};

void BM_ParticleFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.Scenes().Register("bench", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);

    engine::GameObject& blade = engine::GameObject::Create("blade");
    auto& driver = blade.AddComponent<Driver>();
    auto& trail = blade.AddComponent<engine::TrailRenderer>();
    trail.PointLifetime = 1.0f;
    trail.MinVertexDistance = 0.05f;

    auto& carpet = engine::GameObject::Create("carpet").AddComponent<engine::ParticleSystem>();
    carpet.SetMaxParticles(5000);
    carpet.Main.SimulationSpace = engine::ParticleSimulationSpace::World;
    carpet.Main.StartSpeed = engine::ParticleValue::Constant(0.0f);
    carpet.Main.StartLifetime = engine::ParticleValue::Constant(1000.0f);
    carpet.Main.StartSize = engine::ParticleValue::Between(0.1f, 0.2f);
    carpet.Shape.Type = engine::ParticleShapeType::Box;
    carpet.Shape.Scale = {12.0f, 0.0f, 8.0f};
    carpet.Emission.RateOverTime = 3000.0f;
    carpet.Emission.Bursts = {{0.0f, 5000, 1, 0.01f}};
    carpet.Collision.Enabled = true;
    carpet.Collision.Colliders = {engine::ParticleCollider::Sphere({0, 0, 0}, 0.8f, &blade.GetTransform())};

    engine::GameObject& fieldObject = engine::GameObject::Create("field");
    fieldObject.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& field = fieldObject.AddComponent<engine::ParticleForceField>();
    field.Radius = 6.0f;
    field.Gravity = 8.0f;
    auto& air = engine::GameObject::Create("air").AddComponent<engine::ParticleSystem>();
    air.Main.StartLifetime = engine::ParticleValue::Between(1.0f, 2.0f);
    air.Main.StartSpeed = engine::ParticleValue::Between(2.0f, 4.0f);
    air.Main.GravityModifier = 0.2f;
    air.Shape.Type = engine::ParticleShapeType::Sphere;
    air.Shape.Radius = 3.92f;
    air.Shape.Scale = {1.0f, 0.105f, 1.0f};
    air.Emission.RateOverTime = 200.0f;
    air.ExternalForces.Enabled = true;

    engine::GameObject& main = engine::GameObject::Create("main camera");
    main.SetTag("MainCamera");
    main.AddComponent<engine::Camera>();
    main.AddComponent<engine::CameraBrain>().DefaultBlendTime = 1.0f;
    auto& start = engine::GameObject::Create("start view").AddComponent<engine::VirtualCamera>();
    start.GetTransform().SetPosition({0.0f, 12.0f, -12.0f});
    auto& play = engine::GameObject::Create("play view").AddComponent<engine::VirtualCamera>();
    play.Follow = &blade.GetTransform();
    play.FollowOffset = {0.0f, 6.0f, -6.0f};
    play.LookAt = &blade.GetTransform();
    play.Priority = 5;
    driver.a = &start;
    driver.b = &play;

    engine.Run(300); // starts, the carpet's burst, the trail's full length

    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = engine::AllocCounter::Count();
        engine.Tick(1.0 / 60.0);
        allocations += engine::AllocCounter::Count() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / double(frames));
    state.counters["counting"] = engine::AllocCounter::Enabled() ? 1 : 0;
    state.counters["carpet"] = carpet.ParticleCount();
    state.counters["mown"] = static_cast<double>(carpet.CollisionKills());
    state.counters["air"] = air.ParticleCount();
    state.counters["trail_points"] = trail.PositionCount();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
