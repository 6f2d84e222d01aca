// Tween update cost.
//
//   BM_Update10k_Ours / BM_Update10k_Tweeny   one frame of 10,000 running float tweens (OutQuad,
//                                             1 s, spread over their progress), ours and the
//                                             tweeny library's, each writing its values out
//   BM_Update10k_SideBySide                   both in the same iteration; counters ours_ns,
//                                             tweeny_ns and tweeny_per_ours (the ratio)
//   BM_AllocationsPerUpdate1k                 heap allocations per steady-state Update with
//                                             1,000 tweens of every kind (counter, must be 0)
#include "engine/base/AllocCounter.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <cstdint>
// tweeny needs <cstdint> before it on this compiler
#include <tweeny/tweeny.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int TWEENS = 10000;
constexpr float FRAME_SECONDS = 0.016f;
constexpr int FRAME_MS = 16;
constexpr int SPREAD = 60; // tweens are spread over 60 frames of progress

// 10,000 endless float tweens, so every frame measured does the same work; made in 60 groups
// with an update between groups, so their progress differs.
struct OurTweens {
    engine::TweenManager manager{TWEENS + 256};
    engine::TweenManager* previous = engine::TweenManager::SetCurrent(&manager);
    std::vector<float> values = std::vector<float>(TWEENS, 0.0f);

    OurTweens() {
        for (int i = 0; i < TWEENS; ++i) {
            float* v = &values[static_cast<std::size_t>(i)];
            engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
                .From(0.0f)
                .SetLoops(-1);
            if (i % (TWEENS / SPREAD) == 0) {
                manager.Update(FRAME_SECONDS, FRAME_SECONDS);
            }
        }
    }
    ~OurTweens() {
        manager.KillAll();
        engine::TweenManager::SetCurrent(previous);
    }
    void Frame() { manager.Update(FRAME_SECONDS, FRAME_SECONDS); }
};

using TweenyFloat = tweeny::tween<float>;

struct TweenyTweens {
    std::vector<TweenyFloat> tweens;
    std::vector<float> values = std::vector<float>(TWEENS, 0.0f);

    TweenyTweens() {
        tweens.reserve(TWEENS);
        for (int i = 0; i < TWEENS; ++i) {
            tweens.push_back(tweeny::from(0.f).to(1.f).during(1000).via(tweeny::easing::quadraticOut));
            tweens.back().step(static_cast<int32_t>((i % SPREAD) * FRAME_MS));
        }
    }
    // The same work as ours: step, write the value, start over at the end.
    void Frame() {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            TweenyFloat& t = tweens[i];
            values[i] = t.step(static_cast<int32_t>(FRAME_MS));
            if (t.progress() >= 1.0f) {
                t.seek(0.0f);
            }
        }
    }
};

