/*
 * Builds the level scene's screens widget by widget. Each composer opens a panel with MakePanel or
 * MakeClosedPanel, and the callback given to it creates the widgets under the panel's transform
 * and stores their addresses in the panel's m_ fields, which is how the panel's own code reaches
 * them. Rects, colours and timings that can be tuned come from GameSettings, while the inner
 * layout is fixed here. ComposeScreens is the only way in and runs the four composers; they share
 * no state and pass nothing to one another.
 */
#include "app/Screens.h"

#include "app/UIBuild.h"
#include "app/content/UiArt.h"

#include "engine/render/ParticleForceField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Joystick.h"
#include "game/ui/CountUpLabel.h"
#include "game/ui/CustomToggleButton.h"
#include "game/ui/CycleEndReportData.h"
#include "game/ui/CycleEndReportItem.h"
#include "game/ui/CycleEndUI.h"
#include "game/ui/DragHintHand.h"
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
// The play button and the tutorial hint share this order, so both lie over the settings icon at 10
// and under the end screens at 20.
constexpr int PLAY_SORT_ORDER = 12;
constexpr int SCREEN_SORT_ORDER = 20;
constexpr int SETTINGS_SORT_ORDER = 30;

using Pelloria::FarmLand::TreeType;
namespace sprites = content::sprites;

// The position in NAMES is cast straight to the enum, so the list must keep the enum's order and
// values: "Apple" is found at i = 2 and becomes the TreeType whose value is 2. A new type needs
// its name here and the loop's bound of 7 raised with it.
TreeType TreeTypeNamed(const std::string& name) {
    constexpr const char* NAMES[] = {"None", "Money", "Apple", "Diamond", "Eggplant", "Tomato", "Peach"};
    for (int i = 0; i < 7; ++i) {
        if (name == NAMES[i]) {
            return static_cast<TreeType>(i);
        }
    }
    // An unknown or misspelt name is not reported; it gives the same result as "None".
    return TreeType::None;
}

// The report's knowledge of each tree type: the row's look from game.json, the tree template
// from the field's data (the first template of that type).
std::shared_ptr<const CycleEndReportData> MakeReportData(const SceneAssets& assets) {
    // Filled while it can still be changed, then returned as a pointer to const, so whoever holds
    // the report data can read it but not alter it.
    auto data = std::make_shared<CycleEndReportData>();
    for (const ReportRowSettings& row : assets.settings.reportRows) {
        const TreeType type = TreeTypeNamed(row.type);
        // The break keeps the first template of the type. A row whose type has no tree in the
        // field adds nothing, so the map holds no entry for it.
        for (const auto& tree : assets.field.trees) {
            if (tree.type == type) {
                // Two rows with the same type do not clash: the later one in game.json replaces
                // the earlier.
                data->m_Items.insert_or_assign(type, PlantDataItem{row.icon, row.name, tree.templateName});
                break;
            }
        }
    }
    return data;
}

