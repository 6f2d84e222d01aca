// One steady-state frame of a scene with 1,000 components that update every frame (each turning
// its object) and 1,000 running tweens (half moving transforms, half writing floats): how long it
// takes and how many heap allocations it makes. The goal for allocations is 0.
#include "engine/Engine.h"
#include "engine/base/AllocCounter.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Spinner : public engine::Component {
public:
    void Update() override {
        _angle += 90.0f * engine::Time::DeltaTime();
        GetTransform().SetLocalEulerAngles({0.0f, _angle, 0.0f});
    }

private:
    float _angle = 0;
};

void BM_SteadyFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.Scenes().Register("bench", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);
    std::vector<float> values(500, 0.0f);
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& object = engine::GameObject::Create("spinner");
        object.AddComponent<Spinner>();
        if (i % 2 == 0) {
            engine::Tweens::LocalMove(object.GetTransform(), {0.0f, 1.0f, 0.0f}, 2.0f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        } else {
            float& v = values[static_cast<std::size_t>(i / 2)];
            engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 3.0f)
                .SetLoops(-1, engine::LoopType::Restart);
        }
    }
    engine.Run(10); // starts, first steps and every list's capacity happen here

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
    state.counters["running_tweens"] = static_cast<double>(engine.Tweens().ActiveCount());
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
