#pragma once
// What the tool-tip tests share: a level, the arm (only its active tool), the steering target
// (only its moving flag), a real tank, a recorded sound system and recorded haptics.
#include "game/controllers/ArmController.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/TargetController.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/VibrationController.h"

#include "engine/Engine.h"
#include "engine/audio/SoundManager.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/haptics/recording/RecordingHaptics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>

namespace tip_test {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::Controllers::EnergyController;
using Pelloria::Controllers::TargetController;

class TipRig {
public:
    TipRig() {
        Corvane::Core::CVMasterAudio::SetAsEnabled(true);
        previousSound = engine::SoundManager::SetCurrent(&audio);
        engine.AddSystem(audio);
        for (const char* group : {"start", "loop", "stop"}) {
            audio.RegisterGroup({group, 1.0f, std::string(group) == "loop", {{group, 4410, 44100, {}}}});
        }
        Corvane::Utilities::VibrationController::ResetStaticState();
        engine::Haptics::SetCurrent(&haptics);

        level = &engine::GameObject::Create("Level").AddComponent<Corvane::Core::LevelControllerBase>();
        // The arm and the target only answer questions here: their objects are switched off
        // once created, so they keep their Instance but never step.
        engine::GameObject& armObject = engine::GameObject::Create("Arm");
        arm = &armObject.AddComponent<ArmController>();
        armObject.SetActive(false);
        engine::GameObject& targetObject = engine::GameObject::Create("Target");
        targetObject.AddComponent<engine::Rigidbody>();
        target = &targetObject.AddComponent<TargetController>();
        targetObject.SetActive(false);
        tank = &engine::GameObject::Create("Tank").AddComponent<EnergyController>();
    }
    TipRig(const TipRig&) = delete;
    TipRig& operator=(const TipRig&) = delete;
    ~TipRig() {
        engine.RemoveSystem(audio);
        engine::SoundManager::SetCurrent(previousSound);
        engine::Haptics::SetCurrent(nullptr);
        Corvane::Utilities::VibrationController::ResetStaticState();
    }

    // Play with `tool` active and the player steering.
    void Play(ArmType tool) {
        arm->SetActiveArm(tool);
        target->SetIsMoving(true);
        engine.Tick(FRAME);
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    }
    void Frames(int count) { engine.Run(count, FRAME); }

    int Starts(const std::string& group) const {
        int n = 0;
        for (const auto& call : backend.Calls()) {
            n += call.kind == engine::NullAudioBackend::Call::Kind::Start && call.group == group;
        }
        return n;
    }

    static constexpr double FRAME = 0.02; // one unit of a rate-1 tank per frame

    engine::Engine engine;
    engine::NullAudioBackend backend;
    engine::SoundManager audio{backend};
    engine::SoundManager* previousSound = nullptr;
    engine::RecordingHaptics haptics;
    Corvane::Core::LevelControllerBase* level = nullptr;
    ArmController* arm = nullptr;
    TargetController* target = nullptr;
    EnergyController* tank = nullptr;
};

} // namespace tip_test
