// The arm controller and its pieces in a level scene: the rebuild from the length value, the
// length upgrade, the first-play entrance, the tool switch by retraction, the Idle reset and the
// authoring generator.
#include "game/controllers/ArmController.h"

#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "game/controllers/ArmPieceController.h"
#include "game/controllers/ChainIK.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmPieceController;
using Pelloria::Controllers::ArmType;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A unit apart, as long as the fold's steps, so that a folded arm stays put once it follows.
constexpr float PIECE_LENGTH = 1.0f;

// A piece (or tip) whose three looks are children named after their tool.
void BuildLooks(engine::GameObject& root) {
    // Registered for both the piece and the tip template, so the tip carries the same component
    // and counts as an arm piece in the tests below.
    auto& piece = root.AddComponent<ArmPieceController>();
    piece.m_SawBladeArm = &engine::GameObject::Create("SawBladeArm", &root.GetTransform()).GetTransform();
    piece.m_WaterPipe = &engine::GameObject::Create("WaterPipe", &root.GetTransform()).GetTransform();
    piece.m_VacuumPipe = &engine::GameObject::Create("VacuumPipe", &root.GetTransform()).GetTransform();
}

// The one look a piece shows, or None when it shows none or several.
ArmType LookOf(const ArmPieceController& piece) {
    const bool saw = piece.m_SawBladeArm->GetGameObject().ActiveSelf();
    const bool water = piece.m_WaterPipe->GetGameObject().ActiveSelf();
    const bool vacuum = piece.m_VacuumPipe->GetGameObject().ActiveSelf();
    // The three flags add up as 0 or 1. A half-finished switch with two looks on gives None, which
    // equals no tool and so fails the comparison.
    if (saw + water + vacuum != 1) {
        return ArmType::None;
    }
    return saw ? ArmType::SawBlade : water ? ArmType::WaterPipe : ArmType::VacuumPipe;
}

// Builds one tier per value, in order, so the tier number picks the length: with {3, 5} tier 0 is
// 3 and tier 1 is 5.
std::shared_ptr<const TierData> Lengths(std::vector<float> values) {
    auto data = std::make_shared<TierData>();
    for (float value : values) {
        data->TierDataList.push_back({100, value});
    }
    return data;
}

// Filled by position, as in {3, {3, 5}, true}, so the order of the fields matters to the callers.
struct Scene {
    int authoredPieces = 3;
    std::vector<float> lengths{3, 5};
    bool forceSawBlade = false;
};

class ArmControllerTest : public ::testing::Test {
protected:
    ArmControllerTest() {
        engine::Templates::Register("ArmPiece", BuildLooks);
        engine::Templates::Register("ArmTip", BuildLooks);
    }
    ~ArmControllerTest() override {
        // The engine goes first, while the templates its scene was built from are still
        // registered.
        engine.reset();
        engine::Templates::Clear();
    }

    // The level scene with an authored arm, run through its first frames. A later play unless
    // firstPlay: "FIRSTPLAY" is stored as 1.
    void Launch(Scene scene = {}, bool firstPlay = false) {
        if (!firstPlay) {
            save.Store().SetInt("FIRSTPLAY", 1);
        }
        // Launching again destroys the previous engine and its scene before making the new one.
        // The save is a separate member and survives, which is why looping tests empty the store
        // themselves.
        engine.emplace();
        // The settings are captured by copy, as the builder is handed to the engine and does not
        // depend on the caller's object.
        engine->Scenes().Register("level", [scene](engine::Scene&) {
            engine::GameObject& root = engine::GameObject::Create("Level");
            root.AddComponent<LevelController>();
            auto& data = root.AddComponent<Pelloria::Controllers::LevelDataManager>();
            data.m_ForceSawBladeMoodOnEachCycle = scene.forceSawBlade;
            root.AddComponent<UpgradeManager>().m_LengthData = Lengths(scene.lengths);
            engine::GameObject::Create("LengthButton").AddComponent<UpgradeButton>().m_UpgradeType =
                UpgradeType::Length;

            engine::Transform& target = engine::GameObject::Create("Target").GetTransform();
            engine::GameObject& armObject = engine::GameObject::Create("Arm");
            armObject.GetTransform().SetPosition({0, 0, -3});
            armObject.GetTransform().SetLocalEulerAngles({90, 0, 0}); // the arm's local y runs along +z
            auto& ik = armObject.AddComponent<ChainIK>();
            ik.m_Target = &target;
            // A short way in and a longer way out, in seconds: about 3 and 18 frames at 60 a
            // second. The frame limits in the tests leave ample room for both.
            ik.m_MoveInsideDuration = 0.05f;
            ik.m_MoveOutsideDuration = 0.3f;
            auto& arm = armObject.AddComponent<ArmController>();
            arm.m_ArmPieceTemplate = "ArmPiece";
            arm.m_ArmTipBlade = "ArmTip";
            arm.m_ArmPieceLength = PIECE_LENGTH;
            // Comes after the templates and the piece length are set, since the generator builds
            // from them.
            arm.InitialGenerateArm(scene.authoredPieces);
        });
        engine->Scenes().LoadScene("level");
        engine->Run(2);
        // Subscribed only after the first two frames, so `heard` starts without anything announced
        // during start-up.
        _heard = Arm().OnArmStateChanged.Subscribe([this](ArmType type) { heard.push_back(type); });
    }

