// Upgrade buttons and the upgrade manager: labels and affordability, the purchase and its
// order of effects, stored tiers across restarts and level completion, and the wiggle.
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/ui/UI.h"
#include "game/analytics/AnalyticsController.h"
#include "game/controllers/ArmController.h"
#include "game/core/DevelopmentSwitch.h"
#include "game/core/LevelController.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelController;
using ::testing::ElementsAre;

// Drives three upgrade buttons in a level scene built in code and checks what clicks, stored
// tiers, level states and development keys do to labels, account, store and recorded events.
// Launch loads the scene, ticks one frame and then subscribes to OnUpgrade, so stored values have
// to be written before it. Quit destroys the engine but keeps the save, which makes Quit, Reopen
// and Launch a restart. The tables come from this helper, which fills them before sharing them as
// const.
std::shared_ptr<const TierData> Table(std::vector<Tier> tiers) {
    auto data = std::make_shared<TierData>();
    data->TierDataList = std::move(tiers);
    return data;
}

// What a button shows.
struct Look {
    std::string tier, price;
    bool interactable;
    bool operator==(const Look&) const = default;
};
// Lets a failed comparison print as, for example, [1 | $100 | off] instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << "[" << l.tier << " | " << l.price << (l.interactable ? " | on]" : " | off]");
}

class UpgradeTest : public ::testing::Test {
protected:
    // The level scene with the HUD's three upgrade buttons, run to its first Idle.
    void Launch(int balance = -1) {
        // The default of -1 leaves the store alone, so a relaunch finds the balance the previous
        // run saved.
        if (balance >= 0) {
            save.Store().SetInt("CURRENCY_IN_ACCOUNT", balance);
        }
        engine.emplace();
        engine->Scenes().Register("level", [](engine::Scene&) {
            engine::GameObject& root = engine::GameObject::Create("Level");
            root.AddComponent<LevelController>();
            root.AddComponent<Pelloria::Controllers::ArmController>();
            root.AddComponent<Pelloria::FarmLand::FarmLandManager>();
            root.AddComponent<CurrencyManager>();
            root.AddComponent<Pelloria::Controllers::AnalyticsController>();
            auto& manager = root.AddComponent<UpgradeManager>();
            // Each row is {price, value}, and the price is what it costs to reach that row. Row 0
            // is the free starting tier; at tier 0 the length is 4 and the button asks for the 100
            // of row 1.
            manager.m_LengthData = Table({{0, 4}, {100, 5}, {250, 6}, {400, 7}});
            manager.m_SizeData = Table({{0, 1}, {250, 1.5f}, {600, 2}});
            manager.m_EnergyData = Table({{0, 50}, {200, 75}, {300, 100}, {500, 150}});
            engine::GameObject& panel = engine::CreateUIObject("UpgradeUI");
            for (UpgradeType type : {UpgradeType::Length, UpgradeType::Size, UpgradeType::Energy}) {
                engine::GameObject& object = engine::CreateUIObject("Upgrade", &panel.GetTransform());
                auto& button = object.AddComponent<UpgradeButton>();
                button.m_UpgradeType = type;
                button.m_UpgradeSFX = "Upgrade";
                button.m_Button = &object.AddComponent<engine::Button>();
                button.m_TierText =
                    &engine::CreateUIObject("Tier", &object.GetTransform()).AddComponent<engine::Label>();
                button.m_PriceText =
                    &engine::CreateUIObject("Price", &object.GetTransform()).AddComponent<engine::Label>();
            }
        });
        engine->Scenes().LoadScene("level");
        engine->Tick(1.0 / 60);
        // The balance is read inside the event, so the record shows whether the price had been
        // taken by then.
        _upgrades = UpgradeManager::Instance->OnUpgrade.Subscribe([this](UpgradeType type) {
            upgraded.push_back({type, CurrencyManager::Instance->TotalCurrencyInAccount()});
        });
    }
    void Quit() { engine.reset(); }

    // The reference belongs to the running engine, so it has to be looked up again after a Quit
    // and Launch. A missing type throws, which fails the test without dereferencing anything.
    UpgradeButton& Button(UpgradeType type) {
        for (UpgradeButton* button : engine::World::Current()->FindObjectsOfType<UpgradeButton>(true)) {
            if (button->m_UpgradeType == type) {
                return *button;
            }
        }
        throw std::logic_error("no such button");
    }
    Look LookOf(UpgradeType type) {
        UpgradeButton& b = Button(type);
        return {b.m_TierText->Text(), b.m_PriceText->Text(), b.m_Button->Interactable()};
    }
    int Balance() { return CurrencyManager::Instance->TotalCurrencyInAccount(); }

    struct Upgraded {
        UpgradeType type;
        int balanceAtEvent;
        bool operator==(const Upgraded&) const = default;
    };

