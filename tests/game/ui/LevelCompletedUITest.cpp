// The level-completed screen and its gems: the reward's presentation and timing, collecting it
// (count-up, credit, analytics, the reload with the next level), and the gems' spread and pull.
#include "game/ui/LevelCompletedUI.h"

#include "engine/Engine.h"
#include "engine/render/ParticleForceField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/analytics/AnalyticsController.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/economy/CurrencyManager.h"
#include "tests/game/ui/HudTestSupport.h"

#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelController;

constexpr const char* REWARD_PREFIX = "<size=1.3em><voffset=-5rm><sprite=1><space=12rm></size>";

// Degrees the transform is turned about its z axis, 0..180.
float TurnAboutZ(const engine::Transform& t) {
    // glm::angle gives the size of the turn without its axis, so a quarter turn reads 90 in either
    // direction.
    return glm::degrees(glm::angle(t.LocalRotation()));
}

// A gem burst: a one-shot particle system whose particles feel the force field.
struct Gems {
    explicit Gems(engine::Transform* parent = nullptr) {
        engine::GameObject& object = engine::GameObject::Create("Gems", parent);
        system = &object.AddComponent<engine::ParticleSystem>();
        // Off, so that a playing system is the work of ShowGems and not of the object waking up.
        system->Main.PlayOnAwake = false;
        system->Main.Looping = false;
        system->Main.Duration = 1.0f;
        system->Emission.RateOverTime = 0.0f;
        // With no steady emission, this one burst at time 0 makes the particle count exactly 12.
        system->Emission.Bursts.push_back({0.0f, 12});
        system->ExternalForces.Enabled = true;
        field = &engine::GameObject::Create("Pull", parent).AddComponent<engine::ParticleForceField>();
        // Differs from both 0 and the collection force 7, so reading either of those later proves
        // that the effect wrote it.
        field->Gravity = 3.0f; // whatever the scene left there
        effect = &object.AddComponent<MoneyCollectionParticle>();
        effect->m_ParticleSystem = system;
        effect->m_ForceField = field;
        // The pull sets in 0.5 s after ShowGems; the tests look at 0.35 or 0.45 s and again at
        // 0.55 s.
        effect->m_ParticleEmitDuration = 0.5f;
        effect->m_ParticleCollectionForce = 7.0f;
    }
    engine::ParticleSystem* system = nullptr;
    engine::ParticleForceField* field = nullptr;
    MoneyCollectionParticle* effect = nullptr;
};

// The level scene, loaded and reloaded through the scene manager: the level controller, the
// account, analytics, the level data manager and the level-completed screen.
class LevelCompletedUITest : public ::testing::Test {
protected:
    void Launch(int balance) {
        save.Store().SetInt("FIRSTPLAY", 1);
        save.Store().SetInt("CURRENCY_IN_ACCOUNT", balance);
        engine.emplace();
        engine->Scenes().Register("level", [this](engine::Scene&) {
            ++loads;
            engine::GameObject& root = engine::GameObject::Create("Level");
            root.AddComponent<LevelController>();
            root.AddComponent<CurrencyManager>();
            root.AddComponent<Pelloria::Controllers::AnalyticsController>();
            root.AddComponent<Pelloria::Controllers::LevelDataManager>();
            root.AddComponent<Corvane::Core::CVMasterAudio>().m_ButtonSFX = "Click";
            screen = &hud_test::MakePanel<LevelCompletedUI>(
                "LevelCompleted", [this](LevelCompletedUI& panel, engine::GameObject& content) {
                    engine::Transform& parent = content.GetTransform();
                    panel.m_AnimateInDuration = 0.3f;
                    panel.m_CollectMoneySfx = "Coins";
                    engine::GameObject& next = engine::CreateUIObject("Next", &parent);
                    next.AddComponent<engine::Image>();
                    panel.m_NextButton = next.AddComponent<engine::Button>();
                    auto label = [&](const char* name) {
                        return engine::ObjectRef<engine::Label>(
                            engine::CreateUIObject(name, &parent).AddComponent<engine::Label>());
                    };
                    panel.m_TotalRewardedAmountText = label("Reward");
                    panel.m_TotalCurrencyText = label("Balance");
                    engine::GameObject& container = engine::CreateUIObject("ShineContainer", &parent);
                    panel.m_RadialShineContainer = container.GetTransform();
                    panel.m_RadialShine =
                        engine::CreateUIObject("Shine", &container.GetTransform()).GetTransform();
                    panel.m_TotalMoneyRewardedContainer =
                        engine::CreateUIObject("RewardBlock", &parent).GetTransform();
                    panel.m_MoneyPlaceholder =
                        engine::CreateUIObject("BalanceBlock", &parent).GetComponent<engine::RectTransform>();
                    gems.emplace(&parent);
                    panel.m_MoneyCollectionParticle = gems->effect;
                });
        });
        engine->Scenes().LoadScene("level");
        Wait(0.01);
    }
    void Wait(double seconds) { engine->Run(static_cast<int>(seconds * 100.0 + 0.5), 0.01); }
    // Waits until the level scene has been loaded again since `before` loads. (Counted, not
    // told by the account's address: the new account may be made where the old one was.)
    void WaitForReload(int before) {
        for (int i = 0; i < 100 && loads == before; ++i) {
            Wait(0.01);
        }
        ASSERT_GT(loads, before) << "the scene was not reloaded";
        Wait(0.01); // its start: Idle
    }
    int Stored() { return save.Store().GetInt("CURRENCY_IN_ACCOUNT", -1); }
    std::vector<float> Rewards() const {
        std::vector<float> amounts;
        for (const engine::AnalyticsEvent& event : analytics.Events()) {
            if (const auto* resource = std::get_if<engine::ResourceEvent>(&event);
                resource && resource->itemId == "LevelEndBonus") {
                EXPECT_EQ(resource->flow, engine::ResourceFlow::Source);
                EXPECT_EQ(resource->currency, "Money");
                amounts.push_back(resource->amount);
            }
        }
        return amounts;
    }
    engine::Button& Next() const { return *screen->m_NextButton; }
    float Scale(const engine::Transform& t) const { return t.LocalScale().x; }

