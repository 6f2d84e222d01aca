// The HUD as composed, on phones from 360 x 640 to 1440 x 3200 and in landscape: nothing leaves
// the screen, nothing overlaps what shows beside it, nothing covers the middle of the field, the
// low-water warning and the tank's purchase arrow stay on screen at every tank size, and the swap
// button shows the tool it offers.
#include "tests/app/AppTestSupport.h"
#include "tests/engine/ScreenSize.h"

#include "app/content/UiArt.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Image.h"
#include "game/core/LevelController.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/ui/CurrencyUI.h"
#include "game/ui/EnergyArrowAnimation.h"
#include "game/ui/LevelProgressionUI.h"
#include "game/ui/PlayButtonUI.h"
#include "game/ui/SettingIconUI.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/ui/UpgradeUI.h"
#include "game/ui/WaterTankUI.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <string>
#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;

struct Element {
    std::string name;
    engine::Rect rect;
};

engine::Rect RectOf(const engine::Component* component) {
    const auto* rect = component ? component->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : engine::Rect{};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // Touching edges are fine; a pixel of overlap is not.
    return a.x + 1.0f < b.x + b.width && b.x + 1.0f < a.x + a.width && a.y + 1.0f < b.y + b.height &&
           b.y + 1.0f < a.y + a.height;
}

bool Inside(const engine::Rect& r, glm::vec2 size) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.x + 0.5f &&
           r.y + r.height <= size.y + 0.5f && r.width > 0.0f && r.height > 0.0f;
}

// What always shows at the top: the money pill, the settings icon, the gauge with its badge, the
// level label's backing.
std::vector<Element> TopElements() {
    std::vector<Element> out;
    out.push_back({"money", RectOf(CurrencyUI::Instance->m_LabelContainer.Get())});
    out.push_back({"settings", RectOf(SettingIconUI::Instance->m_SettingButton.Get())});
    auto* tank = engine::World::Current()->FindObjectOfType<WaterTankUI>();
    const engine::Rect gauge = RectOf(tank->m_WaterSlider.Get());
    const engine::Rect badge = RectOf(tank->m_WarningImageRect.Get());
    const float left = std::min(gauge.x, badge.x);
    out.push_back({"tank",
                   {left, std::min(gauge.y, badge.y), gauge.x + gauge.width - left,
                    std::max(gauge.height, badge.height)}});
    const engine::Transform* frame = &LevelProgressionUI::Instance->m_ParentSlider->GetTransform();
    for (const engine::Transform* child : frame->Parent()->Children()) {
        if (child->GetGameObject().Name() == "Backing") {
            out.push_back({"level", RectOf(child->GetGameObject().GetComponent<engine::Image>())});
        }
    }
    return out;
}

void ExpectLaidOut(const std::vector<Element>& elements, glm::vec2 screen, const std::string& where) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_TRUE(Inside(elements[i].rect, screen))
            << where << ": " << elements[i].name << " leaves the screen";
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            EXPECT_FALSE(Overlap(elements[i].rect, elements[j].rect))
                << where << ": " << elements[i].name << " overlaps " << elements[j].name;
        }
    }
}

class HudLayoutTest : public ::testing::TestWithParam<glm::ivec2> {
protected:
    HudLayoutTest() : save(folder.Path() / "save.db") {
        save.Store().SetInt("FIRSTPLAY", 1); // a returning player: the shop shows at Idle
    }
    app_test::TempFolder folder;
    app_test::Save save;
};

