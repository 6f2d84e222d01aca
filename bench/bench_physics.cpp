// One fixed step of physics and trigger dispatch in a field-sized scene: a 7 × 10 grid of tree
// trigger volumes (0.8-unit boxes, centres 1 unit apart), 300 small dynamic spheres in flight
// above and through them inside a bouncy box, and 3 kinematic capsule triggers that sweep over
// the grid every step, like the arm's tool tips. Beside it, an empty world's step in the same
// run. Reported: time per step and heap allocations per step (the goal is 0), and the scene's
// trigger traffic.
//
// The spheres are weightless and perfectly bouncy, so that they stay in flight (and awake)
// however many steps the benchmark runs.
#include "engine/Engine.h"
#include "engine/base/AllocCounter.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr float STEP = 0.02f;
constexpr int ROWS = 7;
constexpr int COLUMNS = 10;
constexpr int SPHERES = 300;
constexpr int SWEEPERS = 3;

// What a tree does with its volume's reports: counts them.
class ContactCounter : public engine::Component {
public:
    static inline std::uint64_t calls = 0;
    void OnTriggerEnter(engine::Collider&) override { ++calls; }
    void OnTriggerStay(engine::Collider&) override { ++calls; }
    void OnTriggerExit(engine::Collider&) override { ++calls; }
};

struct FieldScene {
    std::vector<engine::Transform*> sweepers;
    int steps = 0;

    FieldScene() {
        for (int i = 0; i < ROWS; ++i) {
            for (int j = 0; j < COLUMNS; ++j) {
                engine::GameObject& tree = engine::GameObject::Create("tree");
                tree.GetTransform().SetPosition({float(i), 0.5f, float(j)});
                auto& box = tree.AddComponent<engine::BoxCollider>();
                box.SetSize({0.8f, 1.0f, 0.8f});
                box.SetIsTrigger(true);
                tree.AddComponent<ContactCounter>();
            }
        }
        // The bouncy box the spheres fly in: x -1..7, y 0..3, z -1..10, its floor just below the
        // volumes (a solid collider touching a trigger counts as inside it).
        const glm::vec3 lo{-1.0f, -0.05f, -1.0f}, hi{float(ROWS), 3.0f, float(COLUMNS)};
        const glm::vec3 mid = (lo + hi) * 0.5f, size = hi - lo;
        const float t = 0.5f;
        const glm::vec3 walls[6][2] = {
            {{mid.x, lo.y - t / 2, mid.z}, {size.x + 2 * t, t, size.z + 2 * t}},
            {{mid.x, hi.y + t / 2, mid.z}, {size.x + 2 * t, t, size.z + 2 * t}},
            {{lo.x - t / 2, mid.y, mid.z}, {t, size.y, size.z}},
            {{hi.x + t / 2, mid.y, mid.z}, {t, size.y, size.z}},
            {{mid.x, mid.y, lo.z - t / 2}, {size.x, size.y, t}},
            {{mid.x, mid.y, hi.z + t / 2}, {size.x, size.y, t}},
        };
        for (const auto& w : walls) {
            engine::GameObject& wall = engine::GameObject::Create("wall");
            wall.GetTransform().SetPosition(w[0]);
            auto& box = wall.AddComponent<engine::BoxCollider>();
            box.SetSize(w[1]);
            box.SetBounciness(1.0f);
            box.SetFriction(0.0f);
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int k = 0; k < SPHERES; ++k) {
            engine::GameObject& money = engine::GameObject::Create("money");
            money.GetTransform().SetPosition(lo + glm::vec3(0.2f) +
                                             (size - glm::vec3(0.4f)) *
                                                 glm::vec3(unit(random), unit(random), unit(random)));
            auto& sphere = money.AddComponent<engine::SphereCollider>();
            sphere.SetRadius(0.1f);
            sphere.SetBounciness(1.0f);
            sphere.SetFriction(0.0f);
            auto& body = money.AddComponent<engine::Rigidbody>();
            body.SetMass(0.1f);
            body.SetUseGravity(false);
            body.SetDrag(0.0f);
            body.SetAngularDrag(0.0f);
            const glm::vec3 v(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f);
            body.SetVelocity(glm::normalize(v) * (2.0f + 2.0f * unit(random)));
        }
        for (int k = 0; k < SWEEPERS; ++k) {
            engine::GameObject& tip = engine::GameObject::Create("tip");
            auto& body = tip.AddComponent<engine::Rigidbody>();
            body.SetIsKinematic(true);
            auto& capsule = tip.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.0f);
            capsule.SetIsTrigger(true);
            sweepers.push_back(&tip.GetTransform());
        }
        MoveSweepers();
    }

    // Game code moves the tool tips every frame: circles of different radii over the grid.
    void MoveSweepers() {
        const float time = float(steps) * STEP;
        for (int k = 0; k < SWEEPERS; ++k) {
            const float radius = 1.5f + 1.2f * float(k);
            const float angle = time * (1.0f + 0.3f * float(k));
            sweepers[std::size_t(k)]->SetPosition(
                {3.0f + radius * std::cos(angle), 0.5f, 4.5f + radius * std::sin(angle)});
        }
        ++steps;
    }
};

void Measure(benchmark::State& state, engine::PhysicsWorld& physics, FieldScene* scene) {
    std::uint64_t allocations = 0;
    std::uint64_t steps = 0;
    std::uint64_t contacts = 0;
    const std::uint64_t callsBefore = ContactCounter::calls;
    for (auto _ : state) {
        const std::uint64_t before = engine::AllocCounter::Count();
        if (scene) {
            scene->MoveSweepers();
        }
        physics.FixedStep(STEP);
        allocations += engine::AllocCounter::Count() - before;
        contacts += physics.TriggerContactCount();
        ++steps;
    }
    const double n = double(steps);
    state.counters["allocs_per_step"] = benchmark::Counter(double(allocations) / n);
    state.counters["trigger_pairs"] = benchmark::Counter(double(contacts) / n);
    state.counters["callbacks_per_step"] =
        benchmark::Counter(double(ContactCounter::calls - callsBefore) / n);
    state.counters["counting"] = engine::AllocCounter::Enabled() ? 1 : 0;
}

void BM_FieldStep(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld physics;
    FieldScene scene;
    for (int i = 0; i < 500; ++i) { // joins, first contacts and every list's capacity happen here
        scene.MoveSweepers();
        physics.FixedStep(STEP);
    }
    Measure(state, physics, &scene);
}
BENCHMARK(BM_FieldStep)->Unit(benchmark::kMicrosecond);

void BM_EmptyStep(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld physics;
    for (int i = 0; i < 10; ++i) {
        physics.FixedStep(STEP);
    }
    Measure(state, physics, nullptr);
}
BENCHMARK(BM_EmptyStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
