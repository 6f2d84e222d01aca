// The arm's templates from assets/arm/arm.json: the piece's and the tip's looks where the arm
// piece controller switches them, the tool heads on their layers with their parts, the data
// file's faults, and a whole arm built from the templates following a moving target in play.
#include "game/controllers/ArmTemplates.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/ArmPieceController.h"
#include "game/controllers/ChainIK.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/TargetController.h"
#include "game/controllers/VacuumEffectsController.h"
#include "game/controllers/WaterFlowEffectsController.h"
#include "game/controllers/tip/GameLayers.h"
#include "game/controllers/tip/SawBladeController.h"
#include "game/controllers/tip/VacuumController.h"
#include "game/controllers/tip/WaterPipeController.h"
#include "game/core/LevelControllerBase.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace Pelloria::Controllers;
using Pelloria::Constants::GameLayers;
using Json = nlohmann::ordered_json;

// Reads the settings file from the source tree, so the data tests below damage a copy of the real
// file in memory and keep no second version of it to maintain. A file that cannot be opened gives
// an empty text, and Json::parse then throws in the test that asked.
std::string RepoText() {
    std::ifstream in(std::string(HARVEST_SOURCE_DIR) + "/" + ARM_SETTINGS_FILE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine is a member, so it exists before the constructor body registers the templates and
// still exists while the destructor clears them. The registry is static and outlives each test,
// which is why it is emptied on both sides.
class ArmTemplatesTest : public ::testing::Test {
protected:
    ArmTemplatesTest() {
        engine::Templates::Clear();
        std::vector<std::string> errors;
        registered = RegisterArmTemplates(HARVEST_SOURCE_DIR, &errors, &settings);
        // The streamed errors.front() is evaluated only when the expectation fails, that is when
        // the list has an entry, so it never reads from an empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    ~ArmTemplatesTest() override { engine::Templates::Clear(); }

    engine::Engine engine;
    ArmSettings settings;
    // Kept for the tests to assert on, because a gtest ASSERT returns from its function and cannot
    // be used in a constructor. Each test checks it first, before it instantiates anything by a
    // template name from the settings.
    bool registered = false;
};

// The one look shown, or None when none or several are on.
ArmType Shown(const ArmPieceController& piece) {
    const bool saw = piece.m_SawBladeArm->GetGameObject().ActiveSelf();
    const bool water = piece.m_WaterPipe->GetGameObject().ActiveSelf();
    const bool vacuum = piece.m_VacuumPipe->GetGameObject().ActiveSelf();
    // The three bools add up as integers: saw and water both on give 2, all off give 0, and either
    // sum counts as no valid look.
    if (saw + water + vacuum != 1) {
        return ArmType::None;
    }
    // Exactly one flag is true by now, so when it is neither the saw nor the water it must be the
    // vacuum.
    return saw ? ArmType::SawBlade : water ? ArmType::WaterPipe : ArmType::VacuumPipe;
}

// Switches by calling the controller directly, with no arm or level around it. Shown gives None
// when two looks are on, so a switch that turns the new look on but leaves the old one on fails
// here too.
void ShowTool(ArmPieceController& piece, ArmType tool) {
    piece.OnArmStateChanged(tool);
    EXPECT_EQ(Shown(piece), tool);
}

TEST_F(ArmTemplatesTest, PieceHasThreeLooksThatSwitchWithTheToolAndShareTheHoseMaterials) {
    ASSERT_TRUE(registered);
    EXPECT_EQ(settings.pieceTemplate, "ArmPiece");
    EXPECT_FLOAT_EQ(settings.pieceLength, 1.0f);
    engine::GameObject& root = engine::Templates::Instantiate(settings.pieceTemplate);
    auto* piece = root.GetComponent<ArmPieceController>();
    ASSERT_NE(piece, nullptr);
    // Walks over the addresses of the controller's own reference fields, so one loop checks the
    // three looks alike. The null check has to be an ASSERT, as the lines after it dereference the
    // look.
    for (const auto* look : {&piece->m_SawBladeArm, &piece->m_WaterPipe, &piece->m_VacuumPipe}) {
        ASSERT_NE(look->Get(), nullptr);
        EXPECT_EQ((*look)->Parent(), &root.GetTransform());
        EXPECT_NE((*look)->GetGameObject().GetComponent<engine::MeshRenderer>(), nullptr);
        // The segment reaches half a piece ahead: toward the next node, which the solver puts
        // along the piece's forward axis.
        EXPECT_FLOAT_EQ((*look)->LocalPosition().z, settings.pieceLength * 0.5f);
    }
    // Each look is selected once, and from the second step on the look chosen just before has to
    // go off again.
    for (ArmType tool : {ArmType::SawBlade, ArmType::VacuumPipe, ArmType::WaterPipe}) {
        ShowTool(*piece, tool);
    }

    // The whole hose flows at once: the tip's effects drive the materials the pieces show.
    engine::GameObject& tip = engine::Templates::Instantiate(settings.tipTemplate);
    const auto* water = tip.GetComponentsInChildren<WaterFlowEffectsController>(true).front();
    const auto* vacuum = tip.GetComponentsInChildren<VacuumEffectsController>(true).front();
    // The piece must hold the very material that the tip's effects controller holds. An
    // equal-looking copy would stay still while the tip's one is animated.
    EXPECT_EQ(piece->m_WaterPipe->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial(),
              water->m_WaterPipeMaterial);
    // The water look has two renderers: the outer pipe with the pipe material, and a child named
    // Water with the flow material. The vacuum look carries its flow material on its own renderer,
    // so it needs no such child. Renaming the child in the template breaks this lookup.
    const engine::Transform* inner = piece->m_WaterPipe->Find("Water");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial(),
              water->m_WaterFlowMaterial);
    EXPECT_EQ(piece->m_VacuumPipe->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial(),
              vacuum->m_VacuumFlowMaterial);
}

TEST_F(ArmTemplatesTest, TipHeadsCarryTheirToolOnTheirLayerWithTriggerColliders) {
    ASSERT_TRUE(registered);
    engine::GameObject& root = engine::Templates::Instantiate(settings.tipTemplate);
    auto* tip = root.GetComponent<ArmPieceController>();
    ASSERT_NE(tip, nullptr);

    engine::GameObject& sawHead = tip->m_SawBladeArm->GetGameObject();
    engine::GameObject& waterHead = tip->m_WaterPipe->GetGameObject();
    engine::GameObject& vacuumHead = tip->m_VacuumPipe->GetGameObject();
    EXPECT_EQ(sawHead.Layer(), GameLayers::FINS);
    EXPECT_EQ(waterHead.Layer(), GameLayers::HUSH_PIPE);
    EXPECT_EQ(vacuumHead.Layer(), GameLayers::VACUUM);
    // Every collider under the tip sits on its head's own object, so only the active tool's
    // layer ever touches the field.
    for (const engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>(true)) {
        const engine::GameObject& owner = collider->GetGameObject();
        EXPECT_TRUE(&owner == &sawHead || &owner == &waterHead || &owner == &vacuumHead) << owner.Name();
        EXPECT_TRUE(collider->IsTrigger()) << owner.Name();
    }

    auto* saw = sawHead.GetComponent<Tip::SawBladeController>();
    ASSERT_NE(saw, nullptr);
    EXPECT_EQ(saw->m_ArmType, ArmType::SawBlade);
    // The controller's collider reference has to be the component on its own head, since that is
    // the object with the tool's layer.
    EXPECT_EQ(saw->m_SphereCollider.Get(), sawHead.GetComponent<engine::SphereCollider>());
    EXPECT_FLOAT_EQ(saw->GetFinsColliderRadius(), settings.bladeColliderRadius);
    ASSERT_NE(saw->m_Blade.Get(), nullptr);
    EXPECT_EQ(saw->m_Blade->Parent(), &sawHead.GetTransform());
    EXPECT_FLOAT_EQ(saw->m_MaxBladeSize, settings.maxBladeSize);
    EXPECT_FLOAT_EQ(saw->m_RotateSpeed, settings.rotateSpeed);
    EXPECT_EQ(saw->m_LoopSFX, "SawBladeLoop");
    EXPECT_TRUE(saw->m_HasLoopStart);
    EXPECT_TRUE(saw->m_HasLoopStop);

    auto* pipe = waterHead.GetComponent<Tip::WaterPipeController>();
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->m_SphereCollider.Get(), waterHead.GetComponent<engine::SphereCollider>());
    EXPECT_EQ(pipe->m_BoxCollider.Get(), waterHead.GetComponent<engine::BoxCollider>());
    // A fresh water pipe starts at its smallest: the sphere at the controller's minimum radius and
    // the box at the minimum width from the settings.
    EXPECT_FLOAT_EQ(pipe->m_SphereCollider->Radius(), Tip::WaterPipeController::SP_COLLIDER_MIN_RADIUS);
    EXPECT_EQ(pipe->m_BoxCollider->Size(), settings.boxColliderWidthMin);
    // The first number of boxColliderPos ends up in the centre's y, not its x. Keep that in mind
    // when editing the pair in the data file.
    EXPECT_FLOAT_EQ(pipe->m_BoxCollider->Center().y, settings.boxColliderPos.x);
    ASSERT_NE(pipe->m_HushPipe.Get(), nullptr);
    EXPECT_EQ(pipe->m_HushPipe->Parent(), &waterHead.GetTransform());
    // The water pipe has a stop sound but no start sound, unlike the saw, which has both around
    // its loop.
    EXPECT_FALSE(pipe->m_HasLoopStart);
    EXPECT_EQ(pipe->m_StopSFX, "WaterPipeStop");
    auto* waterFx = pipe->m_WaterFlowEffectsController.Get();
    ASSERT_EQ(waterFx, waterHead.GetComponent<WaterFlowEffectsController>());
    ASSERT_NE(waterFx->m_WaterFlowParticle.Get(), nullptr);
    ASSERT_NE(waterFx->m_WaterFlowParticleInner.Get(), nullptr);
    EXPECT_EQ(waterFx->m_DeactivatableParticles.size(), 2u);
    EXPECT_NE(waterFx->m_WaterFlowMaterial, nullptr);
    EXPECT_NE(waterFx->m_WaterPipeMaterial, nullptr);
    EXPECT_EQ(waterFx->m_RateOverTime, settings.jetRateOverTime);

    auto* vacuum = vacuumHead.GetComponent<Tip::VacuumController>();
    ASSERT_NE(vacuum, nullptr);
    EXPECT_EQ(vacuum->m_BoxCollider.Get(), vacuumHead.GetComponent<engine::BoxCollider>());
    ASSERT_NE(vacuum->m_SkinnedMeshRenderer.Get(), nullptr);
    // Index 0 makes Widen the mesh's first blend shape, so access by name and by number 0 reach
    // the same one.
    EXPECT_EQ(vacuum->m_SkinnedMeshRenderer->GetBlendShapeIndex("Widen"), 0);
    ASSERT_NE(vacuum->m_AirParticle.Get(), nullptr);
    auto* vacuumFx = vacuum->m_VacuumEffectsController.Get();
    ASSERT_EQ(vacuumFx, vacuumHead.GetComponent<VacuumEffectsController>());
    EXPECT_NE(vacuumFx->m_VacuumFlowMaterial, nullptr);
    EXPECT_EQ(vacuumFx->m_DeactivatableParticles.front().Get(), vacuum->m_AirParticle.Get());
    // Grown to the largest size, the suction box reaches ahead of the nozzle along the tip's
    // forward axis.
    vacuum->IncreaseSize(200.0f);
    // The point is the box's centre, and its far face lies further ahead still. It goes from the
    // head's space to the world and then into the root's space, so the z checked is the distance
    // along the tip's own forward axis, wherever the tip stands and however the head is turned
    // inside it.
    const glm::vec3 boxFront = vacuumHead.GetTransform().TransformPoint(vacuum->m_BoxCollider->Center());
    EXPECT_GT(root.GetTransform().InverseTransformPoint(boxFront).z, 2.0f);

    for (ArmType tool : {ArmType::SawBlade, ArmType::VacuumPipe, ArmType::WaterPipe}) {
        ShowTool(*tip, tool);
    }
}

TEST(ArmTemplatesData, FaultsGiveFileAndPathAndNothingIsRead) {
    // One fault per case: edit damages a correct document in a single place, and firstError is the
    // whole message expected, with the file name, the path of the value and what was expected
    // there.
    struct Case {
        std::function<void(Json&)> edit;
        std::string firstError;
    };
    // The cases cover an integer out of range, absent keys, a list of the wrong length, a reversed
    // range, a wrong type inside a list and on its own, a name used twice, and an axis without a
    // direction.
    const std::vector<Case> cases = {
        {[](Json& j) { j["chain"]["iteration"] = 0; },
         "arm.json: chain.iteration: expected an integer from 1 to 10, found 0"},
        {[](Json& j) { j["arm"].erase("pieceLength"); },
         "arm.json: arm.pieceLength: missing (expected a number from 0.01 to 100)"},
        {[](Json& j) { j["chain"]["retractAngle"] = Json::parse("[60]"); },
         "arm.json: chain.retractAngle: expected 2 numbers [x, y], found 1 number"},
        {[](Json& j) { j["chain"]["tipAngleLimit"] = Json::parse("[45, -45]"); },
         "arm.json: chain.tipAngleLimit: expected [minimum, maximum] with the minimum first, found [45, "
         "-45]"},
        {[](Json& j) { j["waterPipe"]["boxColliderWidthMin"] = Json::parse("[1, \"2\", 3]"); },
         "arm.json: waterPipe.boxColliderWidthMin: expected 3 numbers [x, y, z]"},
        {[](Json& j) { j["vacuum"]["sounds"].erase("loop"); },
         "arm.json: vacuum.sounds.loop: missing (expected a sound group name)"},
        {[](Json& j) { j["sawBlade"]["sounds"]["start"] = 3; },
         "arm.json: sawBlade.sounds.start: expected a string, found 3"},
        {[](Json& j) { j["templates"]["tip"] = "ArmPiece"; },
         "arm.json: templates.tip: expected a name other than the piece's, found \"ArmPiece\""},
        {[](Json& j) { j["sawBlade"]["rotationAxis"] = Json::parse("[0, 0, 0]"); },
         "arm.json: sawBlade.rotationAxis: expected an axis other than [0, 0, 0]"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case. With a shared document the faults would pile up, and an
        // earlier one could be reported first.
        Json json = Json::parse(RepoText());
        c.edit(json);
        ArmSettings settings;
        // A marker value: if it is still there after the failed parse, the parser has not written
        // this field into the caller's settings.
        settings.pieceTemplate = "untouched";
        std::vector<std::string> errors;
        // The second argument is the name that the messages begin with, so a short one keeps the
        // expected texts free of the machine's paths.
        EXPECT_FALSE(ParseArmSettings(json.dump(), "arm.json", settings, &errors));
        ASSERT_FALSE(errors.empty()) << c.firstError;
        EXPECT_EQ(errors.front(), c.firstError);
        EXPECT_EQ(settings.pieceTemplate, "untouched");
    }
}

TEST(ArmTemplatesData, BrokenFileRegistersNothing) {
    const char* tmp = std::getenv("HARVEST_TEST_TMP");
    // The process id in the path keeps test processes that run at the same time from writing to or
    // deleting each other's files.
    const std::filesystem::path root =
        std::filesystem::path(tmp ? tmp : "/tmp") / "arm_templates_test" / std::to_string(::getpid());
    // An ofstream creates a file but no directories, so the folders must exist before the write
    // below.
    std::filesystem::create_directories(root / "assets" / "arm");
    {
        Json json = Json::parse(RepoText());
        json["tank"]["vacuumRate"] = "fast";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before RegisterArmTemplates reads it.
        std::ofstream(root / ARM_SETTINGS_FILE) << json.dump(2);
    }
    engine::Engine engine;
    engine::Templates::Clear();
    std::vector<std::string> errors;
    EXPECT_FALSE(RegisterArmTemplates(root.string(), &errors));
    // One damaged value must give exactly one message, with no follow-on errors from the sections
    // that are still correct.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), (root / ARM_SETTINGS_FILE).string() +
                                  ": tank.vacuumRate: expected a number from 0 to 1000, found \"fast\"");
    EXPECT_TRUE(engine::Templates::Names().empty());

    // Emptied so that the front entry checked below comes from the second call and not from the
    // first.
    errors.clear();
    EXPECT_FALSE(RegisterArmTemplates((root / "absent").string(), &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("absent/assets/arm/arm.json: cannot read the file"), std::string::npos)
        << errors.front();
    EXPECT_TRUE(engine::Templates::Names().empty());
    std::filesystem::remove_all(root);
}

// Moves the steering target along a slow figure across the field every frame.
class TargetMover : public engine::Component {
public:
    glm::vec3 origin{0.0f};
    void Update() override {
        _t += engine::Time::DeltaTime();
        // A figure of eight around origin: x swings by 1.5 once while z swings by 0.5 twice, and y
        // stays put. At _t = 0 both sines are 0, so the motion begins at origin without a jump. At
        // _t = 2 the offset is about (1.36, 0, -0.38).
        GetTransform().SetPosition(origin + glm::vec3(1.5f * std::sin(_t), 0.0f, 0.5f * std::sin(2.0f * _t)));
    }

private:
    float _t = 0;
};

TEST_F(ArmTemplatesTest, WholeArmFromTheTemplatesFollowsAMovingTargetWithItsToolInUse) {
    ASSERT_TRUE(registered);
    std::vector<std::string> logged;
    auto previousSink = engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        // Info messages are let through unrecorded. Anything else is collected and fails the test
        // at the end, which catches problems that the components report only through the log.
        if (level != engine::LogLevel::Info) {
            logged.emplace_back(text);
        }
    });

    auto* level = &engine::GameObject::Create("Level").AddComponent<Corvane::Core::LevelControllerBase>();
    auto& tank = engine::GameObject::Create("Tank").AddComponent<EnergyController>();
    ApplyTankSettings(settings, tank);
    // The steering target only answers IsMoving here: its controller's object is off.
    engine::GameObject& steering = engine::GameObject::Create("Steering");
    steering.AddComponent<engine::Rigidbody>();
    auto& targetController = steering.AddComponent<TargetController>();
    // Switched off after the components are added, so the controller does not run its own
    // steering. The flag set on the next line is a plain call and works on an inactive object as
    // well.
    steering.SetActive(false);
    targetController.SetIsMoving(true);

    engine::GameObject& armObject = engine::GameObject::Create("Arm");
    armObject.GetTransform().SetPosition({0, 0, -3});
    armObject.GetTransform().SetLocalEulerAngles({90, 0, 0}); // the arm's local y runs along +z
    auto& target = engine::GameObject::Create("Target").AddComponent<TargetMover>();
    // The target stays within 4.3 units of the arm's position: at most 1.5 sideways and 3.5 + 0.5
    // ahead. Six nodes one unit apart have a rest reach of 5 × 1 + 0.25 = 5.25, so the tip can get
    // there without stretching.
    target.origin = {0.0f, 0.0f, 0.5f};
    target.GetTransform().SetPosition(target.origin);
    auto& ik = armObject.AddComponent<ChainIK>();
    ik.m_Target = &target.GetTransform();
    auto& arm = armObject.AddComponent<ArmController>();
    // The settings go to both the arm and its solver before InitialGenerateArm builds the pieces.
    // The check that follows shows that the chain section reached the solver too.
    ApplyArmSettings(settings, arm, ik);
    EXPECT_EQ(ik.m_Iteration, settings.iteration);
    arm.InitialGenerateArm(5);

    // A few frames pass before the level starts, so the components are already running when the
    // state changes. The 120 frames after it are about two seconds of play.
    engine.Run(3);
    level->SetCurrentLevelState(Corvane::Core::LevelStateCollectionBase::Started);
    engine.Run(120);

    ASSERT_EQ(arm.ArmPieces().size(), 6u); // five pieces, then the tip
    // The tip has to be the last child, because the solver treats the last node of its chain as
    // the tip.
    EXPECT_EQ(armObject.GetTransform().Children().back(), arm.Tip());
    for (const auto& piece : arm.ArmPieces()) {
        // This test never selects a tool, so the water pipe is what the arm shows by itself once
        // the level has started, on every piece and on the tip.
        EXPECT_EQ(Shown(*piece), ArmType::WaterPipe);
    }
    // The tip sits on the target (short of it by the solver's 0.05), and the water pipe ran.
    EXPECT_LT(glm::distance(arm.Tip()->Position(), target.GetTransform().Position()), 0.1f);
    auto* pipe = Tip::WaterPipeController::Instance.Get();
    ASSERT_NE(pipe, nullptr);
    EXPECT_TRUE(pipe->IsBeingUsed);
    EXPECT_TRUE(pipe->m_WaterFlowEffectsController->IsRunning());
    // Below the maximum shows that the running water draws on the tank. Above zero shows that two
    // seconds of use do not drain it, so the pipe was not stopped for lack of energy.
    EXPECT_LT(tank.CurrentEnergyAmount(), tank.MaxEnergyAmount());
    EXPECT_GT(tank.CurrentEnergyAmount(), 0.0f);
    EXPECT_TRUE(logged.empty()) << logged.front();
    // Put back after the last read of logged, as the sink writes into this test's local vector.
    engine::Log::SetSink(previousSink);
}

} // namespace
