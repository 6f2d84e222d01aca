// The cycle-end screen: the headline, the report rows per harvested tree type (numbers from the
// tree templates, order from the farm's count), their timing, and the continue button.
#include "game/ui/CycleEndUI.h"

#include "engine/core/Template.h"
#include "game/core/CVMasterAudio.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectableValue.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"
#include "game/ui/CycleEndReportItem.h"
#include "tests/game/ui/HudTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::FarmLand::FarmLandManager;
using Pelloria::FarmLand::Trees;
using Pelloria::FarmLand::TreeType;
using Pelloria::Level::LevelStateCollection;

constexpr const char* GAIN_PREFIX = "<voffset=-4rm><size=+8><sprite=1></size></voffset><space=10rm>";
constexpr const char* HEADLINE_PREFIX = "已收集: <color=#33ECAA><size=+15><sprite=1><space=10rm>";
constexpr float SHOW_DURATION = 0.3f;

// A tree template with `pieces` collectables worth `value` each, as the report reads it.
void RegisterTree(const std::string& name, int pieces, int value) {
    // The numbers are captured by value because the builder can run after this function has
    // returned.
    engine::Templates::Register(name, [pieces, value](engine::GameObject& root) {
        auto& tree = root.AddComponent<Trees>();
        // One value object is shared by the pieces of a tree. An apple tree with 4 pieces worth 5
        // therefore adds 4 to its row's amount and 20 to its gain.
        auto worth = std::make_shared<Plant_Data::CollectableValue>();
        worth->m_Value = value;
        for (int i = 0; i < pieces; ++i) {
            auto& piece =
                engine::GameObject::Create("Collectable", &root.GetTransform()).AddComponent<Collectable>();
            piece.m_Value = worth;
            tree.m_Fruits.emplace_back(piece);
        }
    });
}

// What one row shows.
struct Row {
    std::string amount, gain, title, icon;
    bool operator==(const Row&) const = default;
};
// Lets a failed comparison print the four texts; without it the test framework would dump the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "[" << r.amount << " | " << r.gain << " | " << r.title << " | " << r.icon << "]";
}

// A level with the account, a farm whose one tree block reports the harvested types, and the
// cycle-end screen with three row slots. Apple trees carry 4 pieces worth 5, money trees one
// worth 50, diamond trees 3 worth 1000.
struct CycleEndScene : hud_test::HudScene {
    CycleEndScene() {
        RegisterTree("CycleEndUITest/Apple", 4, 5);
        RegisterTree("CycleEndUITest/Money", 1, 50);
        RegisterTree("CycleEndUITest/Diamond", 3, 1000);
        auto data = std::make_shared<CycleEndReportData>();
        data->m_Items[TreeType::Apple] = {"apple-icon", "Apple", "CycleEndUITest/Apple"};
        data->m_Items[TreeType::Money] = {"money-icon", "Money", "CycleEndUITest/Money"};
        data->m_Items[TreeType::Diamond] = {"diamond-icon", "Diamond", "CycleEndUITest/Diamond"};

        currency = &engine::GameObject::Create("Currency").AddComponent<CurrencyManager>();
        engine::GameObject::Create("Audio").AddComponent<Corvane::Core::CVMasterAudio>().m_ButtonSFX =
            "Click";
        farm = &engine::GameObject::Create("Farm").AddComponent<FarmLandManager>();
        tree = &engine::GameObject::Create("Tree").AddComponent<Trees>();
        farm->m_FarmLandBlocks.push_back(tree);

        screen = &hud_test::MakePanel<CycleEndUI>("CycleEnd", [&](CycleEndUI& panel,
                                                                  engine::GameObject& content) {
            panel.m_AnimateInDuration = SHOW_DURATION;
            panel.m_AnimateOutDuration = 0.2f;
            panel.m_CycleEndReportData = data;
            panel.m_Text =
                engine::CreateUIObject("Headline", &content.GetTransform()).AddComponent<engine::Label>();
            panel.m_TotalMoneyCollectedRect = engine::CreateUIObject("Total", &content.GetTransform())
                                                  .GetComponent<engine::RectTransform>();
            engine::GameObject& button = engine::CreateUIObject("Continue", &content.GetTransform());
            button.AddComponent<engine::Image>();
            panel.m_ContinueButton = button.AddComponent<engine::Button>();
            engine::GameObject& rows = engine::CreateUIObject("Rows", &content.GetTransform());
            layout = &rows.AddComponent<engine::VerticalLayoutGroup>();
            panel.m_VerticalLayoutGroup = layout;
            for (int i = 0; i < 3; ++i) {
                engine::GameObject& object = engine::CreateUIObject("Row", &rows.GetTransform());
                auto& row = object.AddComponent<CycleEndReportItem>();
                row.m_ReportItemRect = object.GetComponent<engine::RectTransform>();
                auto label = [&](const char* name) {
                    return engine::ObjectRef<engine::Label>(
                        engine::CreateUIObject(name, &object.GetTransform()).AddComponent<engine::Label>());
                };
                row.m_AmountCollectedText = label("Amount");
                row.m_TotalMoneyGainText = label("Gain");
                row.m_TitleText = label("Title");
                row.m_PlantIcon =
                    engine::CreateUIObject("Icon", &object.GetTransform()).AddComponent<engine::Image>();
                panel.m_CycleEndReportItems.emplace_back(row);
            }
        });
        Wait(0.01); // start: Idle
    }
    void TestBody() override {}

