#include "app/GameSettings.h"

#include "game/utilities/DataLimits.h"
#include "engine/data/Document.h"

#include <optional>
#include <string_view>

namespace harvest {
namespace {

using engine::data::Node;

// N numbers as a vector; `fallback` in every component when the member is absent or wrong (a
// wrong one is reported as `expected`). With `range` each number must lie in [range.x, range.y].
template <int N>
glm::vec<N, float> Numbers(const Node& node, const char* expected, float fallback,
                           std::optional<glm::vec2> range = std::nullopt) {
    const std::vector<float> v = range ? node.Floats(range->x, range->y) : node.Floats();
    glm::vec<N, float> out(fallback);
    if (v.size() != static_cast<std::size_t>(N)) {
        if (node.Exists()) {
            node.Report(expected);
        }
        return out;
    }
    for (int i = 0; i < N; ++i) {
        out[i] = v[static_cast<std::size_t>(i)];
    }
    return out;
}

glm::vec2 Vec2(const Node& node) {
    return Numbers<2>(node, "expected 2 numbers [x, y]", 0.0f);
}

glm::vec3 Vec3(const Node& node) {
    return Numbers<3>(node, "expected 3 numbers [x, y, z]", 0.0f);
}

glm::vec4 Color(const Node& node) {
    return Numbers<4>(node, "expected a colour [r, g, b, a] of numbers from 0 to 1", 1.0f,
                      glm::vec2(0.0f, 1.0f));
}

// A screen rectangle [x, y, width, height] in pixels.
glm::vec4 ScreenRect(const Node& node) {
    return Numbers<4>(node, "expected a screen rectangle [x, y, width, height]", 0.0f,
                      glm::vec2(0.0f, 100000.0f));
}

// A range [smallest, largest].
glm::vec2 Range(const Node& node) {
    const glm::vec2 v = Vec2(node);
    if (v.x > v.y) {
        node.Report("expected [smallest, largest] with the smallest first");
    }
    return v;
}

engine::Ease ReadEase(const Node& node) {
    const std::string name = node.String();
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const auto ease = static_cast<engine::Ease>(i);
        if (name == engine::EaseName(ease)) {
            return ease;
        }
    }
    if (node.IsString()) {
        node.Report("expected an ease name such as \"OutQuad\", found \"" + name + "\"");
    }
    return engine::kDefaultEase;
}

UIRect ReadRect(const Node& node) {
    UIRect rect;
    // Anchors and pivot default to the parent's centre.
    rect.anchorMin = node.Has("anchorMin") ? Vec2(node["anchorMin"]) : glm::vec2(0.5f);
    rect.anchorMax = node.Has("anchorMax") ? Vec2(node["anchorMax"]) : glm::vec2(0.5f);
    rect.pivot = node.Has("pivot") ? Vec2(node["pivot"]) : glm::vec2(0.5f);
    rect.position = node.Has("position") ? Vec2(node["position"]) : glm::vec2(0.0f);
    rect.size = Vec2(node["size"]);
    return rect;
}

// A panel: its rectangle, and the HUD's animation times unless it names its own.
PanelSettings ReadPanel(const Node& node, float animateIn, float animateOut) {
    PanelSettings panel;
    panel.rect = ReadRect(node["rect"]);
    panel.animateIn = node.Float("animateIn", animateIn);
    panel.animateOut = node.Float("animateOut", animateOut);
    panel.showDelay = node.Float("showDelay", 0.0f);
    panel.usePop = node.Bool("usePop", false);
    panel.hasModal = node.Bool("hasModal", false);
    if (panel.animateIn < 0.0f || panel.animateOut < 0.0f || panel.showDelay < 0.0f) {
        node.Report("expected animation times of 0 seconds or more");
    }
    return panel;
}

void Read(Node root, GameSettings& s) {
    const Node platform = root["platform"];
    s.reachabilityEndpoint = platform["reachabilityEndpoint"].String();
    for (Node group : platform["soundGroups"]) {
        SoundGroupSettings g;
        g.name = group["name"].String();
        g.volume = group.Float("volume", 1.0f);
        g.loop = group.Bool("loop", false);
        g.seconds = group["seconds"].Float(0.01f, 600.0f);
        s.soundGroups.push_back(g);
    }

    const Node transition = root["sceneTransition"];
    s.transitInDuration = transition["inDuration"].Float(0.0f, 10.0f);
    s.transitOutDuration = transition["outDuration"].Float(0.0f, 10.0f);
    s.transitInEase = ReadEase(transition["inEase"]);
    s.transitOutEase = ReadEase(transition["outEase"]);
    s.transitionColor = Color(transition["color"]);

    const Node flow = root["level"];
    s.levelCompletedSFX = flow["levelCompletedSFX"].String();
    s.buttonSFX = flow["buttonSFX"].String();
    s.turnOffFarmBuildOnLoad = flow["turnOffFarmBuildOnLoad"].Bool();
    s.disableSwappingButtonReturnCondition = flow["disableSwappingButtonReturnCondition"].Bool();
    const Node timer = root["timer"];
    s.showTimer = timer["show"].Bool();
    s.timerTextRect = ScreenRect(timer["timeRect"]);
    s.timerCycleRect = ScreenRect(timer["cycleRect"]);

    const Node field = root["field"];
    s.treeGrowUpDelay = field["treeGrowUpDelay"].Float(0.0f, 60.0f);
    s.floorSize = Vec3(field["floorSize"]);
    s.plantSpacing = field["plantSpacing"].Float(0.0f, 100.0f);
    s.plantEffectorRange = field["plantEffectorRange"].Float(0.0f, 100.0f);
    const Node briefCase = field["briefCase"];
    s.briefCaseBundles = briefCase["bundles"].Int(0, 100);
    s.briefCaseMaximum = briefCase["maximumMoney"].Float(1.0f, 1e9f);
    s.briefCasePosition = Vec3(briefCase["position"]);

    const Node arm = root["arm"];
    s.armBase = Vec3(arm["base"]);

    const Node target = root["target"];
    // A speed of 0 would leave the arm still and every level unwinnable.
    s.targetSpeed = target["speed"].Float(Corvane::Utilities::DataLimits::MIN_SPEED,
                                          Corvane::Utilities::DataLimits::MAX_SPEED);
    s.bladeXClamp = Range(target["xClamp"]);
    s.bladeZClamp = Vec2(target["zClamp"]);
    s.targetStart = Vec3(target["start"]);

    const Node follower = root["tipFollower"];
    s.followerSpeed = follower["speed"].Float(Corvane::Utilities::DataLimits::MIN_SPEED,
                                              Corvane::Utilities::DataLimits::MAX_SPEED);
    s.pipeChangeMinValue = follower["pipeChangeMinValue"].Float();
    s.followerFromZ = Vec2(follower["fromZ"]);
    s.followerToZ = Vec2(follower["toZ"]);
    s.followerToY = Vec2(follower["toY"]);
    s.followerHorizontal = follower["moveHorizontally"].Bool();
    s.followerHorizontalTarget = Vec2(follower["horizontalLimitTarget"]);
    s.followerHorizontalLimit = Vec2(follower["horizontalLimit"]);

    const Node cameras = root["cameras"];
    s.startCameraPosition = Vec3(cameras["startPosition"]);
    s.startCameraLookAt = Vec3(cameras["startLookAt"]);
    s.gamePlayCameraLookAtOffset = Vec3(cameras["gamePlayLookAtOffset"]);
    s.cameraBlend = cameras["blend"].Float(0.0f, 10.0f);
    s.planesEuler = Vec3(root["planes"]["euler"]);

    const Node grass = root["grass"];
    s.grassParticles = grass["particles"].Int(1, 100000);

    const Node hud = root["hud"];
    s.panelAnimateIn = hud["animateIn"].Float(0.0f, 10.0f);
    s.panelAnimateOut = hud["animateOut"].Float(0.0f, 10.0f);
    const float in = s.panelAnimateIn;
    const float out = s.panelAnimateOut;
    const Node money = hud["money"];
    s.money = ReadPanel(money, in, out);
    s.moneyOffset = money["offset"].Float(0.0f, 1000.0f);
    s.moneyFontSize = money["fontSize"].Float(1.0f, 400.0f);
    const Node tank = hud["tank"];
    s.tank = ReadPanel(tank, in, out);
    s.tankWarning = ReadRect(tank["warning"]);
    const Node progression = hud["progression"];
    s.progression = ReadPanel(progression, in, out);
    s.sliderSpeed = progression["sliderSpeed"].Float(1.0f, 100000.0f);
    s.levelFontSize = progression["fontSize"].Float(1.0f, 400.0f);
    const Node upgrades = hud["upgrades"];
    s.upgrades = ReadPanel(upgrades, in, out);
    s.lengthButton = ReadRect(upgrades["lengthButton"]);
    s.sizeButton = ReadRect(upgrades["sizeButton"]);
    s.energyButton = ReadRect(upgrades["energyButton"]);
    s.upgradeSFX = upgrades["upgradeSFX"].String();
    const Node joystick = hud["joystick"];
    s.joystick = ReadPanel(joystick, in, out);
    s.joystickHandleRange = joystick["handleRange"].Float(1.0f, 2000.0f);
    s.joystickDeadZone = joystick["deadZone"].Float(0.0f, 0.99f);
    s.joystickHandleSize = Vec2(joystick["handleSize"]);
    const Node swap = hud["swap"];
    s.swap = ReadPanel(swap, in, out);
    s.swapButton = ReadRect(swap["button"]);
    s.arrowDuration = hud["arrowDuration"].Float(0.01f, 10.0f);
    s.touchStarter = hud["touchStarter"].Bool();

    const Node screens = root["screens"];
    const Node cycleEnd = screens["cycleEnd"];
    s.cycleEnd = ReadPanel(cycleEnd, in, out);
    s.cycleEndContinue = ReadRect(cycleEnd["continueButton"]);
    s.cycleEndRowSlots = cycleEnd["rowSlots"].Int(1, 20);
    for (Node row : cycleEnd["rows"]) {
        ReportRowSettings r;
        const std::size_t type =
            row["type"].OneOf({"Money", "Apple", "Diamond", "Eggplant", "Tomato", "Peach"});
        constexpr const char* kTypes[] = {"Money", "Apple", "Diamond", "Eggplant", "Tomato", "Peach"};
        r.type = kTypes[type < 6 ? type : 0];
        r.name = row["name"].String();
        r.icon = row["icon"].String();
        s.reportRows.push_back(r);
    }
    const Node completed = screens["levelCompleted"];
    s.levelCompleted = ReadPanel(completed, in, out);
    s.levelCompletedNext = ReadRect(completed["nextButton"]);
    s.collectMoneySFX = completed["collectMoneySFX"].String();
    s.gemsSpreadSeconds = completed["gemsSpreadSeconds"].Float(0.0f, 10.0f);
    s.gemsPull = completed["gemsPull"].Float(-1000.0f, 1000.0f);

    const Node icon = screens["settingIcon"];
    s.settingIcon = ReadPanel(icon, in, out);
    const Node settingScreen = screens["settings"];
    s.settingScreen = ReadPanel(settingScreen, in, out);
    s.settingClose = ReadRect(settingScreen["closeButton"]);
    s.soundToggle = ReadRect(settingScreen["soundToggle"]);
    s.hapticToggle = ReadRect(settingScreen["hapticToggle"]);
    s.toggleHandleOffset = settingScreen["handleOffset"].Float(0.0f, 1000.0f);
    s.toggleOnColor = Color(settingScreen["onColor"]);
    s.toggleOffColor = Color(settingScreen["offColor"]);
    const Node play = screens["playButton"];
    s.playButton = ReadPanel(play, in, out);
    s.playButtonRect = ReadRect(play["button"]);
    const Node tutorial = screens["tutorial"];
    s.tutorial = ReadPanel(tutorial, in, out);
    s.tutorialText = tutorial["text"].String();
    s.tutorialOpacity = Vec2(tutorial["opacity"]);
    s.tutorialBlink = tutorial["blinkDuration"].Float(0.01f, 10.0f);
}

bool Finish(engine::data::Document& document, GameSettings& settings, const GameSettings& read,
            std::string* error) {
    if (!document.Ok()) {
        if (error) {
            *error = document.FirstError();
        }
        return false;
    }
    settings = read;
    return true;
}

} // namespace

bool LoadGameSettings(const std::string& root, GameSettings& settings, std::string* error) {
    engine::data::Document document = engine::data::Document::Load(root + "/" + GameSettings::FILE);
    GameSettings read;
    Read(document.Root(), read);
    return Finish(document, settings, read, error);
}

bool ParseGameSettings(const std::string& text, const std::string& fileName, GameSettings& settings,
                       std::string* error) {
    engine::data::Document document = engine::data::Document::Parse(text, fileName);
    GameSettings read;
    Read(document.Root(), read);
    return Finish(document, settings, read, error);
}

} // namespace harvest
