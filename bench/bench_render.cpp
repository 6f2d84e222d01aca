// One frame drawn by the GLES 3 back end offscreen (Mesa's software rasteriser here), for a
// scene of 300 lit cubes and 300 camera-facing particles (with soft shadows, and without) beside
// an empty scene, at the phone's half and full resolution. Each iteration ticks the engine and waits for the
// GPU to finish, so the wall time is the whole frame; CPU time is the main thread's share (the rasteriser's
// own threads are not in it). Counters: draw calls and heap allocations per frame.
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

#include <benchmark/benchmark.h>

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

} // namespace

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