    // This and the accessors below dereference what the running scene provides, so they are valid
    // only once an arm, level or button exists.
    ArmController& Arm() { return *ArmController::Instance; }
    ChainIK& IK() { return *Arm().IK(); }
    LevelController& Level() { return *LevelController::Current(); }
    UpgradeButton& LengthButton() {
        // The scene makes a single upgrade button, so the first one found is the length button.
        return *engine::World::Current()->FindObjectsOfType<UpgradeButton>(true).front();
    }
    std::vector<std::string> ChildNames() {
        std::vector<std::string> names;
        for (const engine::Transform* child : Arm().GetTransform().Children()) {
            names.push_back(child->GetGameObject().Name());
        }
        return names;
    }
    static std::vector<std::string> Expected(int pieces) {
        std::vector<std::string> names;
        for (int k = 0; k < pieces; ++k) {
            names.push_back("ArmPiece (" + std::to_string(k) + ")");
        }
        names.push_back("ArmTip");
        return names;
    }
    // Every piece's look, pieces then tip.
    std::vector<ArmType> Looks() {
        std::vector<ArmType> looks;
        for (const auto& piece : Arm().ArmPieces()) {
            looks.push_back(LookOf(*piece));
        }
        return looks;
    }
    bool AllLooks(ArmType type) {
        const std::vector<ArmType> looks = Looks();
        // The empty check is needed because all_of is true for an empty list, and an arm without
        // pieces would pass.
        return !looks.empty() &&
               std::all_of(looks.begin(), looks.end(), [type](ArmType t) { return t == type; });
    }
    // The chain lies in its resting zig-zag: steps of one unit from the root.
    void ExpectFolded() {
        const auto& chains = IK().Chains();
        // Stops this helper before it indexes an empty chain; as an assertion in a helper, it does
        // not end the calling test.
        ASSERT_GE(chains.size(), 3u);
        EXPECT_LT(glm::length(chains[0].node->Position() - IK().InitialRootPos()), 1e-4f);
        for (std::size_t i = 1; i < chains.size(); ++i) {
            // Each link is measured from the one before, so the check holds whichever way the
            // zig-zag turns.
            EXPECT_NEAR(glm::length(chains[i].node->Position() - chains[i - 1].node->Position()), 1.0f, 1e-4f)
                << i;
            EXPECT_TRUE(chains[i].isVisible);
        }
    }

    game_test::SavedGame save;
    std::optional<engine::Engine> engine;
    std::vector<ArmType> heard;

private:
    engine::ScopedConnection _heard;
};

TEST_F(ArmControllerTest, TheLengthValueRoundedHalfToEvenSetsThePieceCount) {
    struct Case {
        int authored;
        float value;
        int count;
        int pieces; // pieces in the chain: never fewer than the scene held
    };
    // The halves tell the rounding modes apart: 7.5 goes up to 8 and 6.5 down to 6, where rounding
    // halves up would give 7. In the last case five authored pieces stay although the value counts
    // 3.
    const Case cases[] = {
        {3, 7.5f, 8, 8}, {3, 6.5f, 6, 6}, {3, 7.4f, 7, 7}, {3, 3.0f, 3, 3}, {5, 3.0f, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.authored << " authored, value " << c.value);
        // The save outlives each launch, so it is emptied to keep one case's stored values out of
        // the next.
        save.Store().DeleteAll();
        Launch({c.authored, {c.value}});
        EXPECT_EQ(Arm().CurrentNoOfArmPiece(), c.count);
        // The length follows the count from the value, not the chain: five authored pieces at
        // value 3 still reach only 3 units.
        EXPECT_FLOAT_EQ(Arm().GetArmLength(), PIECE_LENGTH * static_cast<float>(c.count));
        EXPECT_EQ(ChildNames(), Expected(c.pieces)) << "consecutive pieces, the tip last";
        // The tip is a link of its own, so there is one more than the pieces.
        EXPECT_EQ(IK().Chains().size(), static_cast<std::size_t>(c.pieces + 1));
        ASSERT_EQ(Arm().ArmPieces().size(), static_cast<std::size_t>(c.pieces + 1));
        EXPECT_EQ(&Arm().ArmPieces().back()->GetTransform(), Arm().Tip());
        EXPECT_TRUE(AllLooks(ArmType::WaterPipe));
        ExpectFolded();
    }
}

