#include "app/LevelScene.h"

#include "app/CameraFraming.h"
#include "app/Screens.h"
#include "app/UIBuild.h"
#include "app/content/Look.h"
#include "app/content/UiArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/store/Store.h"
#include "engine/ui/UI.h"
#include "game/analytics/AnalyticsController.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/CameraController.h"
#include "game/controllers/ChainIK.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/GameStartUpModeController.h"
#include "game/controllers/InputController.h"
#include "game/controllers/PlanesController.h"
#include "game/controllers/TargetController.h"
#include "game/controllers/TipFollower.h"
#include "game/controllers/tip/GameLayers.h"
#include "game/controllers/tip/SawBladeController.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/GameController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransition.h"
#include "game/debug/Timer.h"
#include "game/economy/BriefCase.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/GrassFieldController.h"
#include "game/farm_land/GrassSwayController.h"
#include "game/farm_land/Plant.h"
#include "game/farm_land/PlantEffector.h"
#include "game/farm_land/Trees.h"
#include "game/ui/AspectLayout.h"
#include "game/ui/ButtonClickPop.h"
#include "game/ui/CurrencyUI.h"
#include "game/ui/EnergyArrowAnimation.h"
#include "game/ui/GaugeColor.h"
#include "game/ui/JoystickUI.h"
#include "game/ui/LevelProgressionUI.h"
#include "game/ui/NextArrowAnimation.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/ui/ToolIconLook.h"
#include "game/ui/UpgradeCardLook.h"
#include "game/ui/UpgradeUI.h"
#include "game/ui/WaterTankUI.h"
#include "game/utilities/InternetReachabilityService.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

// Sections: the objects kept across loads | the world | the HUD | the environment

namespace harvest {
namespace {

using engine::GameObject;
using engine::Transform;
using namespace Pelloria::Controllers;

// Drawing order of the overlays: the HUD under the end screens, the transition over everything.
constexpr int HUD_SORT_ORDER = 10;
constexpr int TRANSITION_SORT_ORDER = 100;

// The scene's play area, handed to the field manager of the environment the data manager builds
// during the same composition.
engine::ObjectRef<PlanesController> g_playArea;
// The arm's tool tip, where the environment's grass sway rides.
engine::ObjectRef<Transform> g_tip;

// ---------------------------------------------------------------------------- the objects kept across loads

void ComposeKeptObjects(const GameSettings& settings) {
    GameObject& root = GameObject::Create("GameController");
    root.SetActive(false);
    auto& controller = root.AddComponent<GameController>();

    GameObject& loader = GameObject::Create("SceneLoader", &root.GetTransform());
    loader.SetActive(false);
    loader.AddComponent<CVF::SceneLoading::SceneLoader>();

    GameObject& overlay = GameObject::Create("SceneTransition", &root.GetTransform());
    overlay.SetActive(false);
    auto& canvas = overlay.AddComponent<engine::Canvas>();
    canvas.SortOrder = TRANSITION_SORT_ORDER;
    canvas.SetEnabled(false);
    GameObject& mask = engine::CreateUIObject("Mask", &overlay.GetTransform());
    auto& image = mask.AddComponent<engine::Image>();
    image.SetMaterial(engine::Material::Create("SceneTransition", content::TRANSITION_SHADER));
    image.Color = settings.transitionColor;
    auto& transition = overlay.AddComponent<CVF::SceneLoading::SceneTransition>();
    transition.m_Canvas = &canvas;
    transition.m_TransitionImage = &image;
    transition.m_TransitInDuration = settings.transitInDuration;
    transition.m_TransitOutDuration = settings.transitOutDuration;
    transition.m_TransitInEase = settings.transitInEase;
    transition.m_TransitOutEase = settings.transitOutEase;

    GameObject& reachability = GameObject::Create("Reachability", &root.GetTransform());
    reachability.SetActive(false);
    reachability.AddComponent<Corvane::Utilities::InternetReachabilityService>().m_Endpoint =
        settings.reachabilityEndpoint;

    controller.m_EnableObjectsOnCreate = {&loader, &overlay, &reachability};
    root.SetActive(true);
}

// ---------------------------------------------------------------------------- the world

struct World3D {
    // Borrowed pointers to components in the scene. They are null only until ComposeArmAndSteering
    // has filled them in; ComposeLevelScene then dereferences target and follower without a test.
    ArmController* arm = nullptr;
    TargetController* target = nullptr;
    TipFollower* follower = nullptr;
};

void ComposeCameras(const GameSettings& s, TipFollower& follower) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    auto& brain = cameraObject.AddComponent<engine::CameraBrain>();
    brain.DefaultBlendTime = s.cameraBlend;
    cameraObject.GetTransform().SetPosition(s.startCameraPosition);

    GameObject& light = GameObject::Create("Light");
    light.AddComponent<engine::Light>();
    light.GetTransform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});

    GameObject& lookAt = GameObject::Create("StartLookAt");
    lookAt.GetTransform().SetPosition(s.startCameraLookAt);
    GameObject& startCamera = GameObject::Create("StartCamera");
    startCamera.GetTransform().SetPosition(s.startCameraPosition);
    auto& startView = startCamera.AddComponent<engine::VirtualCamera>();
    startView.LookAt = &lookAt.GetTransform();

    GameObject& playCamera = GameObject::Create("GamePlayCamera");
    auto& playView = playCamera.AddComponent<engine::VirtualCamera>();
    playView.Follow = &follower.GetTransform();
    playView.LookAt = &follower.GetTransform();
    playView.LookAtOffset = s.gamePlayCameraLookAtOffset;

    GameObject& cameras = GameObject::Create("Cameras");
    auto& controller = cameras.AddComponent<CameraController>();
    controller.m_StartCamera = &startView;
    controller.m_GamePlayCamera = &playView;
    // Both views framed from the field and the screen (moves only the cameras).
    auto& framing = cameras.AddComponent<CameraFraming>();
    framing.m_StartCamera = &startCamera.GetTransform();
    framing.m_StartLookAt = &lookAt.GetTransform();
    framing.m_GamePlayCamera = &playView;
    framing.m_StartDirection = s.startCameraLookAt - s.startCameraPosition;
    framing.m_FieldOfView = startView.FieldOfView;
}

