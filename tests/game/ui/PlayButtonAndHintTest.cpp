// The two ways from Idle into play: the returning player's play button, and the new player's
// blinking joystick hint, which lets touches through to the joystick and ends with a real drag.
#include "game/ui/LevelStartTutorialUI.h"
#include "game/ui/PlayButtonUI.h"

#include "tests/engine/ui/UiTestSupport.h"
#include "tests/game/ui/HudTestSupport.h"

#include <algorithm>
#include <string>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelStateCollection;

// A level with a joystick (range 100 canvas units) low in the middle, the hint over it on a
// canvas drawn above, and the play button in the middle of the screen. Fingers go through the
// event system's hit test.
struct Scene : hud_test::HudScene {
    explicit Scene(bool firstPlay) : HudScene(firstPlay) {
        system = &engine::CreateUIObject("EventSystem").AddComponent<engine::EventSystem>();
        engine::Canvas& hud = uitest::MakeCanvas("HUD");
        engine::Image& stick = uitest::MakeImage("Stick", hud.GetTransform(), {300, 300}, {0, -600});
        joystick = &stick.GetGameObject().AddComponent<engine::Joystick>();
        joystick->HandleRange = 100.0f;

        hint = &hud_test::MakePanel<LevelStartTutorialUI>(
            "Hint", [this](LevelStartTutorialUI& panel, engine::GameObject& content) {
                content.GetComponent<engine::Canvas>()->SortOrder = 10;
                content.SetActive(false); // the scene keeps the hint hidden
                panel.m_AnimateInDuration = 0.2f;
                panel.m_AnimateOutDuration = 0.2f;
                hand = &uitest::MakeImage("Hand", content.GetTransform(), {400, 400}, {0, -600});
                text = &uitest::MakeElement("Text", content.GetTransform(), {})
                            .GetGameObject()
                            .AddComponent<engine::Label>();
                text->SetText("Drag to play");
                panel.m_TutorialText = text;
                panel.m_DragTextOpacity = {0.2f, 1.0f};
                panel.m_DragTextBlinkDuration = 1.0f;
                panel.m_Joystick = joystick;
            });
        play = &hud_test::MakePanel<PlayButtonUI>(
            "Play", [this](PlayButtonUI& panel, engine::GameObject& content) {
                panel.m_AnimateInDuration = 0.2f;
                panel.m_AnimateOutDuration = 0.3f;
                engine::Image& image = uitest::MakeImage("Next", content.GetTransform(), {300, 150});
                panel.m_Next = image.GetGameObject().AddComponent<engine::Button>();
            });
        engine.Run(1);
    }
    void TestBody() override {}

    void Press(glm::vec2 deflection) {
        system->Feed({.id = 1, .phase = engine::PointerPhase::Began, .position = stickAt});
        MoveTo(deflection);
    }
    // Moves the held finger to a deflection of the joystick (fractions of its range).
    void MoveTo(glm::vec2 deflection) {
        system->Feed(
            {.id = 1, .phase = engine::PointerPhase::Moved, .position = stickAt + deflection * 100.0f});
        engine.Run(1);
    }
    void Lift() {
        system->Feed({.id = 1, .phase = engine::PointerPhase::Ended, .position = stickAt});
        engine.Run(1);
    }
    void TapPlay() {
        system->Feed({.id = 2, .phase = engine::PointerPhase::Began, .position = playAt});
        system->Feed({.id = 2, .phase = engine::PointerPhase::Ended, .position = playAt});
    }
    bool Started() const { return level->CurrentState() == LevelStateCollectionBase::Started; }

    engine::EventSystem* system = nullptr;
    engine::Joystick* joystick = nullptr;
    LevelStartTutorialUI* hint = nullptr;
    engine::Image* hand = nullptr;
    engine::Label* text = nullptr;
    PlayButtonUI* play = nullptr;

    const glm::vec2 stickAt{540, 360};
    const glm::vec2 playAt{540, 960};
};

// Drags below the threshold (squared length under 0.2) leave the hint blinking; the last drag of
// each case reaches it and starts the level.
struct DragCase {
    const char* name;
    glm::vec2 ending;
};
class FirstPlayHintTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(FirstPlayHintTest, NoPlayButtonAndTheHintEndsWithADragPastTheThreshold) {
    Scene s(true);
    s.Wait(0.3);
    EXPECT_EQ(s.level->CurrentState(), LevelStateCollectionBase::Idle);
    EXPECT_FALSE(s.play->IsVisible()) << "no play button on a first play";
    s.Wait(2.0); // 2.3 s after the start
    EXPECT_FALSE(s.hint->IsVisible());
    s.Wait(0.3);
    ASSERT_TRUE(s.hint->IsVisible());
    EXPECT_TRUE(s.hint->TutorialRunning());
    s.Wait(0.3); // shown: from now on touches pass through

    const glm::vec2 belowThreshold[] = {{0.0f, 0.4f}, {0.44f, 0.0f}, {-0.3f, 0.3f}};
    for (glm::vec2 drag : belowThreshold) {
        s.Press(drag);
        EXPECT_NEAR(glm::length(s.joystick->Direction()), glm::length(drag), 1e-4f)
            << "the touch on the hint reached the joystick beneath";
        EXPECT_FALSE(s.Started()) << drag.x << "," << drag.y;
        EXPECT_TRUE(s.hint->TutorialRunning());
        s.Lift();
    }
    s.Press(GetParam().ending);
    EXPECT_TRUE(s.Started());
    EXPECT_FALSE(s.hint->TutorialRunning());
    s.Wait(0.3);
    EXPECT_FALSE(s.hint->IsVisible());
    EXPECT_FALSE(s.play->IsVisible()) << "Started shows no play button";
    s.Lift();
    s.Wait(2.5);
    EXPECT_FALSE(s.hint->IsVisible()) << "on a first play Started does not offer the hint again";
}

