#include "app/Screens.h"

#include "app/UIBuild.h"
#include "app/content/UiArt.h"

#include "engine/render/ParticleForceField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Joystick.h"
#include "game/ui/CustomToggleButton.h"
#include "game/ui/CycleEndReportData.h"
#include "game/ui/CycleEndReportItem.h"
#include "game/ui/CycleEndUI.h"
#include "game/ui/LevelCompletedUI.h"
#include "game/ui/LevelStartTutorialUI.h"
#include "game/ui/MoneyCollectionParticle.h"
#include "game/ui/PlayButtonUI.h"
#include "game/ui/SettingIconUI.h"
#include "game/ui/SettingUI.h"

#include <memory>

namespace harvest {
namespace {

// Over the HUD; the settings over the end screens; the hint over the joystick.
constexpr int ICON_SORT_ORDER = 10;
constexpr int PLAY_SORT_ORDER = 12;
constexpr int SCREEN_SORT_ORDER = 20;
constexpr int SETTINGS_SORT_ORDER = 30;

using Pelloria::FarmLand::TreeType;

TreeType TreeTypeNamed(const std::string& name) {
    constexpr const char* kNames[] = {"None", "Money", "Apple", "Diamond", "Eggplant", "Tomato", "Peach"};
    for (int i = 0; i < 7; ++i) {
        if (name == kNames[i]) {
            return static_cast<TreeType>(i);
        }
    }
    return TreeType::None;
}

// The report's knowledge of each tree type: the row's look from game.json, the tree template
// from the field's data (the first template of that type).
std::shared_ptr<const CycleEndReportData> MakeReportData(const SceneAssets& assets) {
    auto data = std::make_shared<CycleEndReportData>();
    for (const ReportRowSettings& row : assets.settings.reportRows) {
        const TreeType type = TreeTypeNamed(row.type);
        for (const auto& tree : assets.field.trees) {
            if (tree.type == type) {
                data->m_Items.insert_or_assign(type, PlantDataItem{row.icon, row.name, tree.templateName});
                break;
            }
        }
    }
    return data;
}

UIRect Row(float top, float height, float left = 0.0f, float right = 1.0f) {
    UIRect rect;
    rect.anchorMin = {left, 1.0f};
    rect.anchorMax = {right, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.position = {0.0f, -top};
    rect.size = {0.0f, height};
    return rect;
}

void ComposeCycleEnd(const SceneAssets& assets) {
    const GameSettings& s = assets.settings;
    MakePanel<CycleEndUI>(
        "CycleEndUI", s.cycleEnd, SCREEN_SORT_ORDER, [&](CycleEndUI& panel, Transform& content) {
            engine::Image& total = MakeImage("Total", content, Row(40.0f, 120.0f), glm::vec4(0.0f), false);
            panel.m_TotalMoneyCollectedRect = total.GetGameObject().GetComponent<engine::RectTransform>();
            panel.m_Text = &MakeLabel("Headline", total.GetTransform(), Stretched(), 64.0f, "");

            GameObject& rows = engine::CreateUIObject("Rows", &content);
            Place(rows, Row(200.0f, 140.0f * static_cast<float>(s.cycleEndRowSlots), 0.05f, 0.95f));
            auto& layout = rows.AddComponent<engine::VerticalLayoutGroup>();
            layout.Spacing = 10.0f;
            layout.ChildAlignment = engine::TextAnchor::UpperCenter;
            layout.ControlChildWidth = true;
            layout.ChildForceExpandWidth = true;
            panel.m_VerticalLayoutGroup = &layout;
            for (int i = 0; i < s.cycleEndRowSlots; ++i) {
                engine::Image& slot =
                    MakeImage("Row (" + std::to_string(i) + ")", rows.GetTransform(),
                              Centered({900.0f, 120.0f}), glm::vec4(1.0f, 1.0f, 1.0f, 0.15f), false);
                Transform& at = slot.GetTransform();
                auto& item = slot.GetGameObject().AddComponent<CycleEndReportItem>();
                item.m_ReportItemRect = slot.GetGameObject().GetComponent<engine::RectTransform>();
                UIRect icon;
                icon.anchorMin = icon.anchorMax = {0.0f, 0.5f};
                icon.pivot = {0.0f, 0.5f};
                icon.position = {10.0f, 0.0f};
                icon.size = {100.0f, 100.0f};
                item.m_PlantIcon = &MakeImage("Icon", at, icon, glm::vec4(1.0f), false);
                UIRect title = Stretched();
                title.anchorMin = {0.14f, 0.5f};
                title.anchorMax = {0.5f, 1.0f};
                item.m_TitleText = &MakeLabel("Title", at, title, 40.0f, "");
                UIRect amount = Stretched();
                amount.anchorMin = {0.14f, 0.0f};
                amount.anchorMax = {0.5f, 0.5f};
                item.m_AmountCollectedText = &MakeLabel("Amount", at, amount, 40.0f, "");
                UIRect money = Stretched();
                money.anchorMin = {0.55f, 0.0f};
                item.m_TotalMoneyGainText = &MakeLabel("Money", at, money, 48.0f, "");
                slot.GetGameObject().SetActive(false);
                panel.m_CycleEndReportItems.emplace_back(&item);
            }
            panel.m_CycleEndReportData = MakeReportData(assets);

            engine::Button& next = MakeButton("ContinueButton", content, s.cycleEndContinue, kButtonColor);
            MakeLabel("Text", next.GetTransform(), Stretched(), 56.0f, "CONTINUE");
            panel.m_ContinueButton = &next;
        });
}

void ComposeLevelCompleted(const SceneAssets& assets) {
    const GameSettings& s = assets.settings;
    MakePanel<LevelCompletedUI>(
        "LevelCompletedUI", s.levelCompleted, SCREEN_SORT_ORDER,
        [&](LevelCompletedUI& panel, Transform& content) {
            engine::Image& shineContainer =
                MakeImage("ShineContainer", content, Centered({700.0f, 700.0f}, {0.0f, 200.0f}),
                          glm::vec4(0.0f), false);
            engine::Image& shine = MakeImage("RadialShine", shineContainer.GetTransform(), Stretched(),
                                             glm::vec4(1.0f, 0.95f, 0.6f, 0.5f), false);
            panel.m_RadialShineContainer = &shineContainer.GetTransform();
            panel.m_RadialShine = &shine.GetTransform();

            engine::Image& reward = MakeImage("Reward", content, Centered({600.0f, 160.0f}, {0.0f, 200.0f}),
                                              glm::vec4(0.0f), false);
            panel.m_TotalMoneyRewardedContainer = &reward.GetTransform();
            panel.m_TotalRewardedAmountText =
                &MakeLabel("Amount", reward.GetTransform(), Stretched(), 96.0f, "");

            UIRect balance;
            balance.anchorMin = balance.anchorMax = balance.pivot = {0.0f, 1.0f};
            balance.position = {40.0f, -60.0f};
            balance.size = {320.0f, 100.0f};
            engine::Image& placeholder = MakeImage("Balance", content, balance, kPanelColor, false);
            panel.m_MoneyPlaceholder = placeholder.GetGameObject().GetComponent<engine::RectTransform>();
            panel.m_TotalCurrencyText =
                &MakeLabel("Text", placeholder.GetTransform(), Stretched(), 56.0f, "");

            GameObject& gems = GameObject::Create("Gems", &content);
            auto& particles = gems.AddComponent<engine::ParticleSystem>();
            particles.Main.PlayOnAwake = false;
            particles.Main.Looping = false;
            particles.Main.StartLifetime = engine::ParticleValue::Constant(2.0f);
            particles.Main.UseUnscaledTime = true;
            particles.SetMaxParticles(60);
            GameObject& pull = GameObject::Create("Pull", &content);
            auto& field = pull.AddComponent<engine::ParticleForceField>();
            field.Radius = 20.0f;
            auto& burst = gems.AddComponent<MoneyCollectionParticle>();
            burst.m_ParticleSystem = &particles;
            burst.m_ForceField = &field;
            burst.m_ParticleEmitDuration = s.gemsSpreadSeconds;
            burst.m_ParticleCollectionForce = s.gemsPull;
            panel.m_MoneyCollectionParticle = &burst;
            panel.m_CollectMoneySfx = s.collectMoneySFX;

            engine::Button& next = MakeButton("NextButton", content, s.levelCompletedNext, kButtonColor);
            MakeLabel("Text", next.GetTransform(), Stretched(), 56.0f, "NEXT");
            panel.m_NextButton = &next;
        });
}

CustomToggleButton& MakeToggle(const std::string& name, Transform& parent, const UIRect& rect,
                               const GameSettings& s) {
    engine::Button& button = MakeButton(name, parent, rect, s.toggleOnColor);
    auto& toggle = button.GetGameObject().AddComponent<CustomToggleButton>();
    toggle.m_ToggleButton = &button;
    toggle.m_ToggleImage = button.GetGameObject().GetComponent<engine::Image>();
    engine::Image& knob = MakeImage("Handle", button.GetTransform(), Centered({rect.size.y, rect.size.y}),
                                    glm::vec4(1.0f), false);
    toggle.m_Handles = knob.GetGameObject().GetComponent<engine::RectTransform>();
    toggle.m_HandlesXOffset = s.toggleHandleOffset;
    toggle.m_ToggleOnColor = s.toggleOnColor;
    toggle.m_ToggleOffColor = s.toggleOffColor;
    return toggle;
}

void ComposeSettings(const GameSettings& s) {
    MakePanel<SettingIconUI>(
        "SettingIconUI", s.settingIcon, ICON_SORT_ORDER, [&](SettingIconUI& panel, Transform& content) {
            engine::Button& gear = MakeButton("SettingButton", content, Stretched(), kPanelColor);
            gear.GetGameObject().GetComponent<engine::Image>()->Sprite = content::sprites::Circle;
            UIRect iconRect = Stretched();
            iconRect.size = {-36.0f, -36.0f};
            engine::Image& icon = MakeImage("Icon", gear.GetTransform(), iconRect, glm::vec4(1.0f), false);
            icon.Sprite = content::sprites::Gear;
            icon.PreserveAspect = true;
            panel.m_SettingButton = &gear;
        });
    MakeClosedPanel<SettingUI>(
        "SettingUI", s.settingScreen, SETTINGS_SORT_ORDER, [&](SettingUI& panel, Transform& content) {
            panel.m_CloseButton = &MakeButton("CloseButton", content, s.settingClose, kButtonColor);
            MakeLabel("Text", panel.m_CloseButton->GetTransform(), Stretched(), 48.0f, "X");
            UIRect soundLabel = s.soundToggle;
            soundLabel.position.x -= soundLabel.size.x + 40.0f;
            soundLabel.size.x *= 2.0f;
            MakeLabel("SoundLabel", content, soundLabel, 48.0f, "Sound");
            panel.m_SoundToggleButton = &MakeToggle("SoundToggle", content, s.soundToggle, s);
            UIRect hapticLabel = s.hapticToggle;
            hapticLabel.position.x -= hapticLabel.size.x + 40.0f;
            hapticLabel.size.x *= 2.0f;
            MakeLabel("HapticLabel", content, hapticLabel, 48.0f, "Vibration");
            panel.m_HapticToggleButton = &MakeToggle("HapticToggle", content, s.hapticToggle, s);
        });
}

void ComposePlay(const GameSettings& s, engine::Joystick* joystick) {
    MakePanel<PlayButtonUI>(
        "PlayButtonUI", s.playButton, PLAY_SORT_ORDER, [&](PlayButtonUI& panel, Transform& content) {
            engine::Button& play = MakeButton("PlayButton", content, s.playButtonRect, kButtonColor);
            MakeLabel("Text", play.GetTransform(), Stretched(), 64.0f, "PLAY");
            panel.m_Next = &play;
        });
    MakeClosedPanel<LevelStartTutorialUI>("LevelStartTutorialUI", s.tutorial, PLAY_SORT_ORDER,
                                          [&](LevelStartTutorialUI& panel, Transform& content) {
                                              panel.m_TutorialText = &MakeLabel("Text", content, Stretched(),
                                                                                56.0f, s.tutorialText);
                                              panel.m_DragTextOpacity = s.tutorialOpacity;
                                              panel.m_DragTextBlinkDuration = s.tutorialBlink;
                                              panel.m_Joystick = joystick;
                                          });
}

} // namespace

void ComposeScreens(const SceneAssets& assets, engine::Joystick* joystick) {
    ComposeCycleEnd(assets);
    ComposeLevelCompleted(assets);
    ComposeSettings(assets.settings);
    ComposePlay(assets.settings, joystick);
}

} // namespace harvest