TargetController& ComposeTarget(const GameSettings& s) {
    GameObject& targetObject = GameObject::Create("Target");
    targetObject.SetLayer(TARGET_LAYER);
    targetObject.GetTransform().SetPosition(s.targetStart);
    auto& body = targetObject.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetConstraints(engine::RigidbodyConstraints::FREEZE_ROTATION |
                        engine::RigidbodyConstraints::FREEZE_POSITION_Y);
    auto& ball = targetObject.AddComponent<engine::SphereCollider>();
    ball.SetIsTrigger(true);
    ball.SetRadius(0.1f);
    auto& target = targetObject.AddComponent<TargetController>();
    target.Speed = s.targetSpeed;
    target.m_BladeXClamp = s.bladeXClamp;
    target.m_BladeZClamp = s.bladeZClamp;
    return target;
}

// The point the field's plants bend around rides on the tool tip.
void ComposePlantEffector(const GameSettings& s, Transform& tip) {
    GameObject& effectorObject = GameObject::Create("PlantEffector", &tip);
    effectorObject.SetLayer(PLANT_EFFECTOR_LAYER);
    auto& ball = effectorObject.AddComponent<engine::SphereCollider>();
    ball.SetIsTrigger(true);
    auto& effector = effectorObject.AddComponent<PlantEffector>();
    effector.m_Collider = &ball;
    effector.m_Range = s.plantEffectorRange;
}

ArmController& ComposeArm(const SceneAssets& assets, TargetController& target) {
    const GameSettings& s = assets.settings;
    GameObject& armObject = GameObject::Create("Arm");
    armObject.GetTransform().SetPosition(s.armBase);
    armObject.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f}); // the arm's local y runs along +z
    auto& chain = armObject.AddComponent<ChainIK>();
    chain.m_Target = &target.GetTransform();
    auto& arm = armObject.AddComponent<ArmController>();
    ApplyArmSettings(assets.arm, arm, chain);
    arm.InitialGenerateArm(assets.arm.authoredPieces);
    if (Transform* tip = arm.Tip()) {
        ComposePlantEffector(s, *tip);
        g_tip = tip;
    }
    return arm;
}

TipFollower& ComposeTipFollower(const GameSettings& s) {
    GameObject& followerObject = GameObject::Create("TipFollower");
    auto& follower = followerObject.AddComponent<TipFollower>();
    follower.m_Speed = s.followerSpeed;
    follower.PipeChangeMinValue = s.pipeChangeMinValue;
    follower.m_FromZPos = s.followerFromZ;
    follower.m_ToZPos = s.followerToZ;
    follower.m_ToYPos = s.followerToY;
    follower.m_CanMoveHorizontally = s.followerHorizontal;
    follower.m_HorizontalLimitTarget = s.followerHorizontalTarget;
    follower.m_HorizontalLimit = s.followerHorizontalLimit;
    followerObject.GetTransform().SetPosition({0.0f, s.followerToY.x, s.followerToZ.x});
    return follower;
}

// The arm's tank, draining at the level's own rates where it has them.
void ComposeTank(const ArmSettings& arm, const LevelFile* level) {
    GameObject& tankObject = GameObject::Create("Tank");
    ArmSettings tank = arm;
    if (level) {
        tank.waterPipeConsumptionRate = level->waterPipeRate.value_or(tank.waterPipeConsumptionRate);
        tank.sawBladeConsumptionRate = level->sawBladeRate.value_or(tank.sawBladeConsumptionRate);
        tank.vacuumConsumptionRate = level->vacuumRate.value_or(tank.vacuumConsumptionRate);
    }
    ApplyTankSettings(tank, tankObject.AddComponent<EnergyController>());
}

// The money case beside the arm's base: a bundle per share of the balance.
void ComposeBriefCase(const GameSettings& s) {
    GameObject& caseObject = GameObject::Create("BriefCase");
    caseObject.GetTransform().SetPosition(s.briefCasePosition);
    auto& briefCase = caseObject.AddComponent<BriefCase>();
    briefCase.m_MaximumMoney = s.briefCaseMaximum;
    for (int i = 0; i < s.briefCaseBundles; ++i) {
        GameObject& bundle = engine::CreatePrimitive(
            engine::PrimitiveType::Cube, "Bundle (" + std::to_string(i) + ")", &caseObject.GetTransform());
        bundle.GetTransform().SetLocalPosition({0.0f, 0.1f * static_cast<float>(i), 0.0f});
        bundle.GetTransform().SetLocalScale({0.5f, 0.08f, 0.3f});
        briefCase.m_Money.emplace_back(&bundle);
    }
}