TEST_F(ArmControllerTest, BuyingLengthInIdleAddsNumberedPiecesAndFoldsTheLongerArm) {
    Launch({3, {3, 5}});
    ASSERT_EQ(Arm().CurrentNoOfArmPiece(), 3);
    // Changes the tool without an event or a change of looks, so the pieces added next can differ
    // from the old ones.
    Arm().SetActiveArm(ArmType::VacuumPipe); // as the start-up mode does, without announcing it

    // Tier 1 holds the value 5. No frame runs before the checks below, so the rebuild must finish
    // within this call.
    LengthButton().SetCurrentTierNumber(1);

    EXPECT_EQ(Arm().CurrentNoOfArmPiece(), 5);
    EXPECT_FLOAT_EQ(Arm().GetArmLength(), 5 * PIECE_LENGTH);
    EXPECT_EQ(ChildNames(), Expected(5));
    EXPECT_EQ(Arm().ArmPieces().size(), 6u);
    EXPECT_FALSE(IK().m_Update) << "folded, not yet following";
    ExpectFolded();
    engine->Tick(1.0 / 60);
    // A single frame is enough to go from folded to following.
    EXPECT_TRUE(IK().m_Update);
    // With target and tip at the same point, following starts without a jerk.
    EXPECT_LT(glm::length(IK().m_Target->Position() - Arm().Tip()->Position()), 1e-4f)
        << "the target waits on the tip";
    // The new pieces take the active tool at their own start; the others keep their look.
    EXPECT_THAT(Looks(), ElementsAre(ArmType::WaterPipe, ArmType::WaterPipe, ArmType::WaterPipe,
                                     ArmType::VacuumPipe, ArmType::VacuumPipe, ArmType::WaterPipe));
    EXPECT_THAT(heard, IsEmpty());

    // The event is raised for a different upgrade type; a rebuild would have folded the arm and
    // cleared m_Update.
    UpgradeManager::Instance->InvokeOnUpgradeEvent(UpgradeType::Size);
    EXPECT_EQ(Arm().CurrentNoOfArmPiece(), 5);
    EXPECT_TRUE(IK().m_Update) << "another upgrade leaves the arm alone";
}

TEST_F(ArmControllerTest, OnAFirstPlayTheArmComesOutOfItsBaseAfterOneSecond) {
    Launch({}, /*firstPlay=*/true);
    // Before the entrance the whole chain, tip included, is gathered at the inside position and
    // hidden.
    for (const auto& chain : IK().Chains()) {
        EXPECT_FALSE(chain.isVisible);
        EXPECT_LT(glm::length(chain.node->Position() - IK().GetInsidePosition()), 1e-4f);
    }
    engine->Run(54); // 56 frames of game time: 0.93 s
    EXPECT_FALSE(IK().IsGettingOutside());
    // This makes 62 frames with the two from the launch, about 1.03 s, just past the one-second
    // wait.
    engine->Run(6);
    EXPECT_TRUE(IK().IsGettingOutside());
    EXPECT_TRUE(IK().Chains().back().isVisible);
    // Coming out takes 0.3 s, some 18 frames, so 60 is a generous limit. The arm follows its
    // target only once it is fully out.
    EXPECT_TRUE(engine->RunUntil([&] { return IK().m_Update; }, 60));
    EXPECT_FALSE(IK().IsGettingOutside());
}

TEST_F(ArmControllerTest, TakingAToolDuringPlaySwapsTheHeadWhileTheArmIsInItsBase) {
    Launch();
    Level().SetCurrentLevelState(LevelStateCollectionBase::Started);

    // The tool and the looks part ways here: the active tool changes in this call, while looks and
    // event wait for the arm to be inside.
    Arm().OnArmButtonClick(ArmType::VacuumPipe);
    EXPECT_EQ(Arm().ActiveArm(), ArmType::VacuumPipe) << "the new tool acts at once";
    EXPECT_TRUE(IK().IsGettingInside());
    EXPECT_THAT(heard, IsEmpty());

    bool lookedOldWhileVisible = true;
    // The frame limit lets a retraction that never ends fail the test instead of hanging it. Looks
    // are sampled before each tick, so the tick that completes the way in and swaps them is not
    // sampled.
    for (int frame = 0; frame < 120 && IK().IsGettingInside(); ++frame) {
        lookedOldWhileVisible = lookedOldWhileVisible && AllLooks(ArmType::WaterPipe);
        engine->Tick(1.0 / 60);
    }
    EXPECT_TRUE(lookedOldWhileVisible) << "the looks switch only once the arm is in";
    EXPECT_THAT(heard, ElementsAre(ArmType::VacuumPipe));
    EXPECT_TRUE(AllLooks(ArmType::VacuumPipe));
    EXPECT_TRUE(IK().IsGettingOutside()) << "and out it comes again";
    EXPECT_TRUE(engine->RunUntil([&] { return IK().m_Update; }, 60));
    // Checked again after the way out: the whole exchange announces the tool once, not once per
    // direction.
    EXPECT_THAT(heard, ElementsAre(ArmType::VacuumPipe));
}

