// The bot reads why a cycle ended, and its strategies spend on that, on small levels made to end
// their first cycle for one reason each: trees beyond the arm's reach, a water pipe that empties
// its tank before the trees in reach are watered, a vacuum that empties it before the money in
// reach is in. Between the cycles the balance is topped up so every strategy can buy what it wants.
// A last level checks where the bot steers from the side: its depth is the arm's, not the bound
// the target last had.
#include "GameSession.h"

#include "game/controllers/TargetController.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"
#include "game/ui/UpgradeUI.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace harvest::testing {
namespace {

namespace fs = std::filesystem;

// A copy of the game's assets whose catalogue is one level of `layout` (rows of templates, "" for
// bare ground), with the arm's tank rates changed by `tank` and, if `capacity` > 0, that capacity
// for the tank's first tier; `members` are added to the level file.
fs::path MakeRoot(const std::string& name, const std::vector<std::vector<std::string>>& layout,
                  const nlohmann::json& tank, float capacity,
                  const nlohmann::json& members = nlohmann::json::object()) {
    const fs::path root = fs::path(FreshPath(name)).concat("-root");
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(HARVEST_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);

    nlohmann::json blocks = nlohmann::json::array();
    const int rows = static_cast<int>(layout.size());
    const int columns = static_cast<int>(layout[0].size());
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const std::string& cell = layout[i][j];
            blocks.push_back({{"cell", {i, 0, j}},
                              {"template", cell.empty() ? "Field/Ground" : cell},
                              {"tree", !cell.empty()},
                              {"position", {i - (rows - 1) / 2.0, 0.0, double(j)}}});
        }
    }
    nlohmann::json level = {{"layout", {{"rows", layout}}},
                            {"field", {{"rows", rows}, {"columns", columns}, {"blocks", blocks}}}};
    level.update(members);
    std::ofstream(root / "assets/levels/level_01.json") << level.dump(2);
    std::ofstream(root / "assets/levels/catalogue.json")
        << R"({"levels": [{"environment": "Level/01", "file": "assets/levels/level_01.json"}]})";

    std::ifstream in(root / "assets/arm/arm.json");
    nlohmann::json arm = nlohmann::json::parse(in);
    in.close();
    if (tank.is_object()) {
        arm["tank"].update(tank);
    }
    std::ofstream(root / "assets/arm/arm.json") << arm.dump(2);
    if (capacity > 0) {
        std::ifstream tiersIn(root / "assets/tiers/energy.json");
        nlohmann::json tiers = nlohmann::json::parse(tiersIn);
        tiersIn.close();
        tiers["tiers"][0]["value"] = capacity;
        std::ofstream(root / "assets/tiers/energy.json") << tiers.dump(2);
    }
    return root;
}

// Plays the root's level with seed 3 as a returning player with no money, for up to 400 s:
// `beforeFrame` runs before every frame's step and ends the run by returning false.
void PlayReturning(const fs::path& root, BotStrategy strategy,
                   const std::function<void(CycleEnd)>& onCycleEnd,
                   const std::function<bool()>& beforeFrame) {
    auto opened = engine::SqliteStore::Open(FreshPath(root.filename().string() + ".db"));
    ASSERT_TRUE(opened.store);
    opened.store->SetInt("FIRSTPLAY", 1);
    engine::Store::SetCurrent(opened.store.get());
    {
        std::vector<std::string> errors;
        GameOptions options;
        options.root = root.string();
        options.seed = 3;
        auto game = Game::Create(options, &errors);
        EXPECT_TRUE(game) << ::testing::PrintToString(errors);
        if (game) {
            Bot bot(game->Finger(), 3, strategy);
            bot.OnCycleEnd = onCycleEnd;
            for (int frame = 0; frame < 60 * 400 && beforeFrame(); ++frame) {
                bot.Step();
                game->Tick();
            }
        }
    }
    engine::Store::SetCurrent(nullptr);
}

