#pragma once
// ArmController: the segmented arm as a whole and the tool it carries.
//
// The arm's object holds, as direct children in sibling order, the pieces "ArmPiece (0)",
// "ArmPiece (1)", ... and, last, the tool tip. Piece 0 is the root fixed at the base; the tip is
// the end that follows the steering target. How the nodes move is the chain solver's business
// (ChainIK, on the same object); this controller tells it when to rebuild, fold, retract and
// extend, adds pieces when arm length is bought, and switches tools by pulling the arm into its
// base, announcing the new tool while the arm is hidden, and pushing it out again.
//
// The arm's reach in world units is m_ArmPieceLength × m_CurrentNoOfArmPiece.
//
// Start order matters: the arm's start raises OnArmStateChanged with whatever m_ActiveArm holds
// then, and each piece applies ActiveArm at its own start; the composition's execution order
// puts the start-up mode controller before the arm, and the arm before its pieces.
//
// At Start the arm subscribes its OnArmButtonClick to the scene's tool-swap button
// (SwappingButtonsUIManager::Instance); without a button in the scene it is never called by it.
//
// Owns: the arm's pieces it adds and the tool tip it makes, m_ActiveArm and the piece count.
// Listens to: the level state, UpgradeManager's OnUpgrade (length), the tool-swap button's
//   OnArmButtonClick.
// Raises: OnArmStateChanged(ArmType) at start and with every tool change; drives ChainIK's fold,
//   retract and extend.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/events/Event.h"
#include "game/controllers/ArmType.h"
#include "game/controllers/Fwd.h"
#include "game/core/LevelState.h"
#include "game/economy/UpgradeType.h"

#include <string>
#include <vector>

namespace Pelloria::Controllers {

class ArmController : public engine::Component {
public:
    // The scene's arm, set in its creation step.
    static inline engine::ObjectRef<ArmController> Instance;

    static constexpr int MIN_ARM_PIECE = 3;  // fewest pieces the authoring generator builds
    static constexpr int MAX_ARM_PIECE = 20; // most pieces the authoring generator builds

    // The active tool. The creation step sets it to the water pipe, whatever the scene held.
    ArmType m_ActiveArm = ArmType::WaterPipe;
    std::string m_ArmPieceTemplate;             // template (engine::Templates) copied to lengthen the arm
    std::string m_ArmTipBlade;                  // template of the tool tip, copied by the authoring generator
    float m_ArmPieceLength = 1.0f;              // world units between two neighbouring pieces
    int m_CurrentNoOfArmPiece = 2;              // pieces the arm has; stored with the scene
    engine::ObjectRef<engine::Transform> m_Tip; // the tool tip, a child of the arm; stored with the scene

    // Raised when the tool to show has been settled.
    engine::Event<ArmType> OnArmStateChanged;

    // --- properties
    engine::Transform* Tip() const { return m_Tip.Get(); }
    float ArmMaxZPos() const; // the chain solver's TargetMaxZPos; 0 without a solver
    int CurrentNoOfArmPiece() const { return m_CurrentNoOfArmPiece; }
    float ArmPieceLength() const { return m_ArmPieceLength; }
    // Every piece controller under the arm at the last rebuild: the pieces in order, then the tip.
    const std::vector<engine::ObjectRef<ArmPieceController>>& ArmPieces() const { return _armPieces; }
    ArmType ActiveArm() const { return m_ActiveArm; }
    void SetActiveArm(ArmType armType) { m_ActiveArm = armType; }
    ChainIK* IK() const;
    float GetArmLength() const { return m_ArmPieceLength * static_cast<float>(m_CurrentNoOfArmPiece); }

    // --- lifecycle
    // Registers as Instance, takes the water pipe and looks up the chain solver.
    void Awake() override;
    // Subscribes to the upgrades and the level state, announces the tool, rebuilds, and folds
    // at the base; on a first play it starts hidden and comes out after 1 s of game time.
    void Start() override;

    // --- operations
    // Adds the pieces the length upgrade asks for, places the tip at the end, rebuilds the chain
    // and collects the piece controllers. The length value is rounded half to even.
    void UpdateChain();
    // Folds the arm into its resting zig-zag at once, the steering target on the tip.
    void ResetTarget();
    // Pulls the arm into its base, announces the active tool there and pushes the arm out again.
    void RetractArmAndReset();
    // Authoring: replaces every child by `length` pieces (clamped to 3..20) and a fresh tip.
    // Run on the arm while a scene is authored, never during play.
    void InitialGenerateArm(int length);

    // --- handlers
    // The player took a tool: it is active at once; outside Idle the arm swaps its head.
    void OnArmButtonClick(ArmType armType);
    // At Idle: back to the cycle's first tool, announced, and folded at the base.
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);
    // Length bought: rebuild, and show the longer arm folded at the base.
    void OnUpgrade(UpgradeType upgradeType);

private:
    void InstantiateArmPiece(int k);
    void PlaceTip();

    std::vector<engine::ObjectRef<ArmPieceController>> _armPieces;
    engine::ObjectRef<ChainIK> _chainIK;
    engine::ScopedConnection _upgradeConnection;
    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _armButtonConnection;
};

} // namespace Pelloria::Controllers