    // A whole tree's money, as its collectables credit it one by one (the templates' numbers; a
    // peach tree, which the report data lacks, 2 worth 10).
    void Harvest(TreeType type) {
        const auto [pieces, value] = type == TreeType::Apple     ? std::pair{4, 5}
                                     : type == TreeType::Money   ? std::pair{1, 50}
                                     : type == TreeType::Diamond ? std::pair{3, 1000}
                                                                 : std::pair{2, 10};
        for (int i = 0; i < pieces; ++i) {
            farm->RecordCredit(type, value);
        }
        tree->OnTreeChopped.Raise(type);
    }

    // Plays a cycle in which the trees of `harvested` had their money collected, in that order,
    // and `gain` was credited; ends it.
    void PlayCycle(const std::vector<TreeType>& harvested, int gain) {
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
        Wait(0.05);
        currency->AddCurrencyToAccount(gain);
        for (TreeType type : harvested) {
            Harvest(type);
        }
        level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    }

    // `i` must name an existing slot, 0 to 2; nothing is checked here.
    CycleEndReportItem& Slot(std::size_t i) const { return *screen->m_CycleEndReportItems[i]; }
    bool SlotActive(std::size_t i) const { return Slot(i).GetGameObject().ActiveSelf(); }
    // Reads the labels whether or not the slot is switched on, so callers check ActiveRows first.
    Row Shown(std::size_t i) const {
        const CycleEndReportItem& row = Slot(i);
        return {row.m_AmountCollectedText->Text(), row.m_TotalMoneyGainText->Text(), row.m_TitleText->Text(),
                row.m_PlantIcon->Sprite};
    }
    int ActiveRows() const {
        int n = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            n += SlotActive(i) ? 1 : 0;
        }
        return n;
    }
    engine::Button& Continue() const { return *screen->m_ContinueButton; }
    float ContinueScale() const { return Continue().GetTransform().LocalScale().x; }
    float TotalScale() const { return screen->m_TotalMoneyCollectedRect->GetTransform().LocalScale().x; }

    game_test::RecordedSound sound{"Click"};
    CurrencyManager* currency = nullptr;
    FarmLandManager* farm = nullptr;
    Trees* tree = nullptr;
    engine::VerticalLayoutGroup* layout = nullptr;
    CycleEndUI* screen = nullptr;
};

struct ReportCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and consist of
    // letters, digits or underscores.
    const char* name;
    std::vector<TreeType> harvested; // in the order their money came in
    // Credited as given, not derived from `harvested`: RoundedMoney credits 12345 while its rows
    // add up to 12050.
    int gain;
    std::string headline; // the number after the headline's tags
    std::vector<Row> rows;
};