// The play area's four border planes, placed around the field when it is built; g_playArea hands
// them to the field manager of the environment.
void ComposePlayArea(const GameSettings& s) {
    GameObject& area = GameObject::Create("PlayArea");
    auto& planes = area.AddComponent<PlanesController>();
    const char* names[] = {"Top", "Bottom", "Left", "Right"};
    engine::ObjectRef<Transform>* slots[] = {&planes.m_Top, &planes.m_Bottom, &planes.m_Left,
                                             &planes.m_Right};
    for (int i = 0; i < 4; ++i) {
        GameObject& plane = GameObject::Create(names[i], &area.GetTransform());
        plane.GetTransform().SetLocalEulerAngles(s.planesEuler); // local x and y along world x and z
        plane.SetActive(false);                                  // SetUP switches each one on
        *slots[i] = &plane.GetTransform();
    }
    g_playArea = &planes;
}

// The steering target, the arm that follows it, the cameras' tip follower, the tank, the touch
// starter, the money case and the play area, made in that order.
World3D ComposeArmAndSteering(const SceneAssets& assets, const LevelFile* level) {
    const GameSettings& s = assets.settings;
    World3D world;
    world.target = &ComposeTarget(s);
    world.arm = &ComposeArm(assets, *world.target);
    world.follower = &ComposeTipFollower(s);
    ComposeTank(assets.arm, level);
    if (s.touchStarter) {
        GameObject::Create("Input").AddComponent<InputController>();
    }
    ComposeBriefCase(s);
    ComposePlayArea(s);
    return world;
}

// ---------------------------------------------------------------------------- the HUD

namespace sprites = content::sprites;

void ComposeMoneyPanel(const GameSettings& s) {
    MakePanel<CurrencyUI>("MoneyUI", s.money, HUD_SORT_ORDER, [&](CurrencyUI& panel, Transform& content) {
        // The pill grows to the right from the panel's left edge as the text widens; the coin
        // sits at its left end, the text after it.
        constexpr float COIN = 84.0f;
        UIRect pillRect;
        pillRect.anchorMin = pillRect.anchorMax = pillRect.pivot = {0.0f, 0.5f};
        pillRect.size = s.money.rect.size;
        engine::Image& pill = MakeImage("Pill", content, pillRect, PANEL_COLOR, false, sprites::BAR);
        pill.BorderScale = 2.5f;
        MakeIcon("Coin", pill.GetTransform(), At({0.0f, 0.5f}, {COIN, COIN}, {COIN * 0.5f + 8.0f, 0.0f}),
                 sprites::COIN);
        UIRect textRect = Stretched();
        textRect.size = {-(COIN + 26.0f), 0.0f};
        textRect.position = {(COIN + 26.0f) * 0.5f - 4.0f, 0.0f};
        engine::Label& text = MakeLabel("Text", pill.GetTransform(), textRect, s.moneyFontSize, "$0");
        panel.m_LabelContainer = pill.GetGameObject().GetComponent<engine::RectTransform>();
        panel.m_TotalCurrencyText = &text;
        panel.m_Offset = s.moneyOffset + COIN + 26.0f;
    });
}

// The tank gauge with its drop badge, the low-water warning and the arrow shown after a capacity
// purchase.
void ComposeTankPanel(const GameSettings& s) {
    MakePanel<WaterTankUI>(
        "WaterTankUI", s.tank, HUD_SORT_ORDER, [&](WaterTankUI& panel, Transform& content) {
            // The gauge's own width follows the capacity; it stays centred on the panel. Its drop
            // badge, the low-water warning over the badge and the purchase arrow at its right end
            // ride on the gauge, so they follow its length and stay on screen.
            engine::Image& gauge =
                MakeImage("Gauge", content, Centered(s.tank.rect.size), TRACK_COLOR, false, sprites::BAR);
            gauge.BorderScale = 1.4f;
            engine::Image& fill =
                MakeImage("Fill", gauge.GetTransform(), Stretched(), WATER_COLOR, false, sprites::BAR);
            fill.BorderScale = 1.4f;
            auto& slider = gauge.GetGameObject().AddComponent<engine::Slider>();
            slider.FillRect = fill.GetGameObject().GetComponent<engine::RectTransform>();
            slider.SetValueWithoutNotify(1.0f);
            auto& shade = gauge.GetGameObject().AddComponent<GaugeColor>();
            shade.m_Slider = &slider;
            shade.m_Fill = &fill;
            shade.m_FullColor = glm::vec3(WATER_COLOR);
            shade.m_LowAt = 0.5f;

            const float badge = s.tankWarning.size.y;
            engine::Image& drop =
                MakeImage("DropBadge", gauge.GetTransform(), At({0.0f, 0.5f}, {badge, badge}),
                          glm::vec4(1.0f), false, sprites::CIRCLE);
            MakeIcon("Drop", drop.GetTransform(), Inset(badge * 0.2f), sprites::DROP, WATER_COLOR);
            UIRect warningRect = s.tankWarning;
            warningRect.anchorMin = warningRect.anchorMax = {0.0f, 0.5f};
            warningRect.pivot = {0.5f, 0.5f};
            warningRect.position = {0.0f, 0.0f};
            engine::Image& warning = MakeImage("Warning", gauge.GetTransform(), warningRect,
                                               glm::vec4(0.95f, 0.22f, 0.18f, 1.0f), false, sprites::CIRCLE);
            MakeIcon("Sign", warning.GetTransform(), Inset(badge * 0.18f), sprites::WARNING);
            panel.m_WaterSlider = &slider;
            panel.m_WarningImageRect = warning.GetGameObject().GetComponent<engine::RectTransform>();
            panel.m_WarningOnGauge = true;

            // The arrow that points down at the gauge after a capacity purchase, from the free
            // middle of the top row (between the money and the settings icon), never over the
            // level label below.
            engine::Image& arrow =
                MakeIcon("EnergyArrow", gauge.GetTransform(), At({0.5f, 1.0f}, {80.0f, 80.0f}),
                         sprites::ARROW_DOWN, BUTTON_COLOR);
            GameObject& pointA = engine::CreateUIObject("PointA", &gauge.GetTransform());
            Place(pointA, At({0.5f, 1.0f}, {80.0f, 80.0f}, {0.0f, 115.0f}));
            GameObject& pointB = engine::CreateUIObject("PointB", &gauge.GetTransform());
            Place(pointB, At({0.5f, 1.0f}, {80.0f, 80.0f}, {0.0f, 48.0f}));
            auto& energyArrow = content.GetGameObject().AddComponent<EnergyArrowAnimation>();
            energyArrow.m_Arrow = arrow.GetGameObject().GetComponent<engine::RectTransform>();
            energyArrow.m_PointA = pointA.GetComponent<engine::RectTransform>();
            energyArrow.m_PointB = pointB.GetComponent<engine::RectTransform>();
            energyArrow.m_AnimationDuration = s.arrowDuration;
            arrow.GetGameObject().SetActive(false);
        });
}