// A strip hung from its parent's top edge, with `left` and `right` as fractions of the parent's
// width. The pivot is at the top centre, so `top` is the distance down to the strip's upper edge,
// and a size of 0 across leaves the width to the anchors. Row(60, 130, 0.08, 0.92) reaches from 60
// to 190 below the top and covers 84% of the width.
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
        "CycleEndUI", s.cycleEnd, SCREEN_SORT_ORDER, [&](CycleEndUI& panel, Transform& screen) {
            // The headline on a ribbon, then a card per tree type: its picture, name, pieces and
            // money; in a column of the reference width, so a wide screen does not stretch them.
            GameObject& column = engine::CreateUIObject("Column", &screen);
            UIRect columnRect = Stretched();
            // Both anchors sit at the middle across, so size.x is the column's whole width; up and
            // down they span 0 to 1 with a size of 0, so the column is as tall as the screen.
            columnRect.anchorMin = {0.5f, 0.0f};
            columnRect.anchorMax = {0.5f, 1.0f};
            columnRect.size = {engine::CanvasScaler::REFERENCE_RESOLUTION.x, 0.0f};
            Place(column, columnRect);
            Transform& content = column.GetTransform();
            // The ribbon ends at 60 + 130 = 190, which leaves a gap of 40 before the rows start at
            // 230. Moving one means moving the other.
            UIRect totalRect = Row(60.0f, 130.0f, 0.08f, 0.92f);
            engine::Image& total = MakeImage("Total", content, totalRect, PANEL_COLOR, false, sprites::BAR);
            total.BorderScale = 3.0f;
            panel.m_TotalMoneyCollectedRect = total.GetGameObject().GetComponent<engine::RectTransform>();
            panel.m_Text = &MakeLabel("Headline", total.GetTransform(), Stretched(), 64.0f, "");

            GameObject& rows = engine::CreateUIObject("Rows", &content);
            // The height allows 150 for each slot, while a card takes 130 and the spacing 14. Five
            // slots get 750 and need 5 * 130 + 4 * 14 = 706, so a larger card or spacing has to
            // raise the 150 as well.
            Place(rows, Row(230.0f, 150.0f * static_cast<float>(s.cycleEndRowSlots), 0.06f, 0.94f));
            auto& layout = rows.AddComponent<engine::VerticalLayoutGroup>();
            layout.Spacing = 14.0f;
            layout.ChildAlignment = engine::TextAnchor::UpperCenter;
            layout.ControlChildWidth = true;
            layout.ChildForceExpandWidth = true;
            panel.m_VerticalLayoutGroup = &layout;
            // The cards are a fixed pool made once, in order, and the panel's list keeps that
            // order. The number of slots is a setting of its own and is not derived from the
            // report rows.
            for (int i = 0; i < s.cycleEndRowSlots; ++i) {
                engine::Image& slot =
                    MakeImage("Row (" + std::to_string(i) + ")", rows.GetTransform(),
                              Centered({900.0f, 130.0f}), CARD_COLOR, false, sprites::PANEL);
                slot.BorderScale = 0.8f;
                Transform& at = slot.GetTransform();
                auto& item = slot.GetGameObject().AddComponent<CycleEndReportItem>();
                item.m_ReportItemRect = slot.GetGameObject().GetComponent<engine::RectTransform>();
                UIRect icon;
                // Anchor and pivot are both the middle of the left edge, so 18 is the gap to the
                // card's edge. At 112 high in a card of 130 the picture keeps 9 above and below.
                icon.anchorMin = icon.anchorMax = {0.0f, 0.5f};
                icon.pivot = {0.0f, 0.5f};
                icon.position = {18.0f, 0.0f};
                icon.size = {112.0f, 112.0f};
                item.m_PlantIcon = &MakeIcon("Icon", at, icon, "");
                UIRect title = Stretched();
                // The card is divided by fractions: title over amount between 0.16 and 0.56, money
                // from there to 0.96. On a card 900 wide the text starts at 144, just clear of the
                // icon, which ends at 18 + 112 = 130. A wider icon needs a larger first fraction.
                title.anchorMin = {0.16f, 0.5f};
                title.anchorMax = {0.56f, 0.95f};
                item.m_TitleText = &MakeLabel("Title", at, title, 42.0f, "", DARK_TEXT_COLOR);
                item.m_TitleText->Alignment = engine::HorizontalAlignment::Left;
                UIRect amount = Stretched();
                amount.anchorMin = {0.16f, 0.05f};
                amount.anchorMax = {0.56f, 0.5f};
                item.m_AmountCollectedText =
                    &MakeLabel("Amount", at, amount, 38.0f, "", glm::vec4(0.2f, 0.55f, 0.25f, 1.0f));
                item.m_AmountCollectedText->Alignment = engine::HorizontalAlignment::Left;
                UIRect money = Stretched();
                money.anchorMin = {0.56f, 0.0f};
                money.anchorMax = {0.96f, 1.0f};
                item.m_TotalMoneyGainText = &MakeLabel("Money", at, money, 50.0f, "", DARK_TEXT_COLOR);
                item.m_TotalMoneyGainText->Alignment = engine::HorizontalAlignment::Right;
                // Switched off once its parts are in place, so a slot that is not used does not
                // appear as an empty card.
                slot.GetGameObject().SetActive(false);
                panel.m_CycleEndReportItems.emplace_back(&item);
            }
            panel.m_CycleEndReportData = MakeReportData(assets);

            // The button is a child of the column and not of the screen, so s.cycleEndContinue is
            // measured within the reference width.
            engine::Button& next =
                MakeButton("ContinueButton", content, s.cycleEndContinue, BUTTON_COLOR, sprites::PILL);
            MakeLabel("Text", next.GetTransform(), Stretched(), 60.0f, "CONTINUE", BUTTON_TEXT_COLOR);
            panel.m_ContinueButton = &next;
        });
}

