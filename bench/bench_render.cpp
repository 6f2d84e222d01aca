// One frame drawn by the GLES 3 back end offscreen (Mesa's software rasteriser here), for a
// scene of 300 lit cubes and 300 camera-facing particles (with soft shadows, and without) beside
// an empty scene, at the phone's half and full resolution. Each iteration ticks the engine and waits for the
// GPU to finish, so the wall time is the whole frame; CPU time is the main thread's share (the rasteriser's
// own threads are not in it). Counters: draw calls and heap allocations per frame.
//
// BM_RenderGame:
// the whole game with its look on the 64-tree field the goals are set for (bench/GoalField.h),
// 300 money bundles thrown over the field and thrown again every second so they stay in the air,
// beside an empty scene drawn by the
// same kind of renderer in the same run. A frame is the engine's tick and the wait for the
// rasteriser to finish it. Counters per frame: frame_ms_mean and frame_ms_p99 (wall time),
// cpu_ms_per_frame (the main thread's CPU time), all_cpu_ms (every thread's, the rasteriser's
// included: the work, whatever else the machine runs), draw_calls, instances drawn, culled
// (outside the view) and the collectables.
#include "engine/Engine.h"
#include "engine/base/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles3/EglOffscreenContext.h"
#include "engine/render/gles3/GlApi.h"
#include "engine/render/gles3/Gles3Renderer.h"

#include "bench/GoalField.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/Game.h"
#include "app/content/Look.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/Trees.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// scene 0: camera and light only; 1: the field with soft shadows; 2: the field without shadows.
void BuildScene(int scene) {
    using namespace engine;
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0.0f, 12.0f, -14.0f});
    eye.GetTransform().SetForward(glm::vec3(0.0f, -12.0f, 14.0f));
    eye.AddComponent<Camera>();
    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetForward({0.3f, -1.0f, 0.5f});
    sun.AddComponent<Light>().Shadows = scene == 2 ? LightShadows::None : LightShadows::Soft;
    if (scene == 0) {
        return;
    }
    // A 20 x 15 field of blocks, the way a farm field fills the view.
    for (int i = 0; i < 300; ++i) {
        GameObject& block = CreatePrimitive(PrimitiveType::Cube);
        block.GetTransform().SetPosition(
            {static_cast<float>(i % 20) - 9.5f, 0.0f, static_cast<float>(i / 20) - 7.0f});
        block.GetTransform().SetLocalScale(glm::vec3(0.9f));
        block.GetComponent<MeshRenderer>()->SharedMaterial()->SetColor(
            {0.35f + 0.02f * static_cast<float>(i % 7), 0.6f, 0.25f, 1.0f});
    }
    GameObject& spray = GameObject::Create("Spray");
    spray.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& particles = spray.AddComponent<ParticleSystem>();
    particles.Main.PlayOnAwake = false;
    particles.Main.StartLifetime = ParticleValue::Constant(1.0e6f);
    particles.Main.StartSpeed = ParticleValue::Constant(0.0f);
    particles.Main.StartSize = ParticleValue::Constant(0.3f);
    particles.Main.StartColor = ParticleColor::Constant({0.6f, 0.85f, 1.0f, 0.8f});
    particles.Emission.RateOverTime = 0.0f;
    particles.Shape.Type = ParticleShapeType::Box;
    particles.Shape.Scale = {16.0f, 2.0f, 12.0f};
    particles.Emit(300);
}

