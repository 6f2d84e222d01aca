// Dressing the game must not change what it does: the same bot on the same seed plays the same
// game with the look as without it.
#include "app/content/Look.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/controllers/ArmController.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"
#include "tests/app/BotGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two games in one process are not bit-for-bit alike (two plain games drift apart by thousandths
// in the tip's position from the first seconds, and their collectables' flights part after about
// 38 s), so the comparison covers the first half minute: watering, the first chops, the vacuum.
constexpr int PLAY_SECONDS = 30;

struct Played {
    std::vector<std::string> samples; // once a second: balance, tool, pieces, every tree's state
    std::vector<glm::vec3> tips;      // once a second: where the arm's tool tip is
    int dressedCrowns = 0;
    int treesChanged = 0;
};

Played Play(bool dressed) {
    Played played;
    app_test::BotGame bot(7);
    harvest::Game* game = bot.Get();
    if (!game) {
        return played;
    }
    if (dressed) {
        harvest::content::InstallLook(*game);
    }
    for (int frame = 1; frame <= 60 * PLAY_SECONDS; ++frame) {
        bot.Step();
        game->Tick(1.0 / 60.0);
        if (frame % 60 != 0) {
            continue;
        }
        std::string sample;
        glm::vec3 tip{0.0f};
        if (auto* arm = Pelloria::Controllers::ArmController::Instance.Get(); arm && arm->Tip()) {
            tip = arm->Tip()->Position();
            sample += fmt::format("tool {} pieces {}", static_cast<int>(arm->ActiveArm()),
                                  arm->CurrentNoOfArmPiece());
        }
        played.tips.push_back(tip);
        if (auto* money = CurrencyManager::Instance.Get()) {
            sample += fmt::format(" money {}", money->TotalCurrencyInAccount());
        }
        if (auto* field = Pelloria::FarmLand::FarmLandManager::Instance.Get()) {
            sample += " trees";
            for (auto* block : field->FarmLandBlocks()) {
                if (auto* tree = dynamic_cast<Pelloria::FarmLand::Trees*>(block)) {
                    sample += fmt::format(" {}", static_cast<int>(tree->CurrentTreeState()));
                    played.treesChanged +=
                        tree->CurrentTreeState() != Pelloria::FarmLand::TreeState::NotGrown;
                }
            }
        }
        played.samples.push_back(sample);
    }
    for (auto* renderer : engine::World::Current()->FindObjectsOfType<engine::MeshRenderer>(true)) {
        played.dressedCrowns += renderer->Mesh().rfind("Crown_", 0) == 0;
    }
    return played;
}

} // namespace

TEST(LookOnGame, TheSameBotPlaysTheSameGameWithTheLookAsWithout) {
    const Played plain = Play(false);
    const Played dressed = Play(true);
    ASSERT_EQ(plain.dressedCrowns, 0);
    ASSERT_GT(dressed.dressedCrowns, 0) << "the look was not applied";
    ASSERT_GT(plain.treesChanged, 0) << "the bot did not play";
    ASSERT_EQ(plain.samples.size(), dressed.samples.size());
    for (std::size_t i = 0; i < plain.samples.size(); ++i) {
        ASSERT_EQ(plain.samples[i], dressed.samples[i]) << "second " << i + 1;
        // A look that bent the arm would move the tip by a piece's length.
        EXPECT_LT(glm::distance(plain.tips[i], dressed.tips[i]), 0.1f) << "second " << i + 1;
    }
}