struct Played {
    std::vector<CycleEnd> ends;
    int tiers[3] = {-1, -1, -1}; // length, size, tank when the second cycle started
};

// The first cycle, then `topUp` to spend.
Played PlayTwoCycles(const fs::path& root, BotStrategy strategy, int topUp = 5000) {
    Played played;
    bool toppedUp = false;
    PlayReturning(
        root, strategy, [&](CycleEnd end) { played.ends.push_back(end); },
        [&] {
            const auto* state = CurrentLevelState();
            if (!toppedUp && state == Pelloria::Level::LevelStateCollection::CycleEnd) {
                CurrencyManager::Instance->AddCurrencyToAccount(topUp);
                toppedUp = true;
            }
            if (toppedUp && state == Corvane::Core::LevelStateCollectionBase::Started) {
                const UpgradeUI* panel = UpgradeUI::Instance.Get();
                played.tiers[0] = panel->LengthUpgradeButton()->CurrentTier();
                played.tiers[1] = panel->SizeUpgradeButton()->CurrentTier();
                played.tiers[2] = panel->EnergyUpgradeButton()->CurrentTier();
                return false;
            }
            return true;
        });
    return played;
}

const std::vector<std::vector<std::string>> SMALL = {{"", "Tree/Apple", "Tree/Apple", ""},
                                                     {"Tree/Apple", "Tree/Money", "Tree/Money", "Tree/Apple"},
                                                     {"", "Tree/Apple", "Tree/Apple", ""}};
// Four trees in the first tier's reach (5.27 from the base at z = -2), six beyond it.
const std::vector<std::vector<std::string>> LONG = {{"", "", "", "", "", "", "", "", "", ""},
                                                    {"Tree/Apple", "Tree/Apple", "Tree/Apple", "Tree/Apple",
                                                     "Tree/Apple", "Tree/Apple", "Tree/Apple", "Tree/Apple",
                                                     "Tree/Apple", "Tree/Apple"},
                                                    {"", "", "", "", "", "", "", "", "", ""}};