    // The save and both recorders are declared before the engine and so outlive its components,
    // while the subscription, declared last, is destroyed first.
    game_test::SavedGame save;
    game_test::RecordedSound sound{"Upgrade"};
    game_test::CapturedAnalytics analytics;
    std::optional<engine::Engine> engine;
    std::vector<Upgraded> upgraded;

private:
    engine::ScopedConnection _upgrades;
};

TEST_F(UpgradeTest, WithAnEmptyStoreEveryUpgradeSitsAtItsFirstTier) {
    Launch(0);
    EXPECT_EQ(LookOf(UpgradeType::Length), (Look{"1", "$100", false}));
    EXPECT_EQ(LookOf(UpgradeType::Size), (Look{"1", "$250", false}));
    EXPECT_EQ(LookOf(UpgradeType::Energy), (Look{"1", "$200", false}));
    EXPECT_EQ(UpgradeManager::Instance->CurrentLengthValue(), 4);
    EXPECT_EQ(UpgradeManager::Instance->CurrentSizeValue(), 1);
    EXPECT_EQ(UpgradeManager::Instance->CurrentEnergyValue(), 50);
    EXPECT_TRUE(upgraded.empty()) << "loading raises no upgrade";
}

TEST_F(UpgradeTest, APurchaseAnnouncesTheUpgradeBeforeTheExactPriceIsTaken) {
    Launch(100);
    EXPECT_EQ(LookOf(UpgradeType::Length), (Look{"1", "$100", true})) << "exactly affordable";
    Button(UpgradeType::Length).m_Button->Click();

    // The event still sees 100 and the balance checked next is 0, which fixes the order: announce
    // first, pay afterwards.
    EXPECT_THAT(upgraded, ElementsAre(Upgraded{UpgradeType::Length, 100}));
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(CurrencyManager::Instance->TotalCurrencyGainFromCurrentCycle(), 0) << "spending is not income";
    EXPECT_EQ(UpgradeManager::Instance->CurrentLengthValue(), 5);
    EXPECT_EQ(save.Store().GetInt("CT_LENGTH", -1), 1);
    // Labels count from one while tiers count from zero: tier 1 reads "2" and shows the 250 of row
    // 2.
    EXPECT_EQ(LookOf(UpgradeType::Length), (Look{"2", "$250", false}));
    EXPECT_THAT(analytics.Events(), ElementsAre(engine::AnalyticsEvent(engine::ResourceEvent{
                                        engine::ResourceFlow::Sink, "Money", 100, "Upgrade", "LENGTH"})));
    EXPECT_THAT(sound.Played("Upgrade"), ElementsAre(1.0f));

    // Not affordable any more: a click changes nothing.
    Button(UpgradeType::Length).OnButtonClick();
    // The direct call to OnButtonClick goes past the disabled button, so the handler itself has to
    // compare price and balance.
    EXPECT_EQ(Button(UpgradeType::Length).CurrentTier(), 1);
    EXPECT_EQ(upgraded.size(), 1u);
}

TEST_F(UpgradeTest, BuyingOneUpgradeCanLeaveTheOthersUnaffordableAtOnce) {
    Launch(300);
    EXPECT_TRUE(LookOf(UpgradeType::Length).interactable);
    EXPECT_TRUE(LookOf(UpgradeType::Size).interactable);
    EXPECT_TRUE(LookOf(UpgradeType::Energy).interactable);
    // The 300 covers each of 100, 250 and 200 alone. Paying 250 leaves 50, below every next price,
    // and the labels are read without another tick, so the purchase itself has to refresh all
    // three buttons.
    Button(UpgradeType::Size).m_Button->Click();
    EXPECT_EQ(Balance(), 50);
    EXPECT_EQ(LookOf(UpgradeType::Length), (Look{"1", "$100", false}));
    EXPECT_EQ(LookOf(UpgradeType::Size), (Look{"2", "$600", false}));
    EXPECT_EQ(LookOf(UpgradeType::Energy), (Look{"1", "$200", false}));
}

TEST_F(UpgradeTest, TheLastTierReadsMaxAndTiersNeverLeaveTheTable) {
    // Index 2 is the third of four rows, hence the label "3" and the 500 of row 3 as the next
    // price.
    save.Store().SetInt("CT_ENERGY", 2);
    Launch(100000);
    UpgradeButton& energy = Button(UpgradeType::Energy);
    EXPECT_EQ(LookOf(UpgradeType::Energy), (Look{"3", "$500", true}));
    // 2 + 5 is held at 3, the last index. Tiers added this way cost nothing, so the balance stays
    // at 100000.
    energy.IncreaseTier(5); // from the second-to-last tier
    EXPECT_EQ(energy.CurrentTier(), 3);
    EXPECT_EQ(save.Store().GetInt("CT_ENERGY", -1), 3);
    EXPECT_EQ(UpgradeManager::Instance->CurrentEnergyValue(), 150);
    energy.UpdateUI();
    EXPECT_EQ(LookOf(UpgradeType::Energy), (Look{"M", "MAX", false}));
    energy.OnButtonClick();
    EXPECT_EQ(Balance(), 100000) << "nothing to buy past the last tier";
    energy.SetCurrentTierNumber(-3);
    EXPECT_EQ(energy.CurrentTier(), 0);
    // Both records carry the full balance, as neither the jump nor the setter takes money; the
    // click on the last tier adds no record.
    EXPECT_THAT(upgraded,
                ElementsAre(Upgraded{UpgradeType::Energy, 100000}, Upgraded{UpgradeType::Energy, 100000}));
}