// The level number over the three progress bars (watering, chopping, vacuuming).
void ComposeLevelProgression(const GameSettings& s) {
    MakePanel<LevelProgressionUI>(
        "LevelProgressionUI", s.progression, HUD_SORT_ORDER,
        [&](LevelProgressionUI& panel, Transform& content) {
            // A backing behind the label and the bars, so trees drawn under them never hide them;
            // each bar has a track and, on its left, the picture of what it counts.
            constexpr float ICON_ROOM = 90.0f;
            const float labelHeight = s.levelFontSize * 1.3f;
            UIRect backing = Stretched();
            backing.size = {ICON_ROOM + 50.0f, labelHeight + 40.0f};
            backing.position = {-ICON_ROOM * 0.5f, labelHeight * 0.5f};
            engine::Image& plate = MakeImage("Backing", content, backing, PANEL_COLOR, false, sprites::PANEL);
            plate.BorderScale = 0.8f;
            UIRect labelRect;
            labelRect.anchorMin = {0.0f, 1.0f};
            labelRect.anchorMax = {1.0f, 1.0f};
            labelRect.pivot = {0.5f, 0.0f};
            labelRect.position = {-ICON_ROOM * 0.5f, 4.0f};
            labelRect.size = {ICON_ROOM, labelHeight};
            panel.m_LevelNumberUI = &MakeLabel("LevelNumber", content, labelRect, s.levelFontSize, "Level 1");
            GameObject& frame = engine::CreateUIObject("Frame", &content);
            Place(frame, Stretched());
            panel.m_ParentSlider = frame.GetComponent<engine::RectTransform>();
            const glm::vec4 colors[] = {WATER_COLOR, glm::vec4(0.55f, 0.85f, 0.3f, 1.0f),
                                        glm::vec4(1.0f, 0.82f, 0.2f, 1.0f)};
            const std::string icons[] = {sprites::DROP, content::ToolIconName(ArmType::SawBlade),
                                         sprites::COIN};
            const glm::vec4 iconColors[] = {WATER_COLOR, glm::vec4(1.0f), glm::vec4(1.0f)};
            const char* names[] = {"Watering", "Chopping", "Vacuuming"};
            engine::ObjectRef<engine::RectTransform>* bars[] = {&panel.m_Watering, &panel.m_Chopping,
                                                                &panel.m_Vacuuming};
            for (int i = 0; i < 3; ++i) {
                UIRect row = Stretched();
                row.anchorMin = {0.0f, 1.0f - static_cast<float>(i + 1) / 3.0f};
                row.anchorMax = {1.0f, 1.0f - static_cast<float>(i) / 3.0f};
                row.size = {0.0f, -12.0f};
                engine::Image& track = MakeImage(std::string(names[i]) + "Track", frame.GetTransform(), row,
                                                 TRACK_COLOR, false, sprites::BAR);
                const float rowHeight = s.progression.rect.size.y / 3.0f;
                MakeIcon(std::string(names[i]) + "Icon", track.GetTransform(),
                         At({0.0f, 0.5f}, {rowHeight + 14.0f, rowHeight + 14.0f}, {-ICON_ROOM * 0.5f, 0.0f}),
                         icons[i], iconColors[i]);
                UIRect bar;
                bar.anchorMin = {0.0f, 0.0f};
                bar.anchorMax = {0.0f, 1.0f};
                bar.pivot = {0.0f, 0.5f};
                bar.size = {0.0f, 0.0f};
                *bars[i] = MakeImage(names[i], track.GetTransform(), bar, colors[i], false, sprites::BAR)
                               .GetGameObject()
                               .GetComponent<engine::RectTransform>();
            }
            panel.m_SliderSpeed = s.sliderSpeed;
            // On a landscape screen the label and bars go to the top-left corner under the
            // money, leaving the middle above the field free.
            auto& aspect = content.GetGameObject().AddComponent<AspectLayout>();
            aspect.m_Rect = content.GetGameObject().GetComponent<engine::RectTransform>();
            const UIRect& r = s.progression.rect;
            aspect.m_Portrait = {r.anchorMin, r.anchorMax, r.pivot, r.position};
            aspect.m_Landscape = {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {ICON_ROOM + 70.0f, -280.0f}};
        });
}