TEST_F(ArmControllerTest, TakingAToolInIdleOnlyChangesTheActiveTool) {
    Launch();
    Arm().OnArmButtonClick(ArmType::SawBlade);
    EXPECT_EQ(Arm().ActiveArm(), ArmType::SawBlade);
    EXPECT_FALSE(IK().IsGettingInside());
    // Half a second is far longer than the 0.05 s way in, so a delayed retraction would have shown
    // by now.
    engine->Run(30);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_TRUE(AllLooks(ArmType::WaterPipe));
    ExpectFolded();
}

TEST_F(ArmControllerTest, EveryIdleTakesTheCyclesFirstToolAndFoldsTheArm) {
    for (bool forceSawBlade : {false, true}) {
        SCOPED_TRACE(forceSawBlade ? "saw blade forced" : "default");
        save.Store().DeleteAll();
        heard.clear();
        Launch({3, {3, 5}, forceSawBlade});
        const ArmType first = forceSawBlade ? ArmType::SawBlade : ArmType::WaterPipe;
        Level().SetCurrentLevelState(LevelStateCollectionBase::Started);
        // The vacuum is neither of the two possible first tools, so the reset must really change
        // something in both rounds.
        Arm().OnArmButtonClick(ArmType::VacuumPipe);
        // The way in and out takes about 0.35 s, or 21 frames, well within the limit.
        ASSERT_TRUE(engine->RunUntil([&] { return IK().m_Update; }, 120));
        engine->Run(10);
        // Drops the event of the swap above, leaving only what the state changes announce.
        heard.clear();

        Level().SetCurrentLevelState(LevelStateCollection::CycleEnd);
        EXPECT_THAT(heard, IsEmpty());
        Level().SetCurrentLevelState(LevelStateCollectionBase::Idle);

        EXPECT_EQ(Arm().ActiveArm(), first);
        // One event, raised within the state change itself: no frame has run since CycleEnd.
        EXPECT_THAT(heard, ElementsAre(first));
        EXPECT_TRUE(AllLooks(first));
        EXPECT_FALSE(IK().m_Update);
        ExpectFolded();
    }
}

TEST_F(ArmControllerTest, TheGeneratorBuildsBetweenThreeAndTwentyPiecesAndATip) {
    // Made directly, not through Launch: the generator is used here without a level, a save or a
    // running frame.
    engine.emplace();
    engine::GameObject& armObject = engine::GameObject::Create("Arm");
    // Children from before must go. The exact list of names checked below would show any that
    // stayed.
    for (const char* stale : {"Old piece", "Old tip"}) {
        engine::GameObject::Create(stale, &armObject.GetTransform());
    }
    auto& arm = armObject.AddComponent<ArmController>();
    arm.m_ArmPieceTemplate = "ArmPiece";
    arm.m_ArmTipBlade = "ArmTip";
    arm.m_ArmPieceLength = 0.75f;
    // The request is held between 3 and 20, so 1 builds 3 and 25 builds 20. The same arm is
    // reused, so each round must also clear the previous one's pieces.
    for (const auto& [asked, built] : {std::pair{1, 3}, {25, 20}, {7, 7}}) {
        arm.InitialGenerateArm(asked);
        EXPECT_EQ(arm.CurrentNoOfArmPiece(), built) << asked;
        EXPECT_EQ(ChildNames(), Expected(built)) << asked;
        ASSERT_NE(arm.Tip(), nullptr);
        EXPECT_EQ(arm.Tip(), arm.GetTransform().Children().back());
        const glm::vec3 tipAt = arm.Tip()->LocalPosition();
        // Pieces start at 0 and are one length apart, so the tip follows the last one: seven
        // pieces put it at 7 x 0.75 = 5.25.
        EXPECT_NEAR(tipAt.y, 0.75f * static_cast<float>(built), 1e-5f);
        const engine::Transform& piece = *arm.GetTransform().GetChild(2);
        // The third piece is at 2 x 0.75 = 1.5, and with at least three pieces it exists in every
        // round.
        EXPECT_NEAR(piece.LocalPosition().y, 1.5f, 1e-5f);
        EXPECT_LT(glm::length(piece.Forward() - glm::vec3(0, 1, 0)), 1e-5f)
            << "pieces face along the arm's y";
    }
}

} // namespace
