/*
 * Turns the JSON of the game's settings into a filled GameSettings. Both entry points build a
 * Document, from disk or from given text, and run the same Read over its root into a local object;
 * Finish hands that object to the caller only if the document holds no fault. The section readers
 * return nothing: a fault stays with the document and reading goes on to the next member. Order
 * matters between sections in one place, since the screens' panels take their fallback animation
 * times from what ReadHud has stored.
 */
#include "app/GameSettings.h"

#include "engine/data/Document.h"
#include "engine/data/Readers.h"
#include "game/utilities/DataLimits.h"

#include <string_view>

namespace harvest {
namespace {

using engine::ReadEase;
using engine::data::Node;
using engine::data::ReadColor;
using engine::data::ReadRange;
using engine::data::ReadVec2;
using engine::data::ReadVec3;

// A screen rectangle [x, y, width, height] in pixels.
glm::vec4 ReadScreenRect(const Node& node) {
    glm::vec4 rect(0.0f);
    engine::data::ReadNumbers(node, "a screen rectangle [x, y, width, height]", rect, 0.0f, 100000.0f);
    return rect;
}

// Only size is required; the rest have a fallback, each guarded by Has. An object with just
// "size": [200, 80] becomes a 200 x 80 element centred in its parent, with anchors and pivot at
// (0.5, 0.5) and position (0, 0).
UIRect ReadRect(const Node& node) {
    UIRect rect;
    // Anchors and pivot default to the parent's centre.
    rect.anchorMin = node.Has("anchorMin") ? ReadVec2(node["anchorMin"]) : glm::vec2(0.5f);
    rect.anchorMax = node.Has("anchorMax") ? ReadVec2(node["anchorMax"]) : glm::vec2(0.5f);
    rect.pivot = node.Has("pivot") ? ReadVec2(node["pivot"]) : glm::vec2(0.5f);
    rect.position = node.Has("position") ? ReadVec2(node["position"]) : glm::vec2(0.0f);
    rect.size = ReadVec2(node["size"]);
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
    // The fallback form of Float above is given no range, so negative times are refused here by
    // hand, all three under one message at the panel's own node. Exactly 0 passes, which is what
    // showDelay is when left out. The panel is returned either way.
    if (panel.animateIn < 0.0f || panel.animateOut < 0.0f || panel.showDelay < 0.0f) {
        node.Report("expected animation times of 0 seconds or more");
    }
    return panel;
}

// The sections of the file, each read into its part of the settings. They are read in the
// file's order, so the first fault reported is the first in the file.

void ReadPlatform(const Node& platform, GameSettings& s) {
    s.reachabilityEndpoint = platform["reachabilityEndpoint"].String();
    for (Node group : platform["soundGroups"]) {
        SoundGroupSettings g;
        g.name = group["name"].String();
        g.volume = group.Float("volume", 1.0f);
        g.loop = group.Bool("loop", false);
        // Unlike volume and loop, the length has no fallback, and its lower bound of 0.01 keeps a
        // group from having a clip of no length.
        g.seconds = group["seconds"].Float(0.01f, 600.0f);
        s.soundGroups.push_back(g);
    }
}

void ReadSceneTransition(const Node& transition, GameSettings& s) {
    s.transitInDuration = transition["inDuration"].Float(0.0f, 10.0f);
    s.transitOutDuration = transition["outDuration"].Float(0.0f, 10.0f);
    s.transitInEase = ReadEase(transition["inEase"]);
    s.transitOutEase = ReadEase(transition["outEase"]);
    s.transitionColor = ReadColor(transition["color"]);
}

void ReadGameFlow(const Node& flow, const Node& timer, GameSettings& s) {
    s.levelCompletedSFX = flow["levelCompletedSFX"].String();
    s.buttonSFX = flow["buttonSFX"].String();
    s.turnOffFarmBuildOnLoad = flow["turnOffFarmBuildOnLoad"].Bool();
    s.disableSwappingButtonReturnCondition = flow["disableSwappingButtonReturnCondition"].Bool();
    s.showTimer = timer["show"].Bool();
    // Both timer rectangles are screen pixels, so they go through ReadScreenRect and carry no
    // anchors or pivot as the canvas elements read by ReadRect do.
    s.timerTextRect = ReadScreenRect(timer["timeRect"]);
    s.timerCycleRect = ReadScreenRect(timer["cycleRect"]);
}

void ReadField(const Node& field, GameSettings& s) {
    s.treeGrowUpDelay = field["treeGrowUpDelay"].Float(0.0f, 60.0f);
    s.floorSize = ReadVec3(field["floorSize"]);
    s.plantSpacing = field["plantSpacing"].Float(0.0f, 100.0f);
    s.plantEffectorRange = field["plantEffectorRange"].Float(0.0f, 100.0f);
    const Node briefCase = field["briefCase"];
    s.briefCaseBundles = briefCase["bundles"].Int(0, 100);
    s.briefCaseMaximum = briefCase["maximumMoney"].Float(1.0f, 1e9f);
    s.briefCasePosition = ReadVec3(briefCase["position"]);
}

// The arm's base, the steering target and the camera's tip follower.
void ReadSteering(const Node& root, GameSettings& s) {
    using Corvane::Utilities::DataLimits;
    // This reader gets the root, not one section, because its values lie in three top-level
    // objects: arm, target and tipFollower.
    s.armBase = ReadVec3(root["arm"]["base"]);

    const Node target = root["target"];
    // A speed of 0 would leave the arm still and every level unwinnable.
    s.targetSpeed = target["speed"].Float(DataLimits::MIN_SPEED, DataLimits::MAX_SPEED);
    s.bladeXClamp = ReadRange(target["xClamp"]);
    s.bladeZClamp = ReadVec2(target["zClamp"]);
    s.targetStart = ReadVec3(target["start"]);

    const Node follower = root["tipFollower"];
    s.followerSpeed = follower["speed"].Float(DataLimits::MIN_SPEED, DataLimits::MAX_SPEED);
    s.pipeChangeMinValue = follower["pipeChangeMinValue"].Float();
    s.followerFromZ = ReadVec2(follower["fromZ"]);
    s.followerToZ = ReadVec2(follower["toZ"]);
    s.followerToY = ReadVec2(follower["toY"]);
    s.followerHorizontal = follower["moveHorizontally"].Bool();
    s.followerHorizontalTarget = ReadVec2(follower["horizontalLimitTarget"]);
    s.followerHorizontalLimit = ReadVec2(follower["horizontalLimit"]);
}

void ReadCameras(const Node& cameras, const Node& planes, GameSettings& s) {
    s.startCameraPosition = ReadVec3(cameras["startPosition"]);
    s.startCameraLookAt = ReadVec3(cameras["startLookAt"]);
    s.gamePlayCameraLookAtOffset = ReadVec3(cameras["gamePlayLookAtOffset"]);
    s.cameraBlend = cameras["blend"].Float(0.0f, 10.0f);
    s.planesEuler = ReadVec3(planes["euler"]);
}

// The HUD's panels; each takes the HUD's animation times unless it names its own.
void ReadHud(const Node& hud, GameSettings& s) {
    s.panelAnimateIn = hud["animateIn"].Float(0.0f, 10.0f);
    s.panelAnimateOut = hud["animateOut"].Float(0.0f, 10.0f);
    // Copies of the two times just read, passed to each panel below as its fallback: with
    // "animateIn": 0.25 on the HUD, a money panel that names no time of its own gets 0.25, and one
    // that says 0.1 keeps 0.1.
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
    s.joystickHandleSize = ReadVec2(joystick["handleSize"]);
    const Node swap = hud["swap"];
    s.swap = ReadPanel(swap, in, out);
    s.swapButton = ReadRect(swap["button"]);
    s.arrowDuration = hud["arrowDuration"].Float(0.01f, 10.0f);
    s.touchStarter = hud["touchStarter"].Bool();
}

// Needs ReadHud to have run on the same settings. Called earlier, it would report nothing and
// quietly give the panels GameSettings' own defaults, 0.25 in and 0.2 out, in place of the HUD's
// times from the file.
void ReadEndScreens(const Node& screens, GameSettings& s) {
    const float in = s.panelAnimateIn;
    const float out = s.panelAnimateOut;
    const Node cycleEnd = screens["cycleEnd"];
    s.cycleEnd = ReadPanel(cycleEnd, in, out);
    s.cycleEndContinue = ReadRect(cycleEnd["continueButton"]);
    s.cycleEndRowSlots = cycleEnd["rowSlots"].Int(1, 20);
    for (Node row : cycleEnd["rows"]) {
        ReportRowSettings r;
        // OneOf yields a position in the list, not the text, so TYPES repeats the names in the
        // same order to turn it back: "Diamond" gives 2 and TYPES[2] is "Diamond". A name added,
        // removed or moved in one list must be changed in the other as well.
        const std::size_t type =
            row["type"].OneOf({"Money", "Apple", "Diamond", "Eggplant", "Tomato", "Peach"});
        constexpr const char* TYPES[] = {"Money", "Apple", "Diamond", "Eggplant", "Tomato", "Peach"};
        // A position outside the list falls back to entry 0, "Money", so the array is not read
        // past its end; the 6 has to follow the length of TYPES.
        r.type = TYPES[type < 6 ? type : 0];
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
}

// The settings icon and screen, the play button and the first-play hint.
void ReadMenuScreens(const Node& screens, GameSettings& s) {
    const float in = s.panelAnimateIn;
    const float out = s.panelAnimateOut;
    s.settingIcon = ReadPanel(screens["settingIcon"], in, out);
    const Node settingScreen = screens["settings"];
    s.settingScreen = ReadPanel(settingScreen, in, out);
    s.settingClose = ReadRect(settingScreen["closeButton"]);
    s.soundToggle = ReadRect(settingScreen["soundToggle"]);
    s.hapticToggle = ReadRect(settingScreen["hapticToggle"]);
    s.toggleHandleOffset = settingScreen["handleOffset"].Float(0.0f, 1000.0f);
    s.toggleOnColor = ReadColor(settingScreen["onColor"]);
    s.toggleOffColor = ReadColor(settingScreen["offColor"]);
    const Node play = screens["playButton"];
    s.playButton = ReadPanel(play, in, out);
    s.playButtonRect = ReadRect(play["button"]);
    const Node tutorial = screens["tutorial"];
    s.tutorial = ReadPanel(tutorial, in, out);
    s.tutorialText = tutorial["text"].String();
    s.tutorialOpacity = ReadVec2(tutorial["opacity"]);
    // The blink must last at least 0.01 seconds, where the panel times accept 0.
    s.tutorialBlink = tutorial["blinkDuration"].Float(0.01f, 10.0f);
}

// Runs through all sections even after a fault, so one pass can gather several. ReadHud must stay
// ahead of the two screen readers; both of those get the same "screens" object and each picks its
// own members from it.
void Read(Node root, GameSettings& s) {
    ReadPlatform(root["platform"], s);
    ReadSceneTransition(root["sceneTransition"], s);
    ReadGameFlow(root["level"], root["timer"], s);
    ReadField(root["field"], s);
    ReadSteering(root, s);
    ReadCameras(root["cameras"], root["planes"], s);
    ReadHud(root["hud"], s);
    ReadEndScreens(root["screens"], s);
    ReadMenuScreens(root["screens"], s);
}

// Shared end of both entry points. The copy is all or nothing: read may be half filled when the
// document has a fault, and then only the messages leave this function.
bool Finish(const engine::data::Document& document, GameSettings& settings, const GameSettings& read,
            std::vector<std::string>* errors) {
    if (!document.Ok()) {
        document.AppendErrorsTo(errors);
        return false;
    }
    settings = read;
    return true;
}

} // namespace

bool LoadGameSettings(const std::string& root, GameSettings& settings, std::vector<std::string>* errors) {
    engine::data::Document document = engine::data::Document::Load(root + "/" + GameSettings::FILE);
    // A new object, so the lists filled with push_back start empty: loading twice into the same
    // settings replaces its sound groups and report rows and does not add to them.
    GameSettings read;
    Read(document.Root(), read);
    return Finish(document, settings, read, errors);
}

bool ParseGameSettings(const std::string& text, const std::string& fileName, GameSettings& settings,
                       std::vector<std::string>* errors) {
    // Differs from LoadGameSettings only in where the document comes from, so a rule added to Read
    // or Finish holds for both.
    engine::data::Document document = engine::data::Document::Parse(text, fileName);
    GameSettings read;
    Read(document.Root(), read);
    return Finish(document, settings, read, errors);
}

} // namespace harvest
