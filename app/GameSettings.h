#pragma once
// GameSettings: assets/game.json, the configured values of every scene object the level scene
// composes (durations, sizes, speeds, sound groups, clamps, camera framing, the HUD's layout
// under the 1080 x 1920 portrait reference). The members below say what each value is; the
// file's sections follow the same grouping.
//
// DOES: read the whole file through engine::data, so a fault reads "file: JSON path: expected".
// DOES NOT: fall back to made-up values for a missing member; throw.
#include "engine/tween/Ease.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace harvest {

// Where a UI element sits in its parent (RectTransform's five values, canvas units).
struct UIRect {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

// A panel's place and animation (UIPanel's m_... values).
struct PanelSettings {
    UIRect rect;
    float animateIn = 0.0f;
    float animateOut = 0.0f;
    float showDelay = 0.0f;
    bool usePop = false;
    bool hasModal = false;
};

struct SoundGroupSettings {
    std::string name;
    float volume = 1.0f;
    bool loop = false;
    float seconds = 0.5f; // clip length of its one variation
};

// One row kind of the cycle-end report: how a tree type is named and drawn.
struct ReportRowSettings {
    std::string type; // a TreeType name: "Money", "Apple", ...
    std::string name;
    std::string icon; // sprite name
};

struct GameSettings {
    static constexpr const char* FILE = "assets/game.json";

    // --- platform
    std::string reachabilityEndpoint; // "" : a failed check, "no endpoint configured"
    std::vector<SoundGroupSettings> soundGroups;

    // --- scene loading
    float transitInDuration = 0.5f;
    glm::vec4 transitionColor{1.0f}; // the cover the closing circle draws
    float transitOutDuration = 0.5f;
    engine::Ease transitInEase = engine::DEFAULT_EASE;
    engine::Ease transitOutEase = engine::DEFAULT_EASE;

    // --- game flow
    std::string levelCompletedSFX;
    std::string buttonSFX;
    bool turnOffFarmBuildOnLoad = false;
    bool disableSwappingButtonReturnCondition = false;
    bool showTimer = false;
    glm::vec4 timerTextRect{20.0f, 1700.0f, 500.0f, 120.0f}; // screen pixels: x, y, width, height
    glm::vec4 timerCycleRect{20.0f, 1580.0f, 500.0f, 120.0f};

    // --- field
    float treeGrowUpDelay = 4.0f;
    glm::vec3 floorSize{40.0f, 0.2f, 40.0f}; // the slab under the whole field
    float plantSpacing = 1.5f;               // decorative plants along both long sides of the field; 0: none
    float plantEffectorRange = 3.0f;         // the tool tip's bending reach (PlantEffector)
    int briefCaseBundles = 10;               // the money case's bundles (BriefCase)
    float briefCaseMaximum = 1000.0f;        // the balance at which the case is full
    glm::vec3 briefCasePosition{3.0f, 0.0f, -3.0f};

    // --- arm, steering, play area, cameras
    glm::vec3 armBase{0.0f, 0.0f, -2.0f};
    float targetSpeed = 5.0f;
    glm::vec2 bladeXClamp{-10.0f, 10.0f};
    glm::vec2 bladeZClamp{-1.0f, 10.0f};
    glm::vec3 targetStart{0.0f, 0.0f, 0.0f};
    float followerSpeed = 5.0f;
    float pipeChangeMinValue = 0.0f;
    glm::vec2 followerFromZ{0.0f, 10.0f};
    glm::vec2 followerToZ{-8.0f, 2.0f};
    glm::vec2 followerToY{12.0f, 14.0f};
    bool followerHorizontal = false;
    glm::vec2 followerHorizontalTarget{0.0f, 1.0f};
    glm::vec2 followerHorizontalLimit{0.0f, 1.0f};
    glm::vec3 startCameraPosition{0.0f, 14.0f, -9.0f};
    glm::vec3 startCameraLookAt{0.0f, 0.0f, 2.0f};
    glm::vec3 gamePlayCameraLookAtOffset{0.0f, -10.0f, 8.0f};
    float cameraBlend = 1.0f;
    glm::vec3 planesEuler{90.0f, 0.0f, 0.0f};

    // --- grass level
    int grassParticles = 5000;

    // --- HUD
    float panelAnimateIn = 0.25f;
    float panelAnimateOut = 0.2f;
    PanelSettings money;
    float moneyOffset = 60.0f;
    float moneyFontSize = 56.0f;
    PanelSettings tank;
    UIRect tankWarning;
    PanelSettings progression;
    float sliderSpeed = 1000.0f;
    float levelFontSize = 48.0f;
    PanelSettings upgrades;
    UIRect lengthButton, sizeButton, energyButton;
    std::string upgradeSFX;
    PanelSettings joystick;
    float joystickHandleRange = 150.0f;
    float joystickDeadZone = 0.0f;
    glm::vec2 joystickHandleSize{150.0f};
    PanelSettings swap;
    UIRect swapButton;
    float arrowDuration = 1.0f;
    bool touchStarter = false; // the scene carries the touch starter (InputController)

    // --- end screens
    PanelSettings cycleEnd;
    UIRect cycleEndContinue;
    int cycleEndRowSlots = 6;
    std::vector<ReportRowSettings> reportRows;
    PanelSettings levelCompleted;
    UIRect levelCompletedNext;
    std::string collectMoneySFX;
    float gemsSpreadSeconds = 0.6f;
    float gemsPull = 40.0f;

    // --- settings, play button, hint
    PanelSettings settingIcon;
    PanelSettings settingScreen;
    UIRect settingClose, soundToggle, hapticToggle;
    float toggleHandleOffset = 40.0f;
    glm::vec4 toggleOnColor{0.3f, 0.8f, 0.4f, 1.0f};
    glm::vec4 toggleOffColor{0.5f, 0.5f, 0.5f, 1.0f};
    PanelSettings playButton;
    UIRect playButtonRect;
    PanelSettings tutorial;
    std::string tutorialText;
    glm::vec2 tutorialOpacity{0.3f, 1.0f};
    float tutorialBlink = 1.0f;
};

// Reads `root`/assets/game.json. Returns whether it was good; every fault is appended to
// *errors, the first in the file first. `settings` is untouched unless the file is good.
bool LoadGameSettings(const std::string& root, GameSettings& settings, std::vector<std::string>* errors);
// The same for text from elsewhere; `fileName` names it in messages.
bool ParseGameSettings(const std::string& text, const std::string& fileName, GameSettings& settings,
                       std::vector<std::string>* errors);

} // namespace harvest