    game_test::SavedGame save;
    game_test::RecordedSound sound{"Click", "Coins"};
    game_test::CapturedAnalytics analytics;
    std::optional<engine::Engine> engine;
    LevelCompletedUI* screen = nullptr;
    int loads = 0; // of the level scene
    std::optional<Gems> gems;
};

TEST_F(LevelCompletedUITest, PresentsTheRewardThenCollectsItAndLoadsTheNextLevel) {
    Launch(2500);
    LevelController::Current()->SetCurrentLevelState(LevelStateCollectionBase::Completed);
    ASSERT_TRUE(screen->IsVisible());
    EXPECT_EQ(screen->m_TotalRewardedAmountText->Text(), std::string(REWARD_PREFIX) + "1K");
    EXPECT_EQ(screen->m_TotalCurrencyText->Text(), "$2.5K");
    EXPECT_EQ(Scale(Next().GetTransform()), 0.0f);
    EXPECT_FALSE(Next().Interactable());
    EXPECT_EQ(Scale(*screen->m_RadialShineContainer), 0.0f);
    EXPECT_EQ(Scale(screen->m_MoneyPlaceholder->GetTransform()), 0.0f);

    // The shine pops in after 1.7 s and then turns to 180° every 2 s, starting over each time.
    Wait(1.65);
    EXPECT_EQ(Scale(*screen->m_RadialShineContainer), 0.0f);
    Wait(0.45 + 1.0); // 3.1 s
    EXPECT_FLOAT_EQ(Scale(*screen->m_RadialShineContainer), 1.0f);
    EXPECT_NEAR(TurnAboutZ(*screen->m_RadialShine), 90.0f, 4.0f);
    EXPECT_FLOAT_EQ(Scale(screen->m_MoneyPlaceholder->GetTransform()), 1.0f);
    EXPECT_NEAR(Scale(*screen->m_TotalMoneyRewardedContainer), 1.5f, 0.01f) << "the reward pulses";
    Wait(1.2); // 4.3 s
    EXPECT_FLOAT_EQ(Scale(*screen->m_TotalMoneyRewardedContainer), 1.0f);
    EXPECT_GT(Scale(Next().GetTransform()), 0.0f);
    EXPECT_FALSE(Next().Interactable()) << "usable once its pop is over, 4.4 s after the show";
    Wait(0.2);
    EXPECT_TRUE(Next().Interactable());
    Wait(0.6); // 5.1 s: 3 s into the turning, 1 s into its second turn
    EXPECT_NEAR(TurnAboutZ(*screen->m_RadialShine), 90.0f, 4.0f);

    Next().Click();
    EXPECT_FALSE(Next().Interactable());
    EXPECT_TRUE(gems->system->IsPlaying());
    EXPECT_EQ(gems->field->Gravity, 0.0f) << "the gems spread freely first";
    EXPECT_EQ(sound.Played("Click").size(), 1u);
    Wait(0.35);
    EXPECT_EQ(Scale(Next().GetTransform()), 0.0f);
    EXPECT_EQ(Scale(*screen->m_RadialShineContainer), 0.0f);
    EXPECT_EQ(gems->system->ParticleCount(), 12);
    Wait(0.2); // 0.55 s
    EXPECT_EQ(gems->field->Gravity, 7.0f) << "then they are drawn in";

    Wait(0.8); // 1.35 s
    EXPECT_TRUE(sound.Played("Coins").empty());
    EXPECT_EQ(screen->m_TotalCurrencyText->Text(), "$2.5K");
    Wait(0.1); // 1.45 s
    EXPECT_EQ(sound.Played("Coins"), std::vector<float>{1.0f});
    EXPECT_GT(Scale(screen->m_TotalCurrencyText->GetTransform()), 1.0f);
    Wait(0.4); // 1.85 s: counted up, not yet credited
    EXPECT_EQ(screen->m_TotalCurrencyText->Text(), "$3.5K");
    EXPECT_EQ(CurrencyManager::Instance->TotalCurrencyInAccount(), 2500);
    EXPECT_EQ(Stored(), 2500);
    Wait(0.65); // 2.5 s
    EXPECT_FLOAT_EQ(Scale(screen->m_TotalCurrencyText->GetTransform()), 1.0f);
    EXPECT_EQ(Stored(), 2500);
    EXPECT_TRUE(Rewards().empty());

    const int before = loads;
    Wait(0.15); // 2.65 s: credited, reported, and the scene reloads
    EXPECT_EQ(Stored(), 3500);
    EXPECT_EQ(Rewards(), std::vector<float>{1000.0f});
    WaitForReload(before);
    EXPECT_EQ(CurrencyManager::Instance->TotalCurrencyInAccount(), 3500);
    EXPECT_EQ(save.Store().GetInt("cln_", -1), 2) << "the next level";
    EXPECT_FALSE(screen->IsVisible()) << "the new scene's screen waits for its own completion";
}