TEST_P(HudLayoutTest, NothingLeavesTheScreenOverlapsOrCoversTheField) {
    const glm::ivec2 size = GetParam();
    test::ScreenSize screenSize(size.x, size.y);
    const glm::vec2 screen(size);
    const std::string where = std::to_string(size.x) + " x " + std::to_string(size.y);
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    game->GetEngine().Run(90);

    // Idle: the shop and the play button under the top row.
    std::vector<Element> idle = TopElements();
    for (UpgradeButton* upgrade :
         {UpgradeUI::Instance->LengthUpgradeButton(), UpgradeUI::Instance->SizeUpgradeButton(),
          UpgradeUI::Instance->EnergyUpgradeButton()}) {
        idle.push_back({"upgrade " + upgrade->GetGameObject().Name(), RectOf(upgrade->m_Button.Get())});
    }
    idle.push_back(
        {"play", RectOf(engine::World::Current()->FindObjectOfType<PlayButtonUI>()->m_Next.Get())});
    ExpectLaidOut(idle, screen, where + " at Idle");

    // The middle of the field, as the start view shows it, lies under none of them.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const engine::Transform* block :
         Pelloria::FarmLand::FarmLandManager::Instance->GetTransform().Children()) {
        lo = glm::min(lo, block->Position());
        hi = glm::max(hi, block->Position());
    }
    const glm::vec3 middle = engine::Camera::Main()->WorldToScreenPoint(0.5f * (lo + hi));
    EXPECT_TRUE(Inside({middle.x, middle.y, 1.0f, 1.0f}, screen)) << where << ": the field is off screen";
    for (const Element& e : idle) {
        EXPECT_FALSE(e.rect.Contains(glm::vec2(middle)))
            << where << ": " << e.name << " covers the field's middle";
    }

    // Play: the joystick and the offered tool's button instead of the shop.
    Pelloria::Level::LevelController::Current()->SetCurrentLevelState(LevelStateCollectionBase::Started);
    SwappingButtonsUIManager::Instance->ActiveSawBladeButton();
    game->GetEngine().Run(90);
    std::vector<Element> play = TopElements();
    play.push_back({"joystick", RectOf(JoystickUI::Instance->m_JoystickBackground.Get())});
    play.push_back({"swap", RectOf(SwappingButtonsUIManager::Instance->m_NextButton.Get())});
    ExpectLaidOut(play, screen, where + " in play");

    // The low-water warning rides on the gauge at every tank size, the largest too.
    auto* tank = engine::World::Current()->FindObjectOfType<WaterTankUI>();
    for (float capacity : {50.0f, 400.0f, 1500.0f, 100000.0f}) {
        tank->UpdateEnergyTank(capacity, false);
        game->GetEngine().Run(30);
        const engine::Rect warning = RectOf(tank->m_WarningImageRect.Get());
        const engine::Rect gauge = RectOf(tank->m_WaterSlider.Get());
        EXPECT_TRUE(Inside(warning, screen)) << where << ": the warning leaves the screen at " << capacity;
        EXPECT_TRUE(Inside(gauge, screen)) << where << ": the gauge leaves the screen at " << capacity;
        EXPECT_TRUE(warning.Contains(glm::vec2(gauge.x, gauge.Center().y))) << where << ": off the gauge";
        // The purchase arrow's path (its two markers are the arrow's size) stays on screen and
        // clear of the money, the settings icon and the level label.
        auto* arrow = engine::World::Current()->FindObjectOfType<EnergyArrowAnimation>();
        ASSERT_NE(arrow, nullptr);
        for (const engine::RectTransform* marker : {arrow->m_PointA.Get(), arrow->m_PointB.Get()}) {
            const engine::Rect at = marker->ScreenRect();
            EXPECT_TRUE(Inside(at, screen))
                << where << ": the tank's arrow leaves the screen at " << capacity;
            for (const Element& e : TopElements()) {
                if (e.name != "tank") {
                    EXPECT_FALSE(Overlap(at, e.rect)) << where << ": the tank's arrow covers " << e.name;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(glm::ivec2(360, 640), glm::ivec2(540, 960), glm::ivec2(1080, 1920),
                                           glm::ivec2(1080, 2400), glm::ivec2(1440, 3200),
                                           glm::ivec2(768, 1024), glm::ivec2(540, 400), glm::ivec2(960, 540),
                                           glm::ivec2(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST(SwapButtonLook, ItsIconIsTheToolItOffers) {
    app_test::TempFolder folder;
    app_test::Save save(folder.Path() / "save.db");
    save.Store().SetInt("FIRSTPLAY", 1);
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    game->GetEngine().Run(30);
    const auto* sheet = engine::SpriteSheet::Current().get();
    ASSERT_NE(sheet, nullptr);
    Pelloria::Level::LevelController::Current()->SetCurrentLevelState(LevelStateCollectionBase::Started);
    auto* swap = SwappingButtonsUIManager::Instance.Get();
    engine::Image* icon = nullptr;
    for (auto* image : swap->m_NextButton->GetGameObject().GetComponentsInChildren<engine::Image>(true)) {
        icon = image->GetGameObject().Name() == "ToolIcon" ? image : icon;
    }
    ASSERT_NE(icon, nullptr);
    using Pelloria::Controllers::ArmType;
    struct Offer {
        void (SwappingButtonsUIManager::*offer)();
        ArmType tool;
    };
    for (const Offer& o : {Offer{&SwappingButtonsUIManager::ActiveSawBladeButton, ArmType::SawBlade},
                           Offer{&SwappingButtonsUIManager::ActiveVacuumPipeButton, ArmType::VacuumPipe}}) {
        (swap->*o.offer)();
        game->GetEngine().Run(2);
        EXPECT_EQ(icon->Sprite, harvest::content::ToolIconName(o.tool));
        EXPECT_NE(sheet->Find(icon->Sprite), nullptr) << "the sheet has the picture " << icon->Sprite;
        EXPECT_GT(icon->Color.a, 0.0f);
        swap->OnNextButtonClick(); // taken: the next offer may follow
        game->GetEngine().Run(2);
    }
}

} // namespace