TEST_F(UpgradeTest, StoredTiersOutsideTheTableOrOfTheWrongTypeAreHeldInside) {
    // With four rows, 99 is held at index 3, whose value is 7. The string "2" is not read as a
    // number and gives 0, and -4 is raised to 0.
    save.Store().SetInt("CT_LENGTH", 99);
    save.Store().SetString("CT_SIZE", "2");
    save.Store().SetInt("CT_ENERGY", -4);
    Launch(0);
    EXPECT_EQ(Button(UpgradeType::Length).CurrentTier(), 3);
    EXPECT_EQ(LookOf(UpgradeType::Length).tier, "M");
    EXPECT_EQ(Button(UpgradeType::Size).CurrentTier(), 0);
    EXPECT_EQ(Button(UpgradeType::Energy).CurrentTier(), 0);
    EXPECT_EQ(UpgradeManager::Instance->CurrentLengthValue(), 7);
}

TEST_F(UpgradeTest, TiersSurviveARestartUntilTheLevelIsCompleted) {
    Launch(1000);
    Button(UpgradeType::Length).m_Button->Click();
    Button(UpgradeType::Energy).m_Button->Click();
    Quit();
    save.Reopen();

    // No balance is passed, so the 700 checked below is the stored rest of 1000 - 100 - 200.
    Launch();
    EXPECT_EQ(Button(UpgradeType::Length).CurrentTier(), 1);
    EXPECT_EQ(Button(UpgradeType::Energy).CurrentTier(), 1);
    EXPECT_EQ(Balance(), 700);
    // The whole field harvested in a cycle completes the level and clears the tiers.
    LevelController& controller = *LevelController::Current();
    controller.SetCurrentLevelState(LevelStateCollectionBase::Started);
    Pelloria::Controllers::ArmController::Instance->SetActiveArm(Pelloria::Controllers::ArmType::VacuumPipe);
    // Setting the flag spares the test the harvest. The state, the arm and the flag all have to be
    // in place before SetAppropriateLevelState, which decides from them.
    Pelloria::FarmLand::FarmLandManager::Instance->m_IsAllLandFarmed = true;
    controller.SetAppropriateLevelState(false, false);
    // The keys must be gone, not set to 0; the next launch then starts from the first tier.
    for (const char* key : {"CT_LENGTH", "CT_SIZE", "CT_ENERGY"}) {
        EXPECT_FALSE(save.Store().HasKey(key)) << key;
    }
    EXPECT_EQ(Button(UpgradeType::Length).CurrentTier(), 1) << "the tier in memory stays until the reload";
    Quit();
    save.Reopen();

    Launch();
    EXPECT_EQ(Button(UpgradeType::Length).CurrentTier(), 0);
    EXPECT_EQ(Button(UpgradeType::Energy).CurrentTier(), 0);
}

TEST_F(UpgradeTest, EnteringIdleRefreshesTheButtonsForTheBalanceTheCycleLeft) {
    Launch(0);
    // 250 is exactly the Size price and covers the other two, but without an event the buttons
    // keep their old look. CycleEnd does not refresh them either; only the change to Idle does.
    CurrencyManager::Instance->SetTotalCurrencyInAccount(250); // no currency event
    EXPECT_FALSE(LookOf(UpgradeType::Size).interactable);
    LevelController::Current()->SetCurrentLevelState(Pelloria::Level::LevelStateCollection::CycleEnd);
    EXPECT_FALSE(LookOf(UpgradeType::Size).interactable);
    LevelController::Current()->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    EXPECT_TRUE(LookOf(UpgradeType::Size).interactable);
    EXPECT_TRUE(LookOf(UpgradeType::Length).interactable);
    EXPECT_TRUE(LookOf(UpgradeType::Energy).interactable);
}