// However often the player taps, each completed level pays the reward once; a restart finds
// the balance in the save.
TEST_F(LevelCompletedUITest, EachCompletedLevelAddsExactlyOneReward) {
    Launch(0);
    for (int completed = 1; completed <= 2; ++completed) {
        LevelController::Current()->SetCurrentLevelState(LevelStateCollectionBase::Completed);
        Wait(4.6);
        Next().Click();
        Next().Click();
        screen->OnNextButtonClick();
        Wait(1.9);
        EXPECT_EQ(screen->m_TotalCurrencyText->Text(), "$" + std::to_string(completed) + "K");
        const int before = loads;
        Wait(0.8);
        WaitForReload(before);
        EXPECT_EQ(Stored(), 1000 * completed);
        EXPECT_EQ(Rewards(), std::vector<float>(static_cast<std::size_t>(completed), 1000.0f));
    }
    engine.reset();
    save.Reopen();
    EXPECT_EQ(Stored(), 2000);
}

// The gems' delay runs on real time: it ends on time even while the game is paused.
TEST(MoneyCollectionParticleTest, GemsSpreadFreelyThenTheFieldDrawsThemIn) {
    engine::Engine engine;
    Gems gems;
    engine.Tick(0.01);
    engine::Time::SetTimeScale(0.0f);
    gems.effect->ShowGems();
    EXPECT_EQ(gems.field->Gravity, 0.0f);
    EXPECT_TRUE(gems.system->IsPlaying());
    engine.Run(45, 0.01);
    EXPECT_EQ(gems.field->Gravity, 0.0f);
    gems.effect->ShowGems(); // again: the spread starts over
    engine.Run(45, 0.01);
    // Now 0.90 s after the first call but 0.45 s after the second. Had the first delay kept
    // running, the force would have been 7 since 0.5 s.
    EXPECT_EQ(gems.field->Gravity, 0.0f);
    engine.Run(10, 0.01);
    EXPECT_EQ(gems.field->Gravity, 7.0f);
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
