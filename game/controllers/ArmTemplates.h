#pragma once
// ArmTemplates: the arm's piece and tool-tip templates and the arm's tuned values, built from
// assets/arm/arm.json (described in assets/arm/README.md) and read through engine::data, so a
// fault reads "file: JSON path: expected ...".
//
//   "ArmPiece"  one piece of the arm (ArmController::m_ArmPieceTemplate)
//     <root>         ArmPieceController
//       SawBladeArm    MeshRenderer: the saw arm's segment      (m_SawBladeArm)
//       WaterPipe      the hose (MeshRenderer, the hose material) (m_WaterPipe)
//         Water          the water inside it (MeshRenderer, the water material)
//       VacuumPipe     the vacuum hose (MeshRenderer, the vacuum hose material) (m_VacuumPipe)
//   "ArmTip"    the tool tip (ArmController::m_ArmTipBlade)
//     <root>         ArmPieceController whose three looks are the three tool heads
//       SawBlade       layer Fins: SawBladeController, trigger SphereCollider
//         Blade          the spinning disc (MeshRenderer), spun about its own z axis
//       WaterPipe      layer HUSH_PIPE: WaterPipeController, WaterFlowEffectsController,
//                      trigger SphereCollider and BoxCollider (the spray areas)
//         SprinklerHead  the head that grows with the tool size (MeshRenderer)
//         Spray, InnerJet, Droplets   ParticleSystems (the spray, the sized jet, the droplets)
//       Vacuum         layer Vacuum: VacuumController, VacuumEffectsController, trigger BoxCollider
//         Nozzle         SkinnedMeshRenderer whose first blend shape ("Widen") widens it
//         Air, Dust      ParticleSystems (the air drawn in, the dust)
//
// Every piece and the tip share three materials made at registration: the hose, the water
// inside it and the vacuum hose. The effects change them, so the whole arm's hose flows at once.
// Only the active tool's look is on once the pieces start (ArmPieceController); every collider
// of a head is a trigger, so the tools never push the thrown collectables around.
//
// DOES: register the recipes only when the whole file was good.
// DOES NOT: throw; place the arm's own object (the scene composition adds ChainIK and
//   ArmController and hands them, and the tank, the values read here with ApplyArmSettings and
//   ApplyTankSettings).
#include "game/controllers/Fwd.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace Pelloria::Controllers {

// A tool tip's sound groups (TipControllerBase's m_Has.../m_...SFX).
struct ToolSounds {
    bool hasLoopStart = false;
    std::string start; // "" without a start sound
    std::string loop;
    bool hasLoopStop = false;
    std::string stop; // "" without a stop sound
};

struct ArmSettings {
    std::string pieceTemplate = "ArmPiece";
    std::string tipTemplate = "ArmTip";

    // --- the arm
    float pieceLength = 1.0f;
    float pieceWidth = 0.2f; // thickness of a piece's looks
    int authoredPieces = 3;  // what the scene's authoring generator builds

    // --- the chain solver (ChainIK's m_... values)
    int iteration = 1;
    glm::vec2 retractAngle{60.0f, 30.0f};
    float moveInsideDuration = 0.05f;
    float moveOutsideDuration = 0.6f;
    glm::vec2 tipAngleLimit{-45.0f, 45.0f};
    float tipRotateSpeed = 10.0f;
    float stretchedPercentageMin = 0.1f;
    float stretchedPercentageMax = 1.0f;
    glm::vec2 stretchRadiusRange{3.0f, 20.0f};
    float stretchBackSpeed = 2.0f;

    // --- the tank's drain rates (EnergyController)
    float waterPipeConsumptionRate = 1.0f;
    float sawBladeConsumptionRate = 1.0f;
    float vacuumConsumptionRate = 1.0f;

    // --- saw blade
    float maxBladeSize = 1.5f;
    glm::vec3 rotationAxis{0.0f, 0.0f, 1.0f};
    float rotateSpeed = 720.0f;
    float bladeColliderRadius = 0.5f;
    ToolSounds sawSounds;

    // --- water pipe
    glm::vec2 sprinklerHeadSizeLimit{0.8f, 2.4f};
    glm::vec2 boxColliderPos{0.0f, 0.0f};
    glm::vec3 boxColliderWidthMin{1.0f};
    glm::vec3 boxColliderWidthMax{1.0f};
    glm::vec2 jetStartSpeedMin{1.0f, 2.0f};
    glm::vec2 jetStartSpeedMax{2.0f, 4.0f};
    glm::vec2 jetRateOverTime{20.0f, 60.0f};
    ToolSounds waterSounds;

    // --- vacuum pipe
    ToolSounds vacuumSounds;
};

// The data file, relative to the game's working folder (the repository root).
inline constexpr const char* ARM_SETTINGS_FILE = "assets/arm/arm.json";

// Reads ARM_SETTINGS_FILE under `root` into `settings`. Returns whether it was good; if not,
// every fault is appended to *errors, the first one first, and `settings` is left as it was.
bool LoadArmSettings(const std::string& root, ArmSettings& settings,
                     std::vector<std::string>* errors = nullptr);
// The same for text from elsewhere; `fileName` names it in messages.
bool ParseArmSettings(const std::string& text, const std::string& fileName, ArmSettings& settings,
                      std::vector<std::string>* errors = nullptr);

// Registers (or replaces) the piece and tip recipes of `settings`.
void RegisterArmTemplates(const ArmSettings& settings);

// Reads the file under `assetsRoot` (the folder that holds assets/) and registers the arm's
// templates. Returns whether the file was good; nothing is registered otherwise, and the faults
// are appended to *errors. `loaded`, when given, receives the values read.
bool RegisterArmTemplates(const std::string& assetsRoot, std::vector<std::string>* errors = nullptr,
                          ArmSettings* loaded = nullptr);

// The arm's own values: the template names and piece length for the arm, the solver settings
// for the chain.
void ApplyArmSettings(const ArmSettings& settings, ArmController& arm, ChainIK& chain);
// The tank's drain rates.
void ApplyTankSettings(const ArmSettings& settings, EnergyController& tank);

} // namespace Pelloria::Controllers