TEST_F(UpgradeTest, AnAffordableButtonWigglesEveryCycleOfRestAndStopsStraightWhenItIsNot) {
    Launch(1000);
    engine::Transform& transform = Button(UpgradeType::Length).GetTransform();
    // Signed degrees about the screen axis, one sample per frame from the first frame on.
    std::vector<float> trace{glm::degrees(glm::roll(transform.Rotation()))};
    for (int frame = 1; frame < 200; ++frame) {
        engine->Tick(1.0 / 60);
        trace.push_back(glm::degrees(glm::roll(transform.Rotation())));
    }
    // Half-open window of samples: range(0.6, 0.75) looks at frames 36 to 44. The end must stay
    // within the trace, and the window must hold at least one sample, as both results are
    // dereferenced.
    auto range = [&](double from, double to) { // seconds since the first frame
        auto first = trace.begin() + static_cast<long>(from * 60),
             last = trace.begin() + static_cast<long>(to * 60);
        return std::pair{*std::min_element(first, last), *std::max_element(first, last)};
    };
    EXPECT_EQ(range(0, 0.55), (std::pair{0.0f, 0.0f})) << "0.6 s of rest first";
    EXPECT_NEAR(range(0.6, 0.75).second, 2.5f, 0.05f);
    EXPECT_NEAR(range(0.75, 0.85).first, -2.5f, 0.05f);
    EXPECT_NEAR(range(0.85, 1.0).second, 2.5f, 0.05f);
    EXPECT_NEAR(range(1.1, 1.65).first, 0.0f, 1e-3f);
    EXPECT_NEAR(range(1.1, 1.65).second, 0.0f, 1e-3f);
    // The first wiggle starts at about 0.6 s, so the next one is due at 0.6 + 1.68 = 2.28 s, just
    // before this window.
    EXPECT_NEAR(range(2.3, 2.45).second, 2.5f, 0.05f) << "again 1.68 s later";

    UpgradeButton& length = Button(UpgradeType::Length);
    length.SetCurrentTierNumber(3);
    length.UpdateUI(); // the last tier: nothing to buy, so no wiggle
    // Read before any tick: UpdateUI has to straighten the button at once, even in the middle of a
    // swing.
    EXPECT_FLOAT_EQ(glm::roll(transform.Rotation()), 0.0f);
    // 120 frames are 2 s, longer than one cycle of 1.68 s, so a wiggle still running would show up
    // here.
    for (int frame = 0; frame < 120; ++frame) {
        engine->Tick(1.0 / 60);
        ASSERT_FLOAT_EQ(glm::roll(transform.Rotation()), 0.0f) << "frame " << frame;
    }
}

} // namespace

// With the development switch on, keys 1, 2 and 3 each add one tier to their upgrade without
// taking any money; for players (the switch off) they do nothing.
TEST_F(UpgradeTest, DevelopmentKeysAddATierWithoutPaymentOnlyWithTheSwitchOn) {
    Launch(0);
    // The input system is local while the engine belongs to the fixture and lives longer, so it
    // has to be removed before the test returns.
    engine::InputSystem input;
    engine->AddSystem(input);
    engine::ScriptedInput script(input);
    ASSERT_FALSE(Corvane::Core::DevelopmentSwitch::IsOn);
    script.KeyPress(engine::KeyCode::Alpha1);
    script.KeyPress(engine::KeyCode::Alpha2, 1, 2);
    engine->RunUntil([&] { return script.Idle(); }, 20);
    // Two more frames after the script has finished give the last key press time to take effect
    // before the tiers are read.
    engine->Run(2);
    EXPECT_EQ(Button(UpgradeType::Length).CurrentTier(), 0);
    EXPECT_EQ(Button(UpgradeType::Size).CurrentTier(), 0);
    EXPECT_TRUE(upgraded.empty());

    // The switch is static and would carry over into later tests. The checks up to its reset are
    // EXPECTs, which do not leave the test on failure, so the reset is still reached.
    Corvane::Core::DevelopmentSwitch::IsOn = true;
    script.KeyPress(engine::KeyCode::Alpha2);
    script.KeyPress(engine::KeyCode::Alpha3, 1, 2);
    script.KeyPress(engine::KeyCode::Alpha3, 1, 4);
    engine->RunUntil([&] { return script.Idle(); }, 20);
    engine->Run(2);
    EXPECT_EQ(Button(UpgradeType::Length).CurrentTier(), 0);
    EXPECT_EQ(Button(UpgradeType::Size).CurrentTier(), 1);
    // Key 3 was pressed twice and key 1 not at all in this half, hence tier 2 here and tier 0 for
    // Length.
    EXPECT_EQ(Button(UpgradeType::Energy).CurrentTier(), 2);
    EXPECT_EQ(Balance(), 0);
    // One record per press, in the order pressed, each with a balance of 0: development tiers
    // raise the same event as purchases.
    EXPECT_EQ(upgraded, (std::vector<Upgraded>{
                            {UpgradeType::Size, 0}, {UpgradeType::Energy, 0}, {UpgradeType::Energy, 0}}));
    Corvane::Core::DevelopmentSwitch::IsOn = false;
    engine->RemoveSystem(input);
}