// The title sits 600 above the centre; the shine and the reward are both centred at 200, so the
// amount stands in the middle of the rays. Change their two offsets together.
void ComposeLevelCompleted(const SceneAssets& assets) {
    const GameSettings& s = assets.settings;
    MakePanel<LevelCompletedUI>(
        "LevelCompletedUI", s.levelCompleted, SCREEN_SORT_ORDER,
        [&](LevelCompletedUI& panel, Transform& content) {
            // A title on a ribbon, the reward counting up with the coin over a turning shine.
            engine::Image& ribbon =
                MakeImage("TitleRibbon", content, Centered({860.0f, 170.0f}, {0.0f, 600.0f}),
                          glm::vec4(1.0f, 0.55f, 0.18f, 1.0f), false, sprites::PILL);
            MakeLabel("Title", ribbon.GetTransform(), Stretched(), 80.0f, "LEVEL COMPLETED");

            // The container's colour has no alpha, so it shows nothing itself. It groups the glow
            // and the rays under one transform, and the panel gets the rays' own transform as
            // well, so they can turn while the glow stays still.
            engine::Image& shineContainer =
                MakeImage("ShineContainer", content, Centered({900.0f, 900.0f}, {0.0f, 200.0f}),
                          glm::vec4(0.0f), false);
            MakeImage("Glow", shineContainer.GetTransform(), Inset(180.0f),
                      glm::vec4(1.0f, 0.92f, 0.55f, 0.8f), false, sprites::GLOW);
            engine::Image& shine = MakeImage("RadialShine", shineContainer.GetTransform(), Stretched(),
                                             glm::vec4(1.0f, 0.93f, 0.55f, 0.55f), false, sprites::RAYS);
            panel.m_RadialShineContainer = &shineContainer.GetTransform();
            panel.m_RadialShine = &shine.GetTransform();

            engine::Image& reward = MakeImage("Reward", content, Centered({600.0f, 160.0f}, {0.0f, 200.0f}),
                                              glm::vec4(0.0f), false);
            panel.m_TotalMoneyRewardedContainer = &reward.GetTransform();
            // The screen's own label keeps the reward's text, unseen; the one shown counts up to it.
            engine::Label& amount =
                MakeLabel("Amount", reward.GetTransform(), Stretched(), 110.0f, "", glm::vec4(0.0f));
            // The panel is given the transparent label and knows nothing of the visible one.
            // CountUpLabel is the link between the two, so without it the reward would never be
            // seen.
            panel.m_TotalRewardedAmountText = &amount;
            engine::Label& shown = MakeLabel("CountUp", reward.GetTransform(), Stretched(), 110.0f, "");
            auto& countUp = shown.GetGameObject().AddComponent<CountUpLabel>();
            countUp.m_Source = &amount;
            countUp.m_Target = &shown;
            // The reward is read once, while the screen is composed, through a static function, so
            // no LevelCompletedUI object is needed for it.
            countUp.m_Value = LevelCompletedUI::GetRewardCurrencyForCompletion();

            UIRect balance;
            // Anchors and pivot all sit in the top left corner, so the position reads as 40 in
            // from the left and 60 down from the top.
            balance.anchorMin = balance.anchorMax = balance.pivot = {0.0f, 1.0f};
            balance.position = {40.0f, -60.0f};
            balance.size = {320.0f, 100.0f};
            engine::Image& placeholder =
                MakeImage("Balance", content, balance, PANEL_COLOR, false, sprites::BAR);
            placeholder.BorderScale = 2.5f;
            panel.m_MoneyPlaceholder = placeholder.GetGameObject().GetComponent<engine::RectTransform>();
            panel.m_TotalCurrencyText =
                &MakeLabel("Text", placeholder.GetTransform(), Stretched(), 56.0f, "");

            GameObject& gems = GameObject::Create("Gems", &content);
            auto& particles = gems.AddComponent<engine::ParticleSystem>();
            // Neither playing on awake nor looping: the gems stay away until something starts the
            // system, and they then run through once.
            particles.Main.PlayOnAwake = false;
            particles.Main.Looping = false;
            particles.Main.StartLifetime = engine::ParticleValue::Constant(2.0f);
            // Unscaled time keeps the gems moving even while the game's time scale is slowed or
            // set to zero.
            particles.Main.UseUnscaledTime = true;
            particles.SetMaxParticles(60);
            // The force field gets an object of its own beside the gems, so the point they are
            // drawn to can be placed apart from the point they come from.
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

            engine::Button& next =
                MakeButton("NextButton", content, s.levelCompletedNext, BUTTON_COLOR, sprites::PILL);
            MakeLabel("Text", next.GetTransform(), Stretched(), 60.0f, "NEXT", BUTTON_TEXT_COLOR);
            panel.m_NextButton = &next;
        });
}