// Does not derive from the scene; the test body builds one itself, so a case starts with a fresh
// level, account and farm.
class CycleEndReportTest : public ::testing::TestWithParam<ReportCase> {};

// The headline at once; then, 0.2 s after the show animation, one row every 300 ms in the
// order the types were first counted; then the total's 1.1 s pop and the button's 0.3 s pop.
TEST_P(CycleEndReportTest, ListsEachHarvestedTypeInFirstCountedOrderThenOffersContinue) {
    const ReportCase& c = GetParam();
    CycleEndScene scene;
    scene.PlayCycle(c.harvested, c.gain);

    ASSERT_TRUE(scene.screen->IsVisible());
    EXPECT_EQ(scene.screen->m_Text->Text(), HEADLINE_PREFIX + c.headline);
    EXPECT_EQ(scene.ActiveRows(), 0);
    EXPECT_EQ(scene.ContinueScale(), 0.0f);
    EXPECT_EQ(scene.TotalScale(), 0.0f);
    EXPECT_FALSE(scene.Continue().Interactable());
    EXPECT_TRUE(scene.layout->Enabled());

    const float firstRow = SHOW_DURATION + 0.2f;
    float now = 0.0f;
    auto waitUntil = [&](float t) {
        scene.Wait(t - now);
        now = t;
    };
    waitUntil(firstRow - 0.05f);
    EXPECT_EQ(scene.ActiveRows(), 0) << "no row before the show animation has ended plus 0.2 s";
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        waitUntil(firstRow + 0.3f * static_cast<float>(i) + 0.05f);
        EXPECT_EQ(scene.ActiveRows(), static_cast<int>(i + 1)) << "row " << i;
        EXPECT_EQ(scene.Shown(i), c.rows[i]) << "row " << i;
        const float scale = scene.Slot(i).GetTransform().LocalScale().x;
        EXPECT_GT(scale, 0.0f) << "row " << i << " pops in";
        EXPECT_LT(scale, 1.0f) << "row " << i << " pops in";
    }
    const float totalPop = firstRow + 0.3f * static_cast<float>(c.rows.size());
    waitUntil(totalPop + 0.25f);
    EXPECT_EQ(scene.ActiveRows(), static_cast<int>(c.rows.size())) << "no further row";
    EXPECT_NEAR(scene.TotalScale(), 1.1f, 0.02f) << "the total holds at 1.1";
    EXPECT_EQ(scene.ContinueScale(), 0.0f);

    const float offered = totalPop + 1.1f + 0.3f;
    waitUntil(offered - 0.1f);
    EXPECT_FLOAT_EQ(scene.TotalScale(), 1.0f);
    EXPECT_GT(scene.ContinueScale(), 0.0f) << "the button pops after the total";
    EXPECT_FALSE(scene.Continue().Interactable()) << "not during its pop";
    waitUntil(offered + 0.1f);
    EXPECT_TRUE(scene.Continue().Interactable());
    EXPECT_FLOAT_EQ(scene.ContinueScale(), 1.0f);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_FLOAT_EQ(scene.Slot(i).GetTransform().LocalScale().x, 1.0f) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, CycleEndReportTest,
    ::testing::Values(ReportCase{"ApplesThenMoney",
                                 {TreeType::Apple, TreeType::Money, TreeType::Apple, TreeType::Apple,
                                  TreeType::Money},
                                 160,
                                 "160",
                                 {{"+12", std::string(GAIN_PREFIX) + "60", "Apple", "apple-icon"},
                                  {"+2", std::string(GAIN_PREFIX) + "100", "Money", "money-icon"}}},
                      ReportCase{"NothingHarvested", {}, 0, "0", {}},
                      ReportCase{"TypeMissingFromTheReportDataGetsNoRow",
                                 {TreeType::Peach, TreeType::Apple},
                                 20,
                                 "20",
                                 {{"+4", std::string(GAIN_PREFIX) + "20", "Apple", "apple-icon"}}},
                      ReportCase{"RoundedMoney",
                                 {TreeType::Diamond, TreeType::Money, TreeType::Diamond, TreeType::Diamond,
                                  TreeType::Diamond},
                                 12345,
                                 "12.3K",
                                 {{"+12", std::string(GAIN_PREFIX) + "12K", "Diamond", "diamond-icon"},
                                  {"+1", std::string(GAIN_PREFIX) + "50", "Money", "money-icon"}}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// Continue starts the next cycle once: the screen goes away and its button stays dead, so a
// second touch cannot send a running cycle back to Idle. The next cycle's report starts afresh
// from the farm's new counts.
TEST(CycleEndUITest, ContinueStartsTheNextCycleOnceAndTheNextReportStartsAfresh) {
    CycleEndScene scene;
    scene.PlayCycle({TreeType::Apple, TreeType::Money}, 70);
    scene.Wait(0.5f + 0.6f + 1.4f + 0.1f);
    ASSERT_TRUE(scene.Continue().Interactable());

    scene.Continue().Click();
    EXPECT_EQ(scene.level->CurrentState(), LevelStateCollectionBase::Idle);
    EXPECT_EQ(scene.sound.Played("Click"), std::vector<float>{1.0f});
    EXPECT_FALSE(scene.Continue().IsInteractable());
    EXPECT_EQ(scene.ActiveRows(), 0);
    EXPECT_FALSE(scene.layout->Enabled());

    scene.level->SetCurrentLevelState(LevelStateCollectionBase::Started); // the play button
    scene.Continue().Click();
    scene.Wait(0.1);
    scene.Continue().Click(); // during the hide animation
    scene.Wait(0.2);
    scene.Continue().Click(); // hidden
    EXPECT_EQ(scene.level->CurrentState(), LevelStateCollectionBase::Started);
    EXPECT_EQ(scene.sound.Played("Click").size(), 1u);
    EXPECT_FALSE(scene.screen->IsVisible());

    // The farm cleared its counts at Idle; this cycle harvested one money tree.
    scene.currency->AddCurrencyToAccount(50);
    scene.Harvest(TreeType::Money);
    scene.level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    EXPECT_EQ(scene.screen->m_Text->Text(), std::string(HEADLINE_PREFIX) + "50");
    EXPECT_EQ(scene.ContinueScale(), 0.0f);
    EXPECT_FALSE(scene.Continue().Interactable());
    EXPECT_TRUE(scene.layout->Enabled());
    scene.Wait(0.55);
    EXPECT_EQ(scene.ActiveRows(), 1);
    EXPECT_EQ(scene.Shown(0), (Row{"+1", std::string(GAIN_PREFIX) + "50", "Money", "money-icon"}));
    scene.Wait(0.5);
    EXPECT_EQ(scene.ActiveRows(), 1) << "the second slot of the last report stays off";
}

// The rows show what was credited, not what the trees are worth: 3 of an apple tree's 4 pieces
// (the fourth came in last cycle), and a money bundle left from an earlier cycle whose tree was
// not harvested in this one.
TEST(CycleEndUITest, TheRowsShowWhatWasCreditedNotWhatTheTreesAreWorth) {
    CycleEndScene scene;
    scene.level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    scene.Wait(0.05);
    scene.currency->AddCurrencyToAccount(65);
    for (int i = 0; i < 3; ++i) {
        scene.farm->RecordCredit(TreeType::Apple, 5);
    }
    scene.tree->OnTreeChopped.Raise(TreeType::Apple);
    scene.farm->RecordCredit(TreeType::Money, 50);
    scene.level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    scene.Wait(SHOW_DURATION + 0.2f + 0.3f + 0.05f);
    ASSERT_EQ(scene.ActiveRows(), 2);
    EXPECT_EQ(scene.Shown(0), (Row{"+3", std::string(GAIN_PREFIX) + "15", "Apple", "apple-icon"}));
    EXPECT_EQ(scene.Shown(1), (Row{"+1", std::string(GAIN_PREFIX) + "50", "Money", "money-icon"}));
}

} // namespace