void BM_Update10k_Ours(benchmark::State& state) {
    OurTweens ours;
    for (auto _ : state) {
        ours.Frame();
        benchmark::DoNotOptimize(ours.values.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = static_cast<double>(ours.manager.ActiveCount());
}
BENCHMARK(BM_Update10k_Ours)->Unit(benchmark::kMicrosecond);

void BM_Update10k_Tweeny(benchmark::State& state) {
    TweenyTweens theirs;
    for (auto _ : state) {
        theirs.Frame();
        benchmark::DoNotOptimize(theirs.values.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Update10k_Tweeny)->Unit(benchmark::kMicrosecond);

void BM_Update10k_SideBySide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    OurTweens ours;
    TweenyTweens theirs;
    double oursNs = 0, tweenyNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Frame();
        benchmark::DoNotOptimize(ours.values.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        theirs.Frame();
        benchmark::DoNotOptimize(theirs.values.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double, std::nano>(t1 - t0).count();
        const double b = std::chrono::duration<double, std::nano>(t2 - t1).count();
        oursNs += a;
        tweenyNs += b;
        state.SetIterationTime((a + b) * 1e-9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ns"] = oursNs / n;
    state.counters["tweeny_ns"] = tweenyNs / n;
    state.counters["tweeny_per_ours"] = oursNs > 0 ? tweenyNs / oursNs : 0.0;
}
BENCHMARK(BM_Update10k_SideBySide)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 1,000 tweens of every kind the game uses, all endless so the set stays the same: floats with
// callbacks, ints, vectors, colours' alpha, quaternions, every loop type, eases and curves,
// unscaled ones, and sequences with nested tweens and callbacks.
void BM_AllocationsPerUpdate1k(benchmark::State& state) {
    namespace Tweens = engine::Tweens;
    engine::TweenManager manager(2048);
    engine::TweenManager* previous = engine::TweenManager::SetCurrent(&manager);
    struct Slots {
        float f = 0;
        int n = 0;
        glm::vec3 v{0.0f};
        glm::vec4 colour{1.0f};
        glm::quat q{1, 0, 0, 0};
        int steps = 0;
    };
    std::vector<Slots> slots(1000);
    const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    const engine::LoopType loopTypes[] = {engine::LoopType::Restart, engine::LoopType::Yoyo,
                                          engine::LoopType::Incremental};
    int made = 0;
    for (std::size_t i = 0; made < 1000; ++i) {
        Slots& s = slots[i];
        const engine::LoopType loop = loopTypes[i % 3];
        const float duration = 0.25f + 0.01f * static_cast<float>(i % 50);
        switch (i % 6) {
        case 0:
            Tweens::To([&s] { return s.f; }, [&s](float x) { s.f = x; }, 5.0f, duration)
                .SetLoops(-1, loop)
                .SetEase(static_cast<engine::Ease>(i % engine::EASE_COUNT))
                .OnUpdate([&s] { ++s.steps; });
            made += 1;
            break;
        case 1:
            Tweens::Value(0, 1000, duration, [&s](int x) { s.n = x; }).SetLoops(-1, loop).SetUpdate(true);
            made += 1;
            break;
        case 2:
            Tweens::To([&s] { return s.v; }, [&s](glm::vec3 x) { s.v = x; }, glm::vec3(1, 2, 3), duration)
                .SetLoops(-1, loop)
                .SetEase(curve);
            made += 1;
            break;
        case 3:
            Tweens::Alpha([&s] { return s.colour; }, [&s](glm::vec4 c) { s.colour = c; }, 0.0f, duration)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetDelay(0.1f);
            made += 1;
            break;
        case 4:
            Tweens::To([&s] { return s.q; }, [&s](glm::quat x) { s.q = x; },
                       glm::angleAxis(1.0f, glm::vec3(0, 1, 0)), duration)
                .SetLoops(-1, loop);
            made += 1;
            break;
        case 5: {
            Tweens::Sequence()
                .AppendInterval(0.1f)
                .Append(Tweens::To([&s] { return s.f; }, [&s](float x) { s.f = x; }, 1.0f, duration))
                .Join(Tweens::Value(0.0f, 1.0f, duration * 0.5f, [&s](float x) { s.colour.r = x; }))
                .AppendCallback([&s] { ++s.steps; })
                .Append(Tweens::To([&s] { return s.f; }, [&s](float x) { s.f = x; }, 0.0f, duration))
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, loop == engine::LoopType::Yoyo ? loop : engine::LoopType::Restart);
            made += 1;
            break;
        }
        }
    }
    for (int i = 0; i < 120; ++i) { // every tween has started and looped at least once
        manager.Update(FRAME_SECONDS, FRAME_SECONDS);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = engine::AllocCounter::Count();
        manager.Update(FRAME_SECONDS, FRAME_SECONDS);
        allocations += engine::AllocCounter::Count() - before;
    }
    state.counters["allocs_per_update"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["counter_enabled"] = engine::AllocCounter::Enabled() ? 1 : 0;
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
    manager.KillAll();
    engine::TweenManager::SetCurrent(previous);
}
BENCHMARK(BM_AllocationsPerUpdate1k)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
