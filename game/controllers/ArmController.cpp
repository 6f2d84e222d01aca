#include "game/controllers/ArmController.h"

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"
#include "game/controllers/ArmPieceController.h"
#include "game/controllers/ChainIK.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/utilities/HelperObjects.h"
#include "game/utilities/SceneObjectUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Pelloria::Controllers {

namespace {

constexpr float FIRST_PLAY_EXTEND_DELAY =
    1.0f; // seconds of game time before a first-time player sees the arm come out
// Bound on the piece count read from a length value, far beyond any tier table, so that a
// broken value cannot overflow the conversion.
constexpr float MAX_PIECES_FROM_VALUE = 10000.0f;

bool ForceSawBladeMoodOnEachCycle() {
    const auto* manager =
        dynamic_cast<const LevelDataManager*>(Corvane::Core::LevelDataManagerBase::Instance.Get());
    return manager && manager->ForceSawBladeMoodOnEachCycle();
}

// A template that is not registered is skipped: the scene is misconfigured, the game goes on.
bool HasTemplate(const std::string& name) {
    return !name.empty() && engine::Templates::Has(name);
}

} // namespace

float ArmController::ArmMaxZPos() const {
    const ChainIK* chain = _chainIK.Get();
    return chain ? chain->TargetMaxZPos() : 0.0f;
}

ChainIK* ArmController::IK() const {
    return _chainIK.Get();
}

void ArmController::Awake() {
    Instance = this;
    m_ActiveArm = ArmType::WaterPipe;
    _chainIK = GetComponent<ChainIK>();
}

void ArmController::Start() {
    if (UpgradeManager* upgrades = UpgradeManager::Instance.Get()) {
        _upgradeConnection = upgrades->OnUpgrade.Subscribe([this](UpgradeType type) { OnUpgrade(type); });
    }
    if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
        _armButtonConnection =
            button->OnArmButtonClick.Subscribe([this](ArmType type) { OnArmButtonClick(type); });
    }
    if (auto* controller = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = controller->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* levelState) { OnLevelStateChange(levelState); });
    }

    OnArmStateChanged.Raise(m_ActiveArm);
    UpdateChain();

    const Pelloria::Level::LevelController* level = Pelloria::Level::LevelController::Current();
    if (!level || !level->FirstTimePlaying()) {
        ResetTarget();
        return;
    }
    // A first-time player sees the arm come out of its base.
    if (ChainIK* chain = _chainIK.Get()) {
        chain->Hide();
    }
    engine::Tweens::DelayedCall(FIRST_PLAY_EXTEND_DELAY, [self = engine::ObjectRef<ArmController>(this)] {
        if (ArmController* arm = self.Get()) {
            if (ChainIK* chain = arm->_chainIK.Get()) {
                chain->GetOutside();
            }
        }
    }).SetLink(GetGameObject());
}

void ArmController::UpdateChain() {
    int n = m_CurrentNoOfArmPiece;
    if (const UpgradeManager* upgrades = UpgradeManager::Instance.Get()) {
        // Halves go to the even neighbour (7.5 → 8, 6.5 → 6) under the default rounding mode.
        const float value = std::nearbyint(upgrades->CurrentLengthValue());
        n = std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, 0.0f, MAX_PIECES_FROM_VALUE));
    }
    for (int k = m_CurrentNoOfArmPiece; k < n; ++k) {
        InstantiateArmPiece(k);
    }
    m_CurrentNoOfArmPiece = n;
    PlaceTip();
    if (ChainIK* chain = _chainIK.Get()) {
        chain->UpdateChain(m_ArmPieceLength);
    }
    _armPieces.clear();
    for (ArmPieceController* piece : GetGameObject().GetComponentsInChildren<ArmPieceController>(true)) {
        _armPieces.emplace_back(piece);
    }
}

void ArmController::InstantiateArmPiece(int k) {
    if (!HasTemplate(m_ArmPieceTemplate)) {
        return;
    }
    engine::GameObject& piece =
        Corvane::Utilities::SceneObjectUtility::InstantiateTemplate(m_ArmPieceTemplate, &GetTransform());
    piece.SetName(fmt::format("ArmPiece ({})", k));
    // The piece's forward axis points along the arm's local y axis.
    piece.GetTransform().SetLocalPositionAndRotation({0.0f, m_ArmPieceLength * static_cast<float>(k), 0.0f},
                                                     engine::math::Euler(-90.0f, 0.0f, 0.0f));
}

void ArmController::PlaceTip() {
    if (engine::Transform* tip = m_Tip.Get()) {
        tip->SetLocalPosition({0.0f, m_ArmPieceLength * static_cast<float>(m_CurrentNoOfArmPiece), 0.0f});
        tip->SetAsLastSibling();
    }
}

void ArmController::ResetTarget() {
    if (ChainIK* chain = _chainIK.Get()) {
        chain->GetInZigZagShape(false);
    }
}

void ArmController::RetractArmAndReset() {
    ChainIK* chain = _chainIK.Get();
    if (!chain) {
        // Nothing to pull in: the new tool is shown at once.
        OnArmStateChanged.Raise(m_ActiveArm);
        return;
    }
    chain->GetInside([self = engine::ObjectRef<ArmController>(this)] {
        ArmController* arm = self.Get();
        if (!arm) {
            return;
        }
        arm->OnArmStateChanged.Raise(arm->m_ActiveArm);
        if (ChainIK* ik = arm->_chainIK.Get()) {
            ik->GetOutside();
        }
    });
}

void ArmController::InitialGenerateArm(int length) {
    Corvane::Utilities::Helper::DeleteAllChilds(GetTransform());
    length = std::clamp(length, MIN_ARM_PIECE, MAX_ARM_PIECE);
    m_CurrentNoOfArmPiece = length;
    for (int k = 0; k < length; ++k) {
        InstantiateArmPiece(k);
    }
    m_Tip.Reset();
    if (HasTemplate(m_ArmTipBlade)) {
        m_Tip = &Corvane::Utilities::SceneObjectUtility::InstantiateTemplate(m_ArmTipBlade, &GetTransform())
                     .GetTransform();
    }
    PlaceTip();
    // The fold is for play: an authored scene keeps the pieces straight along the arm, and the
    // piece controllers are collected when the scene is played.
    _armPieces.clear();
}

void ArmController::OnArmButtonClick(ArmType armType) {
    m_ActiveArm = armType;
    const auto* controller = Corvane::Core::LevelControllerBase::Instance.Get();
    if (controller && controller->CurrentState() == Corvane::Core::LevelStateCollectionBase::Idle) {
        return;
    }
    RetractArmAndReset();
}

void ArmController::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState != Corvane::Core::LevelStateCollectionBase::Idle) {
        return;
    }
    m_ActiveArm = ForceSawBladeMoodOnEachCycle() ? ArmType::SawBlade : ArmType::WaterPipe;
    OnArmStateChanged.Raise(m_ActiveArm);
    ResetTarget();
}

void ArmController::OnUpgrade(UpgradeType upgradeType) {
    if (upgradeType != UpgradeType::Length) {
        return;
    }
    UpdateChain();
    ResetTarget();
}

} // namespace Pelloria::Controllers