TEST(BotStrategy, EachCycleEndIsReadAndPaidForAsTheStrategySays) {
    struct Case {
        const char* name;
        const std::vector<std::vector<std::string>>& layout;
        nlohmann::json tank;
        float capacity;
        BotStrategy strategy;
        CycleEnd end;
        bool bought[3]; // length, size, tank
    };
    const Case cases[] = {
        {"reach",
         LONG,
         nlohmann::json::object(),
         0,
         BotStrategy::Greedy,
         CycleEnd::Reach,
         {true, false, false}},
        // A tenth of a tank: the water pipe runs dry with trees in reach unwatered (a tree takes the
        // same share of a tank whatever the pipe's rate: it drinks what the pipe drains).
        {"slow", SMALL, {}, 15, BotStrategy::Greedy, CycleEnd::Slow, {false, true, false}},
        {"slow-cheapest", SMALL, {}, 15, BotStrategy::Cheapest, CycleEnd::Slow, {true, true, true}},
        {"slow-none", SMALL, {}, 15, BotStrategy::None, CycleEnd::Slow, {false, false, false}},
        // The vacuum drains twenty times as fast: it runs dry with money in reach on the ground.
        {"tank", SMALL, {{"vacuumRate", 5.0}}, 0, BotStrategy::Greedy, CycleEnd::Tank, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = PlayTwoCycles(
            MakeRoot(std::string("strategy-") + c.name, c.layout, c.tank, c.capacity), c.strategy);
        ASSERT_FALSE(played.ends.empty()) << "no cycle ended";
        EXPECT_STREQ(ToString(played.ends.front()), ToString(c.end));
        ASSERT_GE(played.tiers[0], 0) << "the second cycle did not start";
        for (int u = 0; u < 3; ++u) {
            EXPECT_EQ(played.tiers[u] > 0, c.bought[u]) << "upgrade " << u << " at tier " << played.tiers[u];
        }
    }
}

// The root's level with an arm of `pieces`, its target put at `from` as play starts: where the
// trees stand, in the order the first cycle began to water them.
std::vector<glm::vec2> WateringOrder(const fs::path& root, float pieces, glm::vec2 from) {
    std::ifstream in(root / "assets/tiers/length.json");
    nlohmann::json length = nlohmann::json::parse(in);
    in.close();
    length["tiers"][0]["value"] = pieces;
    std::ofstream(root / "assets/tiers/length.json") << length.dump(2);

    std::vector<glm::vec2> order;
    std::vector<const Pelloria::FarmLand::Trees*> begun;
    bool playing = false;
    PlayReturning(root, BotStrategy::Greedy, nullptr, [&] {
        if (CurrentLevelState() != Corvane::Core::LevelStateCollectionBase::Started) {
            return !playing;
        }
        if (!playing) {
            engine::Transform& target = Pelloria::Controllers::TargetController::Instance->GetTransform();
            target.SetPosition({from.x, target.Position().y, from.y});
            playing = true;
        }
        for (auto* block : Pelloria::FarmLand::FarmLandManager::Instance->FarmLandBlocks()) {
            auto* tree = dynamic_cast<const Pelloria::FarmLand::Trees*>(block);
            if (tree && tree->CurrentTreeState() != Pelloria::FarmLand::TreeState::NotGrown &&
                std::find(begun.begin(), begun.end(), tree) == begun.end()) {
                begun.push_back(tree);
                const glm::vec3 at = tree->GetGameObject().GetTransform().Position();
                order.emplace_back(at.x, at.z);
            }
        }
        return true;
    });
    return order;
}

// The arm reaches as far ahead as its length whichever way it was last steered. Steered to the
// side, the target's own bound lies low (about 2 ahead of the base), yet from there the nearest
// work in reach is the tree at the back (7.3 from the base, inside an 8-piece arm's 8.3): the bot
// waters it before the one across the field.
TEST(BotStrategy, FromTheSideTheNearestTreeInReachIsAtTheBack) {
    std::vector<std::vector<std::string>> layout(11, std::vector<std::string>(6, ""));
    layout[0][0] = "Tree/Apple"; // (-5, 0), 9.0 from the side
    layout[3][5] = "Tree/Apple"; // (-2, 5), 7.8 from there
    const std::vector<glm::vec2> order =
        WateringOrder(MakeRoot("strategy-back", layout, {}, 0), 8, glm::vec2(4.0f, 0.0f));
    ASSERT_EQ(order.size(), 2u) << "not every tree was watered";
    EXPECT_TRUE(order[0] == glm::vec2(-2.0f, 5.0f))
        << "first watered at " << order[0].x << ", " << order[0].y;
}

// On a grass level what is out of reach is standing grass: after a first cycle that mowed all it
// reached, the greedy bot buys the length that reaches the rest of the carpet and no more, though
// it could pay for more (the carpet's far corner is 6.18 from the base: six pieces reach 6.27).
TEST(BotStrategy, OnAGrassLevelLengthIsBoughtUntilTheCarpetIsInReach) {
    const std::vector<std::vector<std::string>> carpet(3, std::vector<std::string>(4, ""));
    const nlohmann::json grass = {
        {"startUpMood", "SawMode"}, {"forceSawBladeMoodOnEachCycle", true}, {"grass", {{"moneyAmount", 20}}}};
    const Played played =
        PlayTwoCycles(MakeRoot("strategy-grass", carpet, {}, 0, grass), BotStrategy::Greedy, 20000);
    ASSERT_FALSE(played.ends.empty()) << "no cycle ended";
    EXPECT_STREQ(ToString(played.ends.front()), ToString(CycleEnd::Reach));
    EXPECT_EQ(played.tiers[0], 1);
}

} // namespace
} // namespace harvest::testing