// Puts the switch's behaviour on the same object as its button, so the image it recolours is the
// button's own background. The button starts in the "on" colour; the real state is not known here.
CustomToggleButton& MakeToggle(const std::string& name, Transform& parent, const UIRect& rect,
                               const GameSettings& s) {
    engine::Button& button = MakeButton(name, parent, rect, s.toggleOnColor, sprites::BAR);
    auto& toggle = button.GetGameObject().AddComponent<CustomToggleButton>();
    toggle.m_ToggleButton = &button;
    // The next line uses this pointer unchecked, so it relies on MakeButton having put an Image on
    // the button's object.
    toggle.m_ToggleImage = button.GetGameObject().GetComponent<engine::Image>();
    // The border follows the height, so the ends keep their shape at other sizes: a switch 80 high
    // gets a scale of 2.
    toggle.m_ToggleImage->BorderScale = rect.size.y / 40.0f;
    // The knob is a square 12 smaller than the switch is high: at 80 it measures 68 and leaves a
    // rim of 6 above and below.
    engine::Image& knob =
        MakeImage("Handle", button.GetTransform(), Centered({rect.size.y - 12.0f, rect.size.y - 12.0f}),
                  glm::vec4(1.0f), false, sprites::KNOB);
    toggle.m_Handles = knob.GetGameObject().GetComponent<engine::RectTransform>();
    // The knob's travel is a setting and is not worked out from the rect, so a switch made wider
    // in game.json needs a new offset too.
    toggle.m_HandlesXOffset = s.toggleHandleOffset;
    toggle.m_ToggleOnColor = s.toggleOnColor;
    toggle.m_ToggleOffColor = s.toggleOffColor;
    return toggle;
}

// Makes two separate panels: the icon, present from the start at the lowest of the sort orders,
// and the screen, made closed at the highest.
void ComposeSettings(const GameSettings& s) {
    MakePanel<SettingIconUI>(
        "SettingIconUI", s.settingIcon, ICON_SORT_ORDER, [&](SettingIconUI& panel, Transform& content) {
            engine::Button& gear =
                MakeButton("SettingButton", content, Stretched(), PANEL_COLOR, sprites::CIRCLE);
            MakeIcon("Icon", gear.GetTransform(), Inset(18.0f), sprites::GEAR);
            panel.m_SettingButton = &gear;
        });
    MakeClosedPanel<SettingUI>(
        "SettingUI", s.settingScreen, SETTINGS_SORT_ORDER, [&](SettingUI& panel, Transform& content) {
            // A card with its title, a row per switch (icon, name, switch) and a round close button
            // on its corner.
            engine::Image& card = MakeImage("Card", content, Centered({880.0f, 620.0f}, {0.0f, 60.0f}),
                                            CARD_COLOR, false, sprites::PANEL);
            MakeLabel("Title", card.GetTransform(), At({0.5f, 1.0f}, {700.0f, 110.0f}, {0.0f, -90.0f}), 72.0f,
                      "Settings", DARK_TEXT_COLOR);
            // Only the size of s.settingClose is used. The place is fixed at the card's top right
            // corner, 40 in and 40 down, so a position set in game.json has no effect.
            panel.m_CloseButton = &MakeButton("CloseButton", card.GetTransform(),
                                              At({1.0f, 1.0f}, s.settingClose.size, {-40.0f, -40.0f}),
                                              glm::vec4(0.95f, 0.32f, 0.26f, 1.0f), sprites::CIRCLE);
            // The parent is read back through the panel's field, so the field has to be assigned
            // before this line.
            MakeIcon("Icon", panel.m_CloseButton->GetTransform(), Inset(30.0f), sprites::CLOSE);
            // Within this callback the struct hides the function Row defined above.
            struct Row {
                const char* name;
                const char* text;
                const char* icon;
                const UIRect* rect;
            };
            // `rect` points into the settings rather than at a copy; its address also tells the
            // rows apart when the switches are stored below.
            const Row rows[] = {{"Sound", "Sound", sprites::SOUND, &s.soundToggle},
                                {"Haptic", "Vibration", sprites::PHONE, &s.hapticToggle}};
            for (const Row& row : rows) {
                // The switch rects are given from the centre of the screen area, but the card's
                // centre lies 60 higher. Taking 60 off keeps them in place: a y of 100 becomes 40
                // on the card. The number must match the card's own offset.
                const glm::vec2 at = row.rect->position - glm::vec2(0.0f, 60.0f); // on the card
                // The icon and the label follow the switch only in height; their x is fixed at
                // -340 and -100. A switch moved sideways in game.json leaves them where they are.
                MakeIcon(std::string(row.name) + "Icon", card.GetTransform(),
                         At({0.5f, 0.5f}, {80.0f, 80.0f}, {-340.0f, at.y}), row.icon, DARK_TEXT_COLOR);
                engine::Label& label = MakeLabel(std::string(row.name) + "Label", card.GetTransform(),
                                                 At({0.5f, 0.5f}, {380.0f, 90.0f}, {-100.0f, at.y}), 52.0f,
                                                 row.text, DARK_TEXT_COLOR);
                label.Alignment = engine::HorizontalAlignment::Left;
                // The switch is moved 80 to the right of its setting, so an x of 180 ends up at
                // 260 on the card.
                UIRect toggleRect = At({0.5f, 0.5f}, row.rect->size, at + glm::vec2(80.0f, 0.0f));
                // The row's address decides which field receives the switch, and whatever is not
                // the sound row goes to the haptic field. A third row would overwrite that one
                // unless it gets a case of its own.
                CustomToggleButton& toggle =
                    MakeToggle(std::string(row.name) + "Toggle", card.GetTransform(), toggleRect, s);
                (row.rect == &s.soundToggle ? panel.m_SoundToggleButton : panel.m_HapticToggleButton) =
                    &toggle;
            }
        });
}