INSTANTIATE_TEST_SUITE_P(Drags, FirstPlayHintTest,
                         ::testing::Values(DragCase{"HalfUp", {0.0f, 0.5f}},       // 0.25
                                           DragCase{"JustPast", {0.45f, 0.0f}},    // 0.2025
                                           DragCase{"Diagonal", {-0.3f, -0.35f}}), // 0.2125
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             return std::string(info.param.name);
                         });

// While the hint appears it lies over the joystick and takes touches; once shown it lets them
// through. A finger already on the joystick when it appears is forgotten, so only a new drag ends
// the hint.
TEST(LevelStartHint, LetsTouchesThroughOnceShownAndIgnoresAFingerAlreadyDown) {
    Scene s(true);
    s.Wait(2.2);
    s.Press({0.0f, 1.0f}); // held at full deflection while the hint comes
    ASSERT_FLOAT_EQ(s.joystick->Direction().y, 1.0f);
    s.Wait(0.3);
    ASSERT_TRUE(s.hint->IsVisible());
    EXPECT_EQ(engine::EventSystem::Topmost(s.stickAt), &s.hand->GetGameObject())
        << "while appearing the hint is over the joystick and blocks";
    EXPECT_EQ(s.joystick->Direction(), glm::vec2(0.0f)) << "showing put the joystick at rest";
    s.MoveTo({0.0f, 0.9f});
    EXPECT_EQ(s.joystick->Direction(), glm::vec2(0.0f)) << "the old finger no longer steers";
    EXPECT_TRUE(s.hint->TutorialRunning());
    s.Lift();

    s.Wait(0.3);
    EXPECT_EQ(engine::EventSystem::Topmost(s.stickAt), &s.joystick->GetGameObject());
    EXPECT_FALSE(s.hint->m_Panel->Interactable);
    s.Press({0.0f, 0.6f});
    EXPECT_TRUE(s.Started());
}

TEST(LevelStartHint, BlinksBetweenTheTwoOpacitiesUntilItEnds) {
    Scene s(true);
    s.Wait(2.5);
    ASSERT_TRUE(s.hint->TutorialRunning());
    EXPECT_GT(s.text->Color.a, 0.95f) << "the blink starts at the full alpha";
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) { // three blinks
        s.engine.Run(1, 0.01);
        lowest = std::min(lowest, s.text->Color.a);
        highest = std::max(highest, s.text->Color.a);
        ASSERT_GE(s.text->Color.a, 0.2f - 1e-4f);
        ASSERT_LE(s.text->Color.a, 1.0f + 1e-4f);
    }
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.95f);
    EXPECT_FLOAT_EQ(s.text->Color.r, 1.0f) << "only the alpha blinks";

    s.hint->StopTutorialAnimation();
    const float stoppedAt = s.text->Color.a;
    s.Wait(0.5);
    EXPECT_FLOAT_EQ(s.text->Color.a, stoppedAt);
    EXPECT_FALSE(s.hint->IsVisible());
    s.Press({0.0f, 1.0f});
    EXPECT_FALSE(s.Started()) << "a stopped hint starts nothing";
}

TEST(PlayButton, StartsTheLevelOnlyAfterItsHideAnimation) {
    Scene s(false);
    s.Wait(0.3);
    ASSERT_TRUE(s.play->IsVisible());
    EXPECT_FALSE(s.hint->IsVisible());
    game_test::RecordedSound sound({"click"});
    engine::GameObject::Create("Audio").AddComponent<Corvane::Core::CVMasterAudio>().m_ButtonSFX = "click";
    s.engine.Run(1);

    s.TapPlay();
    s.TapPlay(); // the button went non-interactable with the first tap
    EXPECT_EQ(sound.Played("click").size(), 1u);
    s.Wait(0.25);
    EXPECT_EQ(s.level->CurrentState(), LevelStateCollectionBase::Idle)
        << "started before the button was gone";
    EXPECT_TRUE(s.play->IsVisible());
    s.Wait(0.1);
    EXPECT_TRUE(s.Started());
    EXPECT_FALSE(s.play->IsVisible());
    EXPECT_FALSE(s.hint->CanShowTutorial);
    s.Wait(2.5);
    EXPECT_FALSE(s.hint->IsVisible()) << "the button's player is not offered the hint";

    s.level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    s.level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    s.Wait(0.3);
    EXPECT_TRUE(s.play->IsVisible()) << "every Idle shows the button";
}

// A returning player whose level started without the button is offered the hint after 2 s of
// real time, unless steering cleared CanShowTutorial meanwhile.
TEST(LevelStartHint, OfferedTwoSecondsAfterAStartWithoutThePlayButton) {
    for (bool steeredMeanwhile : {false, true}) {
        SCOPED_TRACE(steeredMeanwhile);
        Scene s(false);
        s.Wait(0.3);
        s.level->SetCurrentLevelState(LevelStateCollectionBase::Started);
        engine::Time::SetTimeScale(0.0f); // the delay runs on real time
        s.Wait(1.9);
        EXPECT_FALSE(s.hint->IsVisible());
        if (steeredMeanwhile) {
            s.hint->CanShowTutorial = false;
        }
        s.Wait(0.2);
        EXPECT_EQ(s.hint->IsVisible(), !steeredMeanwhile);
        engine::Time::SetTimeScale(1.0f);
        if (!steeredMeanwhile) {
            s.Wait(0.3);
            s.Press({0.5f, 0.0f});
            EXPECT_FALSE(s.hint->TutorialRunning());
            EXPECT_TRUE(s.Started());
            s.Wait(0.3);
            EXPECT_FALSE(s.hint->IsVisible());
        }
    }
}

} // namespace
