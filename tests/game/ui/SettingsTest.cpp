// The settings icon, the settings screen and its two switches: what a fresh install shows, what a
// flip changes and saves, what survives a restart of the real save file, and the guards against
// quick repeated taps.
#include "game/ui/CustomToggleButton.h"
#include "game/ui/SettingIconUI.h"
#include "game/ui/SettingUI.h"

#include "engine/haptics/recording/RecordingHaptics.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/VibrationController.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/game/ui/HudTestSupport.h"

#include <vector>

namespace {

using Corvane::Core::CVMasterAudio;
using Corvane::Core::LevelStateCollectionBase;
using Corvane::Utilities::VibrationController;
using Pelloria::Level::LevelStateCollection;

const glm::vec4 ON_COLOR{0.2f, 0.8f, 0.3f, 1.0f};
const glm::vec4 OFF_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float KNOB_OFFSET = 40.0f;

// A switch as the scene builds it: a track image with its button, and a knob inside.
CustomToggleButton& MakeSwitch(const char* name, engine::Transform& parent, glm::vec2 position) {
    engine::Image& track = uitest::MakeImage(name, parent, {160, 80}, position);
    auto& toggle = track.GetGameObject().AddComponent<CustomToggleButton>();
    toggle.m_ToggleButton = track.GetGameObject().AddComponent<engine::Button>();
    toggle.m_ToggleImage = track;
    toggle.m_Handles = uitest::MakeElement("Knob", track.GetTransform(), {.size = {60, 60}});
    toggle.m_HandlesXOffset = KNOB_OFFSET;
    toggle.m_ToggleOnColor = ON_COLOR;
    toggle.m_ToggleOffColor = OFF_COLOR;
    return toggle;
}

float KnobX(const CustomToggleButton& toggle) {
    return toggle.m_Handles->AnchoredPosition.x;
}

// The track shows `colour` (up to the rounding of the tween's last step).
::testing::AssertionResult TrackIs(const CustomToggleButton& toggle, glm::vec4 colour) {
    const glm::vec4 shown = toggle.m_ToggleImage->Color;
    if (glm::distance(shown, colour) < 1e-5f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "track " << shown.r << "," << shown.g << "," << shown.b << "," << shown.a;
}

// A returning player's level with the icon and the closed settings screen, a click sound and a
// haptics device. Taps go through the event system's hit test.
class SettingsTest : public hud_test::HudScene {
protected:
    SettingsTest() {
        VibrationController::ResetStaticState();
        _previousHaptics = engine::Haptics::SetCurrent(&haptics);
        system = &engine::CreateUIObject("EventSystem").AddComponent<engine::EventSystem>();
        engine::GameObject::Create("Audio").AddComponent<CVMasterAudio>().m_ButtonSFX = "click";
        BuildScreens();
    }
    ~SettingsTest() override {
        engine::Haptics::SetCurrent(_previousHaptics);
        CVMasterAudio::SetAsEnabled(true);
        VibrationController::ResetStaticState();
    }

    void BuildScreens() {
        icon = &hud_test::MakePanel<SettingIconUI>("Icon", [this](SettingIconUI& panel,
                                                                  engine::GameObject& content) {
            panel.m_AnimateInDuration = 0.2f;
            panel.m_AnimateOutDuration = 0.2f;
            engine::Image& gear = uitest::MakeImage("Gear", content.GetTransform(), {150, 150}, {400, 800});
            panel.m_SettingButton = gear.GetGameObject().AddComponent<engine::Button>();
        });
        settings = &hud_test::MakePanel<SettingUI>("Settings", [this](SettingUI& panel,
                                                                      engine::GameObject& content) {
            panel.m_AnimateInDuration = 0.2f;
            panel.m_AnimateOutDuration = 0.2f;
            content.SetActive(false); // the scene keeps the screen closed, so its switches start late
            panel.m_SoundToggleButton = sound = &MakeSwitch("Sound", content.GetTransform(), {0, 200});
            panel.m_HapticToggleButton = haptic = &MakeSwitch("Haptic", content.GetTransform(), {0, 0});
            engine::Image& close = uitest::MakeImage("Close", content.GetTransform(), {120, 120}, {0, -400});
            panel.m_CloseButton = close.GetGameObject().AddComponent<engine::Button>();
        });
        _closes = settings->OnCloseButtonClicked.Subscribe([this] { ++closes; });
        _opens = icon->OnSettingButtonClicked.Subscribe([this] { ++opens; });
        _soundFlips = settings->OnSountOptionChanged.Subscribe([this](bool on) { soundFlips.push_back(on); });
        Wait(0.3); // the icon has appeared and takes taps
    }
    // Quits and relaunches: the scene goes, the facades are back to their launch state, the save
    // file is closed and opened again, and the scene is built anew.
    void Restart() {
        engine::Object::DestroyImmediate(&icon->GetGameObject());
        engine::Object::DestroyImmediate(&settings->GetGameObject());
        CVMasterAudio::SetAsEnabled(true);
        VibrationController::ResetStaticState();
        save.Reopen();
        opens = closes = 0;
        soundFlips.clear();
        BuildScreens();
    }

    void Tap(glm::vec2 at) {
        system->Feed({.id = 1, .phase = engine::PointerPhase::Began, .position = at});
        system->Feed({.id = 1, .phase = engine::PointerPhase::Ended, .position = at});
    }
    void OpenScreen() {
        Tap(iconAt);
        Wait(0.3);
        ASSERT_TRUE(settings->IsShowingSettingPanel());
    }

    engine::RecordingHaptics haptics;
    game_test::RecordedSound audio{"click"};
    engine::EventSystem* system = nullptr;
    SettingIconUI* icon = nullptr;
    SettingUI* settings = nullptr;
    CustomToggleButton* sound = nullptr;
    CustomToggleButton* haptic = nullptr;
    int opens = 0;
    int closes = 0;
    std::vector<bool> soundFlips;

    // Screen positions (1080 x 1920, canvas centre at 540, 960).
    const glm::vec2 iconAt{940, 1760};
    const glm::vec2 soundAt{540, 1160};
    const glm::vec2 hapticAt{540, 960};
    const glm::vec2 closeAt{540, 560};

private:
    engine::Haptics* _previousHaptics = nullptr;
    engine::ScopedConnection _closes, _opens, _soundFlips;
};

TEST_F(SettingsTest, AFreshInstallHasSoundOnAndHapticsOffAndTheSwitchesShowIt) {
    EXPECT_TRUE(CVMasterAudio::_audioEnabled);
    EXPECT_FALSE(VibrationController::IsEnabled);
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_FALSE(settings->IsVisible());
    EXPECT_FALSE(save.Store().HasKey(SettingUI::CURRENT_SOUND_STATUS)) << "loading writes nothing";
    EXPECT_FALSE(save.Store().HasKey(SettingUI::CURRENT_HAPTIC_STATUS));

    OpenScreen();
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_TRUE(sound->IsOn());
    EXPECT_FLOAT_EQ(KnobX(*sound), KNOB_OFFSET);
    EXPECT_TRUE(TrackIs(*sound, ON_COLOR));
    // The haptics switch was set to off before its own start ran (its object was switched on
    // only now); it still reads off, and its first tap turns haptics on.
    EXPECT_FALSE(haptic->IsOn());
    EXPECT_FLOAT_EQ(KnobX(*haptic), -KNOB_OFFSET);
    EXPECT_TRUE(TrackIs(*haptic, OFF_COLOR));

    Tap(hapticAt);
    Wait(0.2);
    EXPECT_TRUE(haptic->IsOn());
    EXPECT_TRUE(VibrationController::IsEnabled);
    EXPECT_EQ(save.Store().GetInt(SettingUI::CURRENT_HAPTIC_STATUS, -1), 1);
    VibrationController::PlaySelection();
    EXPECT_EQ(haptics.Count(engine::HapticPreset::Selection), 1);
}

// A switch nobody set starts on; one set before its start keeps that state, whichever it is, and
// its first tap reports the opposite.
TEST_F(SettingsTest, ASwitchKeepsAModeSetBeforeItsStart) {
    struct Case {
        const char* name;
        int setBeforeStart; // -1: not set
        bool isOnAtStart;
    };
    const Case cases[] = {{"unset", -1, true}, {"set off", 0, false}, {"set on", 1, true}};
    engine::Canvas& canvas = uitest::MakeCanvas("Loose");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& holder = engine::CreateUIObject("Holder", &canvas.GetTransform());
        holder.SetActive(false);
        CustomToggleButton& toggle = MakeSwitch("Switch", holder.GetTransform(), {0, 0});
        std::vector<bool> reported;
        engine::ScopedConnection c1 =
            toggle.OnValueChanged.Subscribe([&](bool on) { reported.push_back(on); });
        if (c.setBeforeStart >= 0) {
            toggle.SetToggleMode(c.setBeforeStart == 1);
        }
        holder.SetActive(true);
        engine.Run(1);
        EXPECT_EQ(toggle.IsOn(), c.isOnAtStart);
        EXPECT_TRUE(reported.empty()) << "setting the mode raises nothing";
        toggle.m_ToggleButton->Click();
        EXPECT_EQ(reported, std::vector<bool>{!c.isOnAtStart});
        engine::Object::DestroyImmediate(&holder);
    }
}

TEST_F(SettingsTest, SoundTurnedOffIsSavedAndStaysOffAfterARestart) {
    OpenScreen();
    const std::size_t clicksBefore = audio.Played("click").size();
    Tap(soundAt);
    EXPECT_EQ(soundFlips, std::vector<bool>{false});
    EXPECT_FALSE(settings->IsSoundStatusOn());
    EXPECT_FALSE(CVMasterAudio::_audioEnabled);
    EXPECT_EQ(save.Store().GetInt(SettingUI::CURRENT_SOUND_STATUS, -1), 0);
    EXPECT_EQ(audio.Played("click").size(), clicksBefore) << "the switch went silent before its click";
    Tap(hapticAt);
    EXPECT_EQ(save.Store().GetInt(SettingUI::CURRENT_HAPTIC_STATUS, -1), 1);

    Restart();
    EXPECT_FALSE(CVMasterAudio::_audioEnabled);
    EXPECT_TRUE(VibrationController::IsEnabled);
    CVMasterAudio::Play("click");
    CVMasterAudio::ButtonClick();
    Tap(iconAt);
    Wait(0.3);
    EXPECT_EQ(audio.Played("click").size(), clicksBefore) << "no sound after the restart";
    EXPECT_FALSE(sound->IsOn());
    EXPECT_FLOAT_EQ(KnobX(*sound), -KNOB_OFFSET);
    EXPECT_TRUE(TrackIs(*sound, OFF_COLOR));
    EXPECT_TRUE(haptic->IsOn());
    EXPECT_FLOAT_EQ(KnobX(*haptic), KNOB_OFFSET);

    Tap(soundAt); // the first tap after the restart turns sound back on
    EXPECT_EQ(soundFlips, std::vector<bool>{true});
    EXPECT_TRUE(CVMasterAudio::_audioEnabled);
    EXPECT_EQ(save.Store().GetInt(SettingUI::CURRENT_SOUND_STATUS, -1), 1);
    EXPECT_EQ(audio.Played("click").size(), clicksBefore + 1);
}

// Only 1 means on: a stored value the game never writes reads as off, for both settings.
TEST_F(SettingsTest, AnyStoredValueOtherThanOneReadsAsOff) {
    save.Store().SetInt(SettingUI::CURRENT_SOUND_STATUS, 2);
    save.Store().SetInt(SettingUI::CURRENT_HAPTIC_STATUS, 7);
    Restart();
    EXPECT_FALSE(CVMasterAudio::_audioEnabled);
    EXPECT_FALSE(VibrationController::IsEnabled);
    EXPECT_FALSE(settings->IsSoundStatusOn());
}

TEST_F(SettingsTest, TwoQuickIconTapsOpenTheScreenOnce) {
    Tap(iconAt);
    engine.Run(1);
    Tap(iconAt); // the icon is already going away
    EXPECT_EQ(opens, 1);
    Wait(0.3);
    ASSERT_FLOAT_EQ(settings->m_Panel->Alpha, 1.0f);
    icon->OnSettingButtonClicked.Raise(); // an open request while open is ignored
    EXPECT_FLOAT_EQ(settings->m_Panel->Alpha, 1.0f) << "the screen replayed its show";
    EXPECT_FALSE(icon->IsVisible());
    EXPECT_EQ(audio.Played("click").size(), 1u);

    Tap(closeAt);
    settings->InvokeOnCloseButtonClicked(); // a second close while closing is ignored
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(settings->IsShowingSettingPanel());
    EXPECT_EQ(audio.Played("click").size(), 2u);
    Wait(0.3);
    EXPECT_FALSE(settings->IsVisible());
    EXPECT_TRUE(icon->IsVisible()) << "closing brings the icon back";

    Tap(iconAt); // and the screen opens again
    Wait(0.3);
    EXPECT_TRUE(settings->IsShowingSettingPanel());
    EXPECT_TRUE(settings->IsVisible());
}

TEST_F(SettingsTest, TwoSwitchTapsWithinATenthOfASecondEndInTheSecondTapsState) {
    OpenScreen();
    Tap(soundAt);
    Wait(0.03);
    const float midway = KnobX(*sound);
    EXPECT_LT(midway, KNOB_OFFSET);
    EXPECT_GT(midway, -KNOB_OFFSET);
    Tap(soundAt);
    Wait(0.02);
    EXPECT_GT(KnobX(*sound), midway) << "the second tap turned the knob back at once";
    Wait(0.2);
    EXPECT_TRUE(sound->IsOn());
    EXPECT_FLOAT_EQ(KnobX(*sound), KNOB_OFFSET);
    EXPECT_TRUE(TrackIs(*sound, ON_COLOR));
    EXPECT_EQ(soundFlips, (std::vector<bool>{false, true}));
    EXPECT_TRUE(CVMasterAudio::_audioEnabled);
    EXPECT_EQ(save.Store().GetInt(SettingUI::CURRENT_SOUND_STATUS, -1), 1);
}

// Idle shows the icon, the end screens hide it, play leaves it alone; closing the screen shows
// it whatever the level state.
TEST_F(SettingsTest, TheIconFollowsTheLevelAndComesBackWhenTheScreenCloses) {
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    Wait(0.3);
    EXPECT_TRUE(icon->IsVisible());
    level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    Wait(0.3);
    EXPECT_FALSE(icon->IsVisible());
    level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    Wait(0.3);
    EXPECT_TRUE(icon->IsVisible());

    OpenScreen();
    level->SetCurrentLevelState(LevelStateCollectionBase::Completed);
    Wait(0.3);
    EXPECT_FALSE(icon->IsVisible());
    Tap(closeAt);
    Wait(0.3);
    EXPECT_TRUE(icon->IsVisible());
}

} // namespace