// The joystick is only passed on to the hint panel; it is neither used nor checked for null here.
void ComposePlay(const GameSettings& s, engine::Joystick* joystick) {
    MakePanel<PlayButtonUI>(
        "PlayButtonUI", s.playButton, PLAY_SORT_ORDER, [&](PlayButtonUI& panel, Transform& content) {
            engine::Button& play =
                MakeButton("PlayButton", content, s.playButtonRect, BUTTON_COLOR, sprites::PILL);
            MakeLabel("Text", play.GetTransform(), Stretched(), 72.0f, "PLAY", BUTTON_TEXT_COLOR);
            panel.m_Next = &play;
        });
    // Made closed, unlike the play button, although both share one sort order.
    MakeClosedPanel<LevelStartTutorialUI>(
        "LevelStartTutorialUI", s.tutorial, PLAY_SORT_ORDER,
        [&](LevelStartTutorialUI& panel, Transform& content) {
            // The text over the joystick's area, and a finger that shows the drag on the joystick.
            engine::Image& plate =
                MakeImage("Backing", content, Stretched(), PANEL_COLOR, false, sprites::BAR);
            plate.BorderScale = 3.0f;
            panel.m_TutorialText = &MakeLabel("Text", content, Stretched(), 52.0f, s.tutorialText);
            panel.m_DragTextOpacity = s.tutorialOpacity;
            panel.m_DragTextBlinkDuration = s.tutorialBlink;
            panel.m_Joystick = joystick;
            // The ghost is a child of the hint panel, so the joystick's place must be expressed
            // from there: with the joystick at -700 and the hint at -400 it goes to -300. This
            // holds only while both rects are anchored to the same point, and a difference in x is
            // not taken into account.
            const float toJoystick = s.joystick.rect.position.y - s.tutorial.rect.position.y;
            // The joystick is still see-through for a new player: a ghost of it shows where to drag.
            MakeImage("JoystickGhost", content, At({0.5f, 0.5f}, s.joystick.rect.size, {0.0f, toJoystick}),
                      glm::vec4(1.0f, 1.0f, 1.0f, 0.55f), false, sprites::RING);
            engine::Image& hand =
                MakeIcon("Hand", content, At({0.5f, 0.5f}, {150.0f, 150.0f}, {0.0f, toJoystick - 40.0f}),
                         sprites::HAND);
            // The hand rests 40 below the ghost's centre, and the component is given the hand's
            // own rect, so moving it leaves the ghost and the text alone.
            auto& drag = hand.GetGameObject().AddComponent<DragHintHand>();
            drag.m_Hand = hand.GetGameObject().GetComponent<engine::RectTransform>();
        });
}

} // namespace

// Call it with the target scene active and the HUD's joystick already made. The sort orders settle
// which screen covers which, so the order of these calls matters little.
void ComposeScreens(const SceneAssets& assets, engine::Joystick* joystick) {
    ComposeCycleEnd(assets);
    ComposeLevelCompleted(assets);
    ComposeSettings(assets.settings);
    ComposePlay(assets.settings, joystick);
}

} // namespace harvest
