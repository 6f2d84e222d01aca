// The account: credits, debits, the cycle gain, saturation and the stored balance.
#include "game/economy/CurrencyManager.h"

#include "engine/Engine.h"
#include "game/core/LevelController.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {
using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;

// Checks the account through CurrencyManager::Instance in a running engine, against a store that
// outlives each run. Launch builds the engine and a level object, ticks one frame and then
// subscribes, so a value a test wants loaded has to be in the store before Launch. The handler
// reads the store while the event is being raised, which shows whether the balance was saved
// first. Resetting the engine and launching again plays a restart.
class CurrencyManagerTest : public ::testing::Test {
protected:
    void Launch() {
        engine.emplace();
        engine::GameObject& root = engine::GameObject::Create("Level");
        root.AddComponent<LevelController>();
        root.AddComponent<CurrencyManager>();
        engine->Tick(1.0 / 60);
        _events = CurrencyManager::Instance->OnCurrencyUpdated.Subscribe([this] {
            ++events;
            storedAtEvent = save.Store().GetInt("CURRENCY_IN_ACCOUNT", -1);
        });
    }
    CurrencyManager& Currency() { return *CurrencyManager::Instance; }

    // Members are destroyed in reverse order, so the engine and its components go before the store
    // they use.
    game_test::SavedGame save;
    std::optional<engine::Engine> engine;
    int events = 0;
    int storedAtEvent = -1;

private:
    engine::ScopedConnection _events;
};

TEST_F(CurrencyManagerTest, CreditsAndDebitsKeepTheBalanceInRangeAndOnlyCreditsCountForTheCycle) {
    constexpr int MAX = std::numeric_limits<int>::max();
    struct Step {
        int amount;
        int balance, gain;
    };
    struct Case {
        int stored;
        std::vector<Step> steps;
    };
    // In the first case 650 - 800 is held at 0, and the zero amount after it still raises one
    // event. In the second, MAX - 10 + 100 would overflow int, so the balance stops at MAX while
    // the gain counts the full 100; the next credit takes the gain to MAX as well. Debits leave
    // the gain as it was.
    const Case cases[] = {
        {1000, {{150, 1150, 150}, {-500, 650, 150}, {-800, 0, 150}, {0, 0, 150}}},
        {MAX - 10, {{100, MAX, 100}, {MAX, MAX, MAX}, {1, MAX, MAX}, {-MAX, 0, MAX}}},
    };
    for (const Case& c : cases) {
        save.Store().SetInt("CURRENCY_IN_ACCOUNT", c.stored);
        Launch();
        EXPECT_EQ(Currency().TotalCurrencyInAccount(), c.stored);
        EXPECT_EQ(Currency().TotalCurrencyGainFromCurrentCycle(), 0);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << c.stored << " + " << s.amount);
            events = 0;
            Currency().AddCurrencyToAccount(s.amount);
            EXPECT_EQ(Currency().TotalCurrencyInAccount(), s.balance);
            EXPECT_EQ(Currency().TotalCurrencyGainFromCurrentCycle(), s.gain);
            EXPECT_EQ(events, 1);
            EXPECT_EQ(storedAtEvent, s.balance) << "stored before the event is raised";
        }
        engine.reset();
    }
}

TEST_F(CurrencyManagerTest, IdleAloneResetsTheCycleGainAndTheBalanceSurvivesARestart) {
    Launch();
    Currency().AddCurrencyToAccount(400);
    LevelController& controller = *LevelController::Current();
    // The gain has to outlast the end of a cycle, so it is read again after each of these four
    // states.
    for (const LevelState* state : {LevelStateCollectionBase::Started, LevelStateCollection::CycleEnd,
                                    LevelStateCollectionBase::Completed, LevelStateCollectionBase::Failed}) {
        controller.SetCurrentLevelState(state);
        EXPECT_EQ(Currency().TotalCurrencyGainFromCurrentCycle(), 400) << state->StateName();
    }
    controller.SetCurrentLevelState(LevelStateCollectionBase::Idle);
    EXPECT_EQ(Currency().TotalCurrencyGainFromCurrentCycle(), 0);
    EXPECT_EQ(Currency().TotalCurrencyInAccount(), 400);

    Currency().AddCurrencyToAccount(25);
    engine.reset();
    save.Reopen();
    Launch();
    EXPECT_EQ(Currency().TotalCurrencyInAccount(), 425);
    EXPECT_EQ(Currency().TotalCurrencyGainFromCurrentCycle(), 0);
}

TEST_F(CurrencyManagerTest, AStoredBalanceTheGameCannotWriteReadsAsAnEmptyAccount) {
    // The unary plus turns each lambda into a function pointer, which gives the list one element
    // type for auto to deduce.
    for (auto write : {+[](engine::Store& s) { s.SetString("CURRENCY_IN_ACCOUNT", "500"); },
                       +[](engine::Store& s) { s.SetFloat("CURRENCY_IN_ACCOUNT", 500.0f); },
                       +[](engine::Store& s) { s.SetInt("CURRENCY_IN_ACCOUNT", -500); }}) {
        write(save.Store());
        Launch();
        EXPECT_EQ(Currency().TotalCurrencyInAccount(), 0);
        // The credit counts from 0 and replaces the unusable entry with a plain int.
        Currency().AddCurrencyToAccount(30);
        EXPECT_EQ(save.Store().GetInt("CURRENCY_IN_ACCOUNT", -1), 30);
        engine.reset();
    }
}

} // namespace