// The three upgrade cards: length, size and tank.
void ComposeUpgradeCards(const GameSettings& s) {
    MakePanel<UpgradeUI>("UpgradeUI", s.upgrades, HUD_SORT_ORDER, [&](UpgradeUI& panel, Transform& content) {
        struct Slot {
            const char* name;
            const UIRect* rect;
            UpgradeType type;
            engine::ObjectRef<UpgradeButton>* field;
            const char* title;
            const char* icon;
        };
        const Slot slots[] = {
            {"LengthUpgrade", &s.lengthButton, UpgradeType::Length, &panel.m_LengthUpgradeButton, "Length",
             sprites::LENGTH},
            {"SizeUpgrade", &s.sizeButton, UpgradeType::Size, &panel.m_SizeUpgradeButton, "Size",
             sprites::SIZE},
            {"EnergyUpgrade", &s.energyButton, UpgradeType::Energy, &panel.m_EnergyUpgradeButton, "Tank",
             sprites::DROP},
        };
        for (const Slot& slot : slots) {
            // A card: the upgrade's picture and name, its tier in a corner badge, the price with
            // the coin; its colour and lock say whether it can be bought (UpgradeCardLook).
            engine::Button& button = MakeButton(slot.name, content, *slot.rect, glm::vec4(1.0f));
            button.Colors.DisabledColor = glm::vec4(1.0f); // the card's look shows the state
            Transform& card = button.GetTransform();
            const float height = slot.rect->size.y;
            engine::Image& well =
                MakeImage("IconWell", card, At({0.5f, 1.0f}, {112.0f, 112.0f}, {0.0f, -70.0f}),
                          glm::vec4(0.0f, 0.0f, 0.0f, 0.16f), false, sprites::CIRCLE);
            MakeIcon("Icon", well.GetTransform(), Inset(20.0f), slot.icon);
            MakeLabel("Name", card, At({0.5f, 1.0f}, {slot.rect->size.x, 56.0f}, {0.0f, -156.0f}), 44.0f,
                      slot.title);
            engine::Image& badge =
                MakeImage("TierBadge", card, At({1.0f, 1.0f}, {76.0f, 76.0f}, {-34.0f, -34.0f}),
                          glm::vec4(1.0f), false, sprites::CIRCLE);
            engine::Image& lock = MakeIcon("Lock", card, At({0.0f, 1.0f}, {56.0f, 56.0f}, {36.0f, -36.0f}),
                                           sprites::LOCK, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
            UIRect priceRect = At({0.5f, 0.0f}, {slot.rect->size.x - 70.0f, 60.0f}, {28.0f, height * 0.17f});
            engine::Image& coin = MakeIcon(
                "Coin", card, At({0.0f, 0.0f}, {52.0f, 52.0f}, {44.0f, height * 0.17f}), sprites::COIN);
            auto& upgrade = button.GetGameObject().AddComponent<UpgradeButton>();
            upgrade.m_Button = &button;
            upgrade.m_UpgradeType = slot.type;
            upgrade.m_TierText =
                &MakeLabel("Tier", badge.GetTransform(), Stretched(), 40.0f, "", DARK_TEXT_COLOR);
            upgrade.m_PriceText = &MakeLabel("Price", card, priceRect, 42.0f, "");
            upgrade.m_UpgradeSFX = s.upgradeSFX;
            auto& look = button.GetGameObject().AddComponent<UpgradeCardLook>();
            look.m_Upgrade = &upgrade;
            look.m_Card = button.GetGameObject().GetComponent<engine::Image>();
            look.m_Price = upgrade.m_PriceText;
            look.m_Lock = &lock.GetGameObject();
            look.m_Coin = &coin.GetGameObject();
            *slot.field = &upgrade;
        }
    });
}

JoystickUI& ComposeJoystick(const GameSettings& s) {
    return MakePanel<JoystickUI>(
        "JoystickUI", s.joystick, HUD_SORT_ORDER, [&](JoystickUI& panel, Transform& content) {
            // A ring round a faint pad, and a shaded knob the thumb moves.
            engine::Image& background =
                MakeImage("Background", content, Stretched(), glm::vec4(1.0f, 1.0f, 1.0f, 1.0f), true);
            background.Sprite = content::sprites::RING;
            engine::Image& handle =
                MakeImage("Handle", background.GetTransform(), Centered(s.joystickHandleSize),
                          glm::vec4(1.0f, 1.0f, 1.0f, 1.0f), false);
            handle.Sprite = content::sprites::KNOB;
            auto& joystick = background.GetGameObject().AddComponent<engine::Joystick>();
            joystick.Background = background.GetGameObject().GetComponent<engine::RectTransform>();
            joystick.Handle = handle.GetGameObject().GetComponent<engine::RectTransform>();
            joystick.HandleRange = s.joystickHandleRange;
            joystick.DeadZone = s.joystickDeadZone;
            panel.m_Joystick = &joystick;
            panel.m_JoystickBackground = &background;
            panel.m_JoystickHandle = &handle;
        });
}

// The tool-swap button and the arrow that points at it.
void ComposeSwapButton(const GameSettings& s) {
    MakePanel<SwappingButtonsUIManager>(
        "SwappingButtonsUI", s.swap, HUD_SORT_ORDER,
        [&](SwappingButtonsUIManager& panel, Transform& content) {
            // The button shows the tool it hands over, over its "NEXT".
            engine::Button& button = MakeButton("NextButton", content, s.swapButton, BUTTON_COLOR);
            engine::Image& tool = MakeIcon("ToolIcon", button.GetTransform(),
                                           At({0.5f, 0.5f}, {170.0f, 170.0f}, {0.0f, 22.0f}), "");
            UIRect textRect = At({0.5f, 0.0f}, {s.swap.rect.size.x, 60.0f}, {0.0f, 42.0f});
            MakeLabel("Text", button.GetTransform(), textRect, 44.0f, "NEXT", BUTTON_TEXT_COLOR);
            panel.m_NextButton = &button;
            auto& look = button.GetGameObject().AddComponent<ToolIconLook>();
            look.m_Swap = &panel;
            look.m_Icon = &tool;
            look.m_WaterPipeSprite = content::ToolIconName(ArmType::WaterPipe);
            look.m_SawBladeSprite = content::ToolIconName(ArmType::SawBlade);
            look.m_VacuumPipeSprite = content::ToolIconName(ArmType::VacuumPipe);

            // The arrow that keeps pointing at the offered tool while the button shows.
            engine::Image& arrow =
                MakeIcon("NextArrow", content, Centered({90.0f, 90.0f}), sprites::ARROW_RIGHT, BUTTON_COLOR);
            GameObject& pointA = engine::CreateUIObject("PointA", &content);
            Place(pointA, Centered({1.0f, 1.0f}, {-s.swap.rect.size.x * 0.5f - 120.0f, 0.0f}));
            GameObject& pointB = engine::CreateUIObject("PointB", &content);
            Place(pointB, Centered({1.0f, 1.0f}, {-s.swap.rect.size.x * 0.5f - 50.0f, 0.0f}));
            auto& nextArrow = arrow.GetGameObject().AddComponent<NextArrowAnimation>();
            nextArrow.m_Arrow = arrow.GetGameObject().GetComponent<engine::RectTransform>();
            nextArrow.m_PointA = pointA.GetComponent<engine::RectTransform>();
            nextArrow.m_PointB = pointB.GetComponent<engine::RectTransform>();
            nextArrow.m_AnimationDuration = s.arrowDuration;
        });
}

// The HUD, in drawing order under one sort order; the steering target reads the joystick.
void ComposeHud(const GameSettings& s, TargetController& target) {
    ComposeMoneyPanel(s);
    ComposeTankPanel(s);
    ComposeLevelProgression(s);
    ComposeUpgradeCards(s);
    target.SetJoystick(ComposeJoystick(s).Joystick());
    ComposeSwapButton(s);
}

// ---------------------------------------------------------------------------- the environment

// Every block carries a floor of its own cell (1 x 0.1 x 1) for thrown collectables to land on, and
// a collectable lying across the seam of two floors touches both, which doubles its contacts: a
// field of collectables spent a sixth of its frame on seams. The floors of whole rectangles of
// blocks are merged into one box each (greedy, along the columns, then down the rows); the same
// surface at the same height, the blocks' own floors switched off. Floors that are not plain unit
// cells on the field's grid are left as they are.
void MergeBlockFloors(Transform& farm, Transform& under) {
    struct Cell {
        engine::BoxCollider* floor = nullptr;
        bool merged = false;
    };
    std::map<std::pair<int, int>, Cell> cells; // (x, z) steps from the first floor
    glm::vec3 origin(0.0f);
    bool haveOrigin = false;
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    for (Transform* block : farm.Children()) {
        Transform* floorTransform = block->Find("Floor");
        auto* floor =
            floorTransform ? floorTransform->GetGameObject().GetComponent<engine::BoxCollider>() : nullptr;
        if (!floor || !floor->Enabled() || floor->Size() != glm::vec3(1.0f, 0.1f, 1.0f) ||
            floorTransform->LossyScale() != glm::vec3(1.0f) ||
            glm::abs(glm::dot(floorTransform->Rotation(), identity)) < 1.0f - 1e-6f) {
            continue;
        }
        const glm::vec3 at = floorTransform->Position() + floor->Center();
        if (!haveOrigin) {
            origin = at;
            haveOrigin = true;
        }
        const glm::vec3 steps = at - origin;
        const int i = static_cast<int>(std::lround(steps.x));
        const int j = static_cast<int>(std::lround(steps.z));
        if (std::abs(steps.x - static_cast<float>(i)) > 1e-4f ||
            std::abs(steps.z - static_cast<float>(j)) > 1e-4f || std::abs(steps.y) > 1e-4f ||
            cells.contains({i, j})) {
            continue;
        }
        cells[{i, j}].floor = floor;
    }
    auto free = [&](int i, int j) {
        const auto it = cells.find({i, j});
        return it != cells.end() && !it->second.merged;
    };
    for (auto& [key, cell] : cells) {
        if (cell.merged) {
            continue;
        }
        const auto [i0, j0] = key;
        int j1 = j0;
        while (free(i0, j1 + 1)) {
            ++j1;
        }
        int i1 = i0;
        for (bool whole = true; whole;) {
            for (int j = j0; j <= j1 && whole; ++j) {
                whole = free(i1 + 1, j);
            }
            if (whole) {
                ++i1;
            }
        }
        for (int i = i0; i <= i1; ++i) {
            for (int j = j0; j <= j1; ++j) {
                Cell& c = cells[{i, j}];
                c.merged = true;
                c.floor->SetEnabled(false);
            }
        }
        GameObject& merged = GameObject::Create("Floors", &under);
        merged.SetLayer(Pelloria::Constants::GameLayers::FARM_LAND);
        merged.GetTransform().SetPosition(
            origin + glm::vec3(0.5f * static_cast<float>(i0 + i1), 0.0f, 0.5f * static_cast<float>(j0 + j1)));
        merged.GetTransform().SetRotation(identity);
        merged.AddComponent<engine::BoxCollider>().SetSize(
            {static_cast<float>(i1 - i0 + 1), 0.1f, static_cast<float>(j1 - j0 + 1)});
    }
}

// A slab under the whole field, so thrown money comes to rest even off the blocks.
void BuildSlab(GameObject& root, const GameSettings& s) {
    GameObject& floor = GameObject::Create("Floor", &root.GetTransform());
    auto& slab = floor.AddComponent<engine::BoxCollider>();
    slab.SetCenter({0.0f, -s.floorSize.y * 0.5f - 0.05f, s.floorSize.z * 0.25f});
    slab.SetSize(s.floorSize);
}

// The field manager with the level's built blocks, their floors merged, and the trees'
// resistance capsules on their own layer.
void BuildField(GameObject& root, const SceneAssets& assets, const LevelFile& level) {
    GameObject& farm = GameObject::Create("FarmLand", &root.GetTransform());
    auto& manager = farm.AddComponent<Pelloria::FarmLand::FarmLandManager>();
    manager.m_Ground = assets.field.groundTemplate;
    manager.m_TreeGrowUpDelay = assets.settings.treeGrowUpDelay;
    if (PlanesController* planes = g_playArea.Get()) {
        planes->m_FarmLandManager = &farm.GetTransform();
        manager.m_PlanesController = planes;
    }
    engine::data::Document document = engine::data::Document::Parse(level.text, level.path);
    manager.LoadBuiltField(document.Root()["field"]); // checked at start-up
    MergeBlockFloors(farm.GetTransform(), root.GetTransform());
    for (Pelloria::FarmLand::FarmLandBlockBaseData* block : manager.FarmLandBlocks()) {
        if (auto* tree = dynamic_cast<Pelloria::FarmLand::Trees*>(block)) {
            if (engine::CapsuleCollider* resistance = tree->m_ResistanceCollider.Get()) {
                resistance->GetGameObject().SetLayer(RESISTANCE_LAYER);
            }
        }
    }
}

// Decorative plants along both long sides of the field, bending around the tool tip.
void BuildBorderPlants(GameObject& root, const GameSettings& s, const LevelFile& level) {
    if (s.plantSpacing <= 0.0f || level.columns <= 0) {
        return;
    }
    const float side = static_cast<float>(level.rows) * 0.5f + 0.5f;
    const int count = static_cast<int>(static_cast<float>(level.columns - 1) / s.plantSpacing) + 1;
    for (int k = 0; k < count; ++k) {
        for (float x : {-side, side}) {
            GameObject& plantObject =
                engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Plant", &root.GetTransform());
            plantObject.SetLayer(Pelloria::Constants::GameLayers::PLANTS);
            plantObject.GetTransform().SetLocalPosition({x, 0.2f, s.plantSpacing * static_cast<float>(k)});
            plantObject.GetTransform().SetLocalScale(glm::vec3(0.4f));
            auto& stem = plantObject.AddComponent<engine::SphereCollider>();
            stem.SetIsTrigger(true);
            auto& plant = plantObject.AddComponent<Plant>();
            plant.m_Renderers.emplace_back(plantObject.GetComponent<engine::Renderer>());
            plant.m_RandomRotation = true;
        }
    }
}

// The grass carpet: one still particle a blade, covering the level's layout (x across its rows,
// centred; z from 0 over its columns), emitted at once and mowed by the saw blade.
engine::ParticleSystem& BuildGrassCarpet(GameObject& grass, const GameSettings& s, glm::vec2 area) {
    auto& carpet = grass.AddComponent<engine::ParticleSystem>();
    carpet.Main.PlayOnAwake = false;
    carpet.Main.Looping = false;
    carpet.Main.StartLifetime = engine::ParticleValue::Constant(1e6f);
    carpet.Main.StartSpeed = engine::ParticleValue::Constant(0.0f);
    carpet.Main.StartSize = engine::ParticleValue::Constant(0.1f);
    carpet.Main.SimulationSpace = engine::ParticleSimulationSpace::World;
    carpet.Emission.Enabled = false;
    carpet.Shape.Type = engine::ParticleShapeType::Box;
    carpet.Shape.Scale = {area.x, 0.0f, area.y};
    carpet.SetMaxParticles(s.grassParticles);
    // The blade mows what it touches while the controller lets it (collision on during play).
    carpet.Collision.Query = [](glm::vec3 position, float radius) {
        const auto* saw = Tip::SawBladeController::Instance.Get();
        if (!saw || !saw->GetGameObject().ActiveInHierarchy()) {
            return false;
        }
        const float reach = saw->GetFinsColliderRadius() + radius;
        const glm::vec3 at = saw->GetTransform().Position();
        const glm::vec2 d{position.x - at.x, position.z - at.z};
        return glm::dot(d, d) <= reach * reach;
    };
    carpet.Emit(s.grassParticles);
    return carpet;
}

// A grass level's carpet, its sway around the tool tip, its controller and the celebration when
// the last bundle is in: confetti over both ends of the field.
void BuildGrass(GameObject& root, const GameSettings& s, const LevelFile& level) {
    const glm::vec2 area(static_cast<float>(level.rows), static_cast<float>(level.columns));
    GameObject& grass = GameObject::Create("Grass", &root.GetTransform());
    grass.GetTransform().SetLocalPosition({0.0f, 0.05f, area.y * 0.5f});
    engine::ParticleSystem& carpet = BuildGrassCarpet(grass, s, area);
    if (Transform* tip = g_tip.Get()) {
        GameObject& sway = GameObject::Create("GrassSway", tip);
        sway.AddComponent<GrassSwayController>().m_ParticleSystem = &carpet;
    }
    auto& controller = grass.AddComponent<GrassFieldController>();
    controller.m_MoneyAmount = level.grassMoneyAmount;
    controller.m_BundleValue = level.grassBundleValue;
    controller.m_ParticleSystem = &carpet;
    for (float x : {-area.x * 0.5f, area.x * 0.5f}) {
        GameObject& confettiObject = GameObject::Create("Celebration", &grass.GetTransform());
        confettiObject.GetTransform().SetLocalPosition({x, 1.0f, 0.0f});
        auto& confetti = confettiObject.AddComponent<engine::ParticleSystem>();
        confetti.Main.PlayOnAwake = false;
        confetti.Main.Looping = false;
        confetti.Main.Duration = 1.0f;
        confetti.Main.StartLifetime = engine::ParticleValue::Constant(1.5f);
        confetti.Main.GravityModifier = 1.0f;
        confetti.SetMaxParticles(100);
        controller.m_ParticleSystems.emplace_back(&confetti);
    }
}

void BuildEnvironment(GameObject& root, const SceneAssets& assets, const LevelFile& level) {
    BuildSlab(root, assets.settings);
    BuildField(root, assets, level);
    BuildBorderPlants(root, assets.settings, level);
    if (level.grass) {
        BuildGrass(root, assets.settings, level);
    }
}

} // namespace

