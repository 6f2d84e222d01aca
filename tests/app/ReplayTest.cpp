// A seed plays the same game every time, also when games run one after the other in one process:
// the autoplay bot plays a fresh install for a minute of game time and every few frames the
// balance, the steering target, the tool tip and every physics body are recorded bit for bit.
#include "tests/app/AppTestSupport.h"

#include "app/Bot.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/TargetController.h"
#include "game/economy/CurrencyManager.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::TargetController;

constexpr int FRAMES = 60 * 60; // a minute at 60 frames a second
constexpr int EVERY = 10;

struct Sample {
    int frame = 0;
    int balance = -1;
    std::vector<std::uint32_t> bits; // target, tip, then every body's position, as stored
    friend bool operator==(const Sample&, const Sample&) = default;
};

void AddBits(std::vector<std::uint32_t>& bits, glm::vec3 v) {
    bits.push_back(std::bit_cast<std::uint32_t>(v.x));
    bits.push_back(std::bit_cast<std::uint32_t>(v.y));
    bits.push_back(std::bit_cast<std::uint32_t>(v.z));
}

Sample Take(int frame) {
    Sample sample;
    sample.frame = frame;
    if (CurrencyManager* currency = CurrencyManager::Instance.Get()) {
        sample.balance = currency->TotalCurrencyInAccount();
    }
    if (TargetController* target = TargetController::Instance.Get()) {
        AddBits(sample.bits, target->GetTransform().Position());
    }
    if (ArmController* arm = ArmController::Instance.Get(); arm && arm->Tip()) {
        AddBits(sample.bits, arm->Tip()->Position());
    }
    if (engine::World* world = engine::World::Current()) {
        for (const engine::Rigidbody* body : world->FindObjectsOfType<engine::Rigidbody>()) {
            AddBits(sample.bits, body->GetTransform().Position());
        }
    }
    return sample;
}

// Plays a fresh install with the bot for FRAMES frames, game and bot on `seed`.
std::vector<Sample> Play(std::uint32_t seed) {
    app_test::TempFolder folder;
    app_test::Save save(folder.Path() / "save.db");
    std::vector<Sample> samples;
    std::unique_ptr<harvest::Game> game = app_test::MakeGame(seed);
    if (!game) {
        return samples;
    }
    harvest::Bot bot(game->Finger(), seed);
    for (int frame = 0; frame < FRAMES; ++frame) {
        bot.Step();
        game->Tick(1.0 / 60.0);
        if (frame % EVERY == 0) {
            samples.push_back(Take(frame));
        }
    }
    return samples;
}

// The frame of the first sample where the two runs part, if they do.
std::optional<int> FirstDifference(const std::vector<Sample>& a, const std::vector<Sample>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (!(a[i] == b[i])) {
            return a[i].frame;
        }
    }
    if (a.size() != b.size()) {
        return -1;
    }
    return std::nullopt;
}

TEST(Replay, OneSeedPlaysTheSameGameTwiceInOneProcessAndAnotherSeedDoesNot) {
    const std::vector<Sample> first = Play(7);
    const std::vector<Sample> second = Play(7);
    const std::vector<Sample> other = Play(8);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(FRAMES / EVERY));

    // The minute is real play: money was earned and the target and bodies moved.
    EXPECT_GT(first.back().balance, first.front().balance);
    EXPECT_NE(first.back().bits, first[first.size() / 2].bits);

    const std::optional<int> parted = FirstDifference(first, second);
    EXPECT_FALSE(parted.has_value()) << "the replay parted at frame " << parted.value_or(0);
    EXPECT_TRUE(FirstDifference(first, other).has_value());
}

} // namespace