void BM_RenderFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    auto context = engine::gles3::EglOffscreenContext::Create(width, height);
    if (!context) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    engine::gles3::Gles3Renderer renderer(*context);
    {
        engine::Engine engine;
        engine.AddSystem(renderer);
        BuildScene(static_cast<int>(state.range(2)));
        engine.Run(3); // builds the atlas, the buffers and the shader variants
        glFinish();
        std::uint64_t allocations = 0;
        for (auto _ : state) {
            const std::uint64_t before = engine::AllocCounter::Count();
            engine.Tick(1.0 / 60.0);
            allocations += engine::AllocCounter::Count() - before;
            glFinish();
        }
        const auto& stats = renderer.LastFrame();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["instances"] = stats.meshInstances;
        state.counters["particles"] = stats.particles;
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) /
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        engine.RemoveSystem(renderer);
    }
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// scene 0: an engine with an empty scene (camera and light); 1: the game on the 64-tree goal field
// (bench/GoalField.h), with 300 collectables in flight; 2: the same game with the renderer
// detached, so the difference to 1 is what drawing costs the main thread.
void BM_RenderGame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool game = state.range(2) != 0;
    const bool drawn = state.range(2) != 2;
    auto context = engine::gles3::EglOffscreenContext::Create(width, height);
    if (!context) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    engine::gles3::Gles3Renderer renderer(*context);
    harvest::content::RegisterMeshes(renderer.Meshes());
    harvest::content::ConfigureRenderer(renderer);
    engine::MemoryStore store;
    store.SetInt("FIRSTPLAY", 1);
    store.SetInt("cli_", 0); // the goal field is the only level of its catalogue
    store.SetInt("cln_", 1);
    engine::Store::SetCurrent(&store);
    std::unique_ptr<harvest::Game> play;
    std::unique_ptr<engine::Engine> bare;
    engine::Engine* engine = nullptr;
    if (game) {
        std::vector<std::string> errors;
        harvest::GameOptions options;
        options.root = bench::GoalField::Path();
        play = harvest::Game::Create(options, &errors);
        if (!play) {
            engine::Store::SetCurrent(nullptr);
            state.SkipWithError(("the game could not be created: " + errors.front()).c_str());
            return;
        }
        harvest::content::InstallLook(*play);
        engine = &play->GetEngine();
    } else {
        bare = std::make_unique<engine::Engine>();
        engine = bare.get();
        BuildScene(0);
    }
    if (drawn) {
        engine->AddSystem(renderer);
    }
    engine->Run(3);

    // Throws 300 money bundles from the trees, spread evenly over them.
    std::vector<std::pair<engine::ObjectRef<Collectable>, glm::vec3>> thrown;
    if (game) {
        auto trees = engine::World::Current()->FindObjectsOfType<Pelloria::FarmLand::Trees>();
        auto* manager = CollectablesManager::Instance.Get();
        if (trees.empty() || !manager) {
            if (drawn) {
                engine->RemoveSystem(renderer);
            }
            play.reset();
            engine::Store::SetCurrent(nullptr);
            state.SkipWithError("no trees or no collectables manager on the level");
            return;
        }
        for (std::size_t i = 0; i < 300; ++i) {
            auto* tree = trees[i % trees.size()];
            const glm::vec3 at = tree->GetTransform().Position();
            for (Collectable* collectable : manager->SpawnCollectibles(
                     1, at, Pelloria::FarmLand::TreeCollectablesType::Regular, nullptr)) {
                thrown.emplace_back(collectable, at);
            }
        }
        if (thrown.size() != 300) {
            if (drawn) {
                engine->RemoveSystem(renderer);
            }
            play.reset();
            engine::Store::SetCurrent(nullptr);
            state.SkipWithError("the collectables manager did not make 300 collectables");
            return;
        }
    }
    engine->Run(3);
    glFinish();

    double cpu = 0, allCpu = 0;
    long long frames = 0;
    std::vector<double> frameMs;
    frameMs.reserve(4096);
    double drawCalls = 0, instances = 0, culled = 0;
    for (auto _ : state) {
        if (game && frames % 60 == 59) {
            for (auto& [collectable, at] : thrown) {
                if (auto* alive = collectable.Get(); alive && CollectablesManager::Instance) {
                    CollectablesManager::Instance->AddForceToCollectable(*alive, at);
                }
            }
        }
        const double t0 = ThreadCpuSeconds();
        const double p0 = ProcessCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        engine->Tick(1.0 / 60.0);
        cpu += ThreadCpuSeconds() - t0;
        glFinish();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
        allCpu += ProcessCpuSeconds() - p0;
        ++frames;
        if (drawn) {
            drawCalls += renderer.LastFrame().drawCalls;
            instances += renderer.LastFrame().meshInstances;
            culled += renderer.LastFrame().culledInstances;
        }
    }
    const double n = static_cast<double>(std::max<long long>(frames, 1));
    if (!frameMs.empty()) {
        double sum = 0;
        for (double ms : frameMs) {
            sum += ms;
        }
        std::sort(frameMs.begin(), frameMs.end());
        state.counters["frame_ms_mean"] = sum / static_cast<double>(frameMs.size());
        state.counters["frame_ms_p99"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    }
    state.counters["cpu_ms_per_frame"] = cpu / n * 1e3;
    state.counters["all_cpu_ms"] = allCpu / n * 1e3;
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["instances"] = instances / n;
    state.counters["culled"] = culled / n;
    state.counters["collectables"] = static_cast<double>(thrown.size());
    if (drawn) {
        engine->RemoveSystem(renderer);
    }
    play.reset();
    bare.reset();
    engine::Store::SetCurrent(nullptr);
}

} // namespace

BENCHMARK(BM_RenderGame)
    ->ArgNames({"w", "h", "game"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 2})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"w", "h", "scene"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 2})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