// Gives the index of the level to start with, kept inside the list: with 3 levels a stored 7
// becomes 2 and a stored -1 becomes 0, and without a stored value it is 0. An empty list is
// handled first, because clamp needs a lower bound no greater than the upper one. It also returns
// 0 then, so the caller must test for an empty list before indexing.
int StoredLevelIndex(const SceneAssets& assets) {
    const int count = static_cast<int>(assets.levels.size());
    const int stored =
        engine::Store::Current().GetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_INDEX, 0);
    return count == 0 ? 0 : std::clamp(stored, 0, count - 1);
}

// Registers one builder per level under its environment name. The builders keep references to
// assets and to the elements of its level list, so both must outlive the templates, and the list
// must not grow or be replaced after this call.
void RegisterEnvironmentTemplates(const SceneAssets& assets) {
    for (const LevelFile& level : assets.levels) {
        engine::Templates::Register(level.environment, [&assets, &level](GameObject& root) {
            BuildEnvironment(root, assets, level);
        });
    }
}

void ComposeLevelScene(const SceneAssets& assets) {
    const GameSettings& s = assets.settings;
    content::InstallUiSheet(); // the sprites the HUD names, headless too
    if (!Corvane::Core::GameControllerBase::Instance) {
        ComposeKeptObjects(s);
    }
    const LevelFile* level = assets.levels.empty() ? nullptr : &assets.levels[StoredLevelIndex(assets)];

    GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    GameObject& levelObject = GameObject::Create("Level");
    auto& controller = levelObject.AddComponent<Pelloria::Level::LevelController>();
    controller.m_LevelCompletedSFX = s.levelCompletedSFX;
    levelObject.AddComponent<AnalyticsController>();
    levelObject.AddComponent<CurrencyManager>();
    auto& upgrades = levelObject.AddComponent<UpgradeManager>();
    upgrades.m_LengthData = assets.tiers.length;
    upgrades.m_SizeData = assets.tiers.size;
    upgrades.m_EnergyData = assets.tiers.energy;
    levelObject.AddComponent<Corvane::Core::CVMasterAudio>().m_ButtonSFX = s.buttonSFX;

    GameObject& collectables = GameObject::Create("Collectables");
    auto& thrown = collectables.AddComponent<CollectablesManager>();
    using Pelloria::FarmLand::TreeCollectablesType;
    thrown.m_Money = assets.field.Collectable(TreeCollectablesType::Regular).templateName;
    thrown.m_Gold = assets.field.Collectable(TreeCollectablesType::Fruits).templateName;
    thrown.m_DiamondRing = assets.field.Collectable(TreeCollectablesType::Diamond).templateName;
    thrown.m_Force = assets.field.force;

    World3D world = ComposeArmAndSteering(assets, level);
    ComposeCameras(s, *world.follower);

    auto& startUp = levelObject.AddComponent<Pelloria::GameStartUpModeController>();
    startUp.m_ARMController = world.arm;
    if (level) {
        startUp.m_GameStartUpMode = level->startUpMood;
    }

    ComposeHud(s, *world.target);
    ComposeScreens(assets, world.target->Joystick());

    GameObject& timerObject = GameObject::Create("Timer");
    auto& timer = timerObject.AddComponent<Timer>();
    timer.m_TimerTextRect = {s.timerTextRect.x, s.timerTextRect.y, s.timerTextRect.z, s.timerTextRect.w};
    timer.m_CycleCounterTextRect = {s.timerCycleRect.x, s.timerCycleRect.y, s.timerCycleRect.z,
                                    s.timerCycleRect.w};
    Timer::ShowTimer = s.showTimer;

    // Its creation step (ordered after the target, the tank and the tool tips) places the
    // environment, whose field manager takes the play area made above.
    auto& data = levelObject.AddComponent<LevelDataManager>();
    data.m_LevelCollection = assets.catalogue;
    data.m_TurnOffFarmBuildOnLoad = s.turnOffFarmBuildOnLoad;
    data.m_ForceSawBladeMoodOnEachCycle = level && level->forceSawBladeMoodOnEachCycle;
    // A level that starts every cycle with the saw offers the vacuum pipe again in every cycle,
    // though it was the last tool offered: without the switch the offer would be skipped from the
    // second cycle on and the cycle could never end.
    data.m_DisableSwappingButtonReturnCondition =
        s.disableSwappingButtonReturnCondition || data.m_ForceSawBladeMoodOnEachCycle;
}

} // namespace harvest
