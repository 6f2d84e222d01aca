#pragma once
// What the tree and collectable tests share: a small level with real physics, the field's real
// templates (assets/field, assets/soil), a real field manager, collectables manager, account and
// arm, and the scene's other parts that the trees and collectables read (steering target, tank,
// tool tips, tool-swap button, grass field), each answering what the test sets.
//
// Tools are colliders on their layers (7 saw, 9 vacuum, 10 spray) that a test puts where a tree
// or collectable is; every physics step then reports the contact as the game would.
#include "game/controllers/ArmController.h"
#include "game/controllers/ArmPieceController.h"
#include "game/core/LevelControllerBase.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/FieldTemplates.h"
#include "game/farm_land/Trees.h"
#include "game/utilities/RandomNumber.h"
#include "game/utilities/SceneObjectUtility.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/ScenePartsSupport.h"

#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "engine/haptics/recording/RecordingHaptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "game/core/VibrationController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace trees_test {

using Corvane::Core::LevelControllerBase;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmPieceController;
using Pelloria::Controllers::ArmType;
using Pelloria::FarmLand::FarmLandManager;
using Pelloria::FarmLand::FieldTemplateData;
using Pelloria::FarmLand::TreeCollectablesType;
using Pelloria::FarmLand::Trees;
using Pelloria::FarmLand::TreeState;
using Pelloria::FarmLand::TreeType;

constexpr int FINS_LAYER = 7;
constexpr int VACUUM_LAYER = 9;
constexpr int HUSH_PIPE_LAYER = 10;

// The repository root: this file is tests/game/farm_land/...
inline std::string RepositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path().string();
}

class FieldRig {
public:
    FieldRig() {
        engine::Physics::ResetLayerCollisionMatrix();
        engine.AddSystem(physics);
        Corvane::Utilities::VibrationController::ResetStaticState();
        engine::Haptics::SetCurrent(&haptics);
        Corvane::Utilities::RandomNumber::SeedGlobalGenerator(7);

        std::vector<std::string> errors;
        const bool registered = Pelloria::FarmLand::RegisterFieldTemplates(RepositoryRoot(), &errors, &data);
        EXPECT_TRUE(registered) << (errors.empty() ? std::string() : errors.front());

        target = &scene_parts::AddTarget();
        tank = &scene_parts::AddTank();
        saw = &scene_parts::AddSaw(0.5f);
        pipe = &scene_parts::AddWaterPipe(1.0f);
        swap = &scene_parts::AddSwapButton();
        grass = &scene_parts::AddGrassField();

        // A floor under the whole test field, so thrown collectables come to rest.
        engine::GameObject& floor = engine::GameObject::Create("Floor");
        auto& slab = floor.AddComponent<engine::BoxCollider>();
        slab.SetCenter({0.0f, -0.15f, 0.0f});
        slab.SetSize({40.0f, 0.2f, 40.0f});

        engine::GameObject& level = engine::GameObject::Create("Level");
        level.AddComponent<LevelControllerBase>();
        level.AddComponent<CurrencyManager>();
        field = &engine::GameObject::Create("Field").AddComponent<FarmLandManager>();
        collectables = &engine::GameObject::Create("Collectables").AddComponent<CollectablesManager>();
        collectables->m_Money = data.Collectable(TreeCollectablesType::Regular).templateName;
        collectables->m_Gold = data.Collectable(TreeCollectablesType::Fruits).templateName;
        collectables->m_DiamondRing = data.Collectable(TreeCollectablesType::Diamond).templateName;
        collectables->m_Force = data.force;
    }
    FieldRig(const FieldRig&) = delete;
    FieldRig& operator=(const FieldRig&) = delete;
    ~FieldRig() {
        engine.RemoveSystem(physics);
        engine::Haptics::SetCurrent(nullptr);
        Corvane::Utilities::VibrationController::ResetStaticState();
        engine::Time::SetTimeScale(1.0f);
    }

    // A tree block of `templateName` at world (x, 0, z), built like BuildFarmLand builds one. Make
    // every tree before the first Tick, so the field manager subscribes to it at its start.
    Trees& AddTree(const std::string& templateName = "Tree/Money", float x = 0.0f, float z = 0.0f) {
        auto* tree = Corvane::Utilities::SceneObjectUtility::InstantiateTemplate<Trees>(
            templateName, &field->GetTransform());
        EXPECT_NE(tree, nullptr) << templateName;
        tree->GetTransform().SetLocalPosition({x, 0.0f, z});
        tree->Init();
        field->m_FarmLandBlocks.push_back(tree);
        return *tree;
    }

    // The arm: `pieces` piece controllers (the last one standing for the tip) under an arm
    // whose base is at `base`, the pieces one piece length apart along +z.
    ArmController& AddArm(int pieces, float pieceLength = 1.0f, glm::vec3 base = {0.0f, 0.0f, -2.0f}) {
        engine::GameObject& go = engine::GameObject::Create("Arm");
        go.GetTransform().SetPosition(base);
        auto& controller = go.AddComponent<ArmController>();
        controller.m_ArmPieceLength = pieceLength;
        controller.m_CurrentNoOfArmPiece = pieces;
        for (int k = 0; k < pieces; ++k) {
            engine::GameObject& piece =
                engine::GameObject::Create("ArmPiece (" + std::to_string(k) + ")", &go.GetTransform());
            piece.GetTransform().SetLocalPosition({0.0f, 0.0f, pieceLength * static_cast<float>(k)});
            piece.AddComponent<ArmPieceController>();
        }
        return controller;
    }

    // A tool's collider: a trigger ball on `layer` at `position`.
    engine::GameObject& AddTool(int layer, glm::vec3 position, float radius = 0.3f) {
        engine::GameObject& go = engine::GameObject::Create("Tool");
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        auto& ball = go.AddComponent<engine::SphereCollider>();
        ball.SetIsTrigger(true);
        ball.SetRadius(radius);
        return go;
    }

    void SetLevelState(const Corvane::Core::LevelState* state) {
        LevelControllerBase::Instance->SetCurrentLevelState(state);
    }
    void Start() {
        engine.Tick(1.0 / 60);
        SetLevelState(LevelStateCollectionBase::Started);
    }
    // Runs frames of 1/50 s (one physics step each, on average) for `seconds`.
    void Run(double seconds) { engine.Run(static_cast<int>(seconds * 50.0 + 0.5), 0.02); }

    int Balance() const { return CurrencyManager::Instance->TotalCurrencyInAccount(); }
    int LightPulses() const { return haptics.Count(engine::HapticPreset::LightImpact); }

    game_test::SavedGame save;
    engine::Engine engine;
    engine::PhysicsWorld physics;
    engine::RecordingHaptics haptics;
    FieldTemplateData data;
    FarmLandManager* field = nullptr;
    CollectablesManager* collectables = nullptr;

    // The parts around the field: steering, a full tank, a saw reaching 0.5, a pipe reaching 1.
    Pelloria::Controllers::TargetController* target = nullptr;
    Pelloria::Controllers::EnergyController* tank = nullptr;
    Pelloria::Controllers::Tip::SawBladeController* saw = nullptr;
    Pelloria::Controllers::Tip::WaterPipeController* pipe = nullptr;
    SwappingButtonsUIManager* swap = nullptr;
    Pelloria::Controllers::GrassFieldController* grass = nullptr;
};

} // namespace trees_test
