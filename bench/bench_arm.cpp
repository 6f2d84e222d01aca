// The arm's cost per frame, with heap allocations per frame (the goal is 0):
//   BM_ChainIKStep   the chain solver's per-frame step alone (follow passes and rotations) for
//                    the longest arm, 21 nodes, at 10 passes, toward a moving target;
//   BM_EmptyFrame    a headless frame of an empty scene, the baseline of this run;
//   BM_ArmFrame      a headless frame of the whole arm built from its templates (20 pieces and
//                    the tip with its three tools), the tank and a moving steering target, in
//                    play with the tool given as the argument (1 saw, 2 water, 3 vacuum) in use.
// The arm's values come from assets/arm/arm.json of this source tree (the built-in values when
// it cannot be read), with the solver at 10 passes.
#include "engine/Engine.h"
#include "engine/base/AllocCounter.h"
#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/ArmTemplates.h"
#include "game/controllers/ChainIK.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/TargetController.h"
#include "game/controllers/tip/TipControllerBase.h"
#include "game/core/LevelControllerBase.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Pelloria::Controllers;

constexpr double FRAME = 1.0 / 60.0;
constexpr int PIECES = ArmController::MAX_ARM_PIECE; // 20 pieces and the tip: 21 nodes
constexpr int ITERATIONS = 10;

// A slow figure across the field in front of the base.
glm::vec3 Figure(float t) {
    return {2.5f * std::sin(t), 0.0f, 6.0f + 3.0f * std::sin(2.0f * t)};
}

class TargetMover : public engine::Component {
public:
    EnergyController* tank = nullptr;
    void Update() override {
        _t += engine::Time::DeltaTime() * 0.7f;
        GetTransform().SetPosition(Figure(_t));
        // Keep the tool in use: top the tank up well above the level that offers the next tool.
        if (tank && tank->CurrentEnergyPercentage() < 0.6f) {
            tank->SetCurrentEnergyAmount(tank->MaxEnergyAmount());
        }
    }

private:
    float _t = 0;
};

ArmSettings LoadSettings(bool& fromFile) {
    ArmSettings settings;
    const std::string root = std::filesystem::path(__FILE__).parent_path().parent_path().string();
    fromFile = LoadArmSettings(root, settings);
    settings.iteration = ITERATIONS;
    return settings;
}

template <class Step> void CountFrames(benchmark::State& state, Step step) {
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = engine::AllocCounter::Count();
        step();
        allocations += engine::AllocCounter::Count() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / double(frames));
    state.counters["counting"] = engine::AllocCounter::Enabled() ? 1 : 0;
}

void BM_ChainIKStep(benchmark::State& state) {
    engine::Engine engine;
    engine::GameObject& armObject = engine::GameObject::Create("Arm");
    armObject.GetTransform().SetLocalEulerAngles({90, 0, 0});
    for (int k = 0; k <= PIECES; ++k) {
        engine::GameObject::Create("Node", &armObject.GetTransform());
    }
    engine::Transform& target = engine::GameObject::Create("Target").GetTransform();
    auto& ik = armObject.AddComponent<ChainIK>();
    ik.m_Target = &target;
    ik.m_Iteration = ITERATIONS;
    ik.UpdateChain(1.0f);
    ik.GetInZigZagShape(false);
    engine.Run(2); // the fold's delayed call turns following on
    ik.m_Update = true;

    float t = 0;
    CountFrames(state, [&] {
        t += static_cast<float>(FRAME) * 0.7f;
        target.SetPosition(Figure(t));
        ik.FollowTarget();
        ik.MaintainRotation(false);
    });
    state.counters["nodes"] = static_cast<double>(ik.Chains().size());
    benchmark::DoNotOptimize(ik.Chains().back().node->Position());
}
BENCHMARK(BM_ChainIKStep)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.Scenes().Register("bench", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);
    engine.Run(10);
    CountFrames(state, [&] { engine.Tick(FRAME); });
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_ArmFrame(benchmark::State& state) {
    const auto tool = static_cast<ArmType>(state.range(0));
    auto previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    bool fromFile = false;
    const ArmSettings settings = LoadSettings(fromFile);
    engine::Templates::Clear();
    RegisterArmTemplates(settings);

    engine::Engine engine;
    engine.Scenes().Register("arm", [&settings](engine::Scene&) {
        engine::GameObject::Create("Level").AddComponent<Corvane::Core::LevelControllerBase>();
        auto& tank = engine::GameObject::Create("Tank").AddComponent<EnergyController>();
        ApplyTankSettings(settings, tank);
        auto& mover = engine::GameObject::Create("Target").AddComponent<TargetMover>();
        mover.tank = &tank;
        engine::GameObject& armObject = engine::GameObject::Create("Arm");
        armObject.GetTransform().SetLocalEulerAngles({90, 0, 0}); // the arm's local y runs along +z
        auto& ik = armObject.AddComponent<ChainIK>();
        ik.m_Target = &mover.GetTransform();
        auto& arm = armObject.AddComponent<ArmController>();
        ApplyArmSettings(settings, arm, ik);
        arm.InitialGenerateArm(PIECES);
    });
    engine.Scenes().LoadScene(0);
    // The steering target only answers IsMoving: its controller wakes, then its object goes off.
    engine::GameObject& steering = engine::GameObject::Create("Steering");
    steering.AddComponent<engine::Rigidbody>();
    steering.AddComponent<TargetController>();
    steering.SetActive(false);
    TargetController::Instance->SetIsMoving(true);
    engine.Run(3);
    ArmController& arm = *ArmController::Instance;
    arm.SetActiveArm(tool);
    arm.OnArmStateChanged.Raise(tool);
    Corvane::Core::LevelControllerBase::Instance->SetCurrentLevelState(
        Corvane::Core::LevelStateCollectionBase::Started);
    engine.Run(300, FRAME); // starts, first steps, particle buffers and every list's capacity

    CountFrames(state, [&] { engine.Tick(FRAME); });

    int inUse = 0;
    for (auto* tip : engine::World::Current()->FindObjectsOfType<Tip::TipControllerBase>(true)) {
        inUse += tip->IsBeingUsed;
    }
    state.counters["tools_in_use"] = inUse;
    state.counters["nodes"] = static_cast<double>(arm.IK()->Chains().size());
    state.counters["from_file"] = fromFile ? 1 : 0;
    engine::Log::SetSink(previousSink);
}
BENCHMARK(BM_ArmFrame)
    ->ArgName("tool")
    ->Arg(static_cast<int>(ArmType::SawBlade))
    ->Arg(static_cast<int>(ArmType::WaterPipe))
    ->Arg(static_cast<int>(ArmType::VacuumPipe))
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
