#include "game/farm_land/Collectable.h"

#include "game/controllers/ArmController.h"
#include "game/controllers/ArmPieceController.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/tip/GameLayers.h"
#include "game/core/VibrationController.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/GrassFieldController.h"
#include "game/farm_land/Trees.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr int VACUUM_LAYER = Pelloria::Constants::GameLayers::VACUUM; // the vacuum pipe's collider
constexpr float PULL_DURATION = 0.2f;                                 // to the pipe's mouth
constexpr float HOP_DURATION = 0.2f;                                  // from one arm piece to the next
constexpr float SHRINK_DURATION = 0.2f;
constexpr float TRAVEL_SCALE = 0.45f; // its size while it travels along the arm
constexpr float HOP_YAW = 90.0f;      // local turn about y inside each piece

// The pipe's mouth: one unit back from the vacuum collider along the pipe's axis.
glm::vec3 PipeMouth(const engine::Transform& vacuum) {
    return vacuum.Position() - vacuum.Forward();
}

void Switch(engine::Component* component, bool enabled) {
    if (component) {
        component->SetEnabled(enabled);
    }
}

} // namespace

Pelloria::FarmLand::Trees* Collectable::ParentTree() const {
    return _parentTree.Get();
}

void Collectable::SetParentTree(Pelloria::FarmLand::Trees* tree) {
    _parentTree = tree;
}

void Collectable::Awake() {
    if (!m_Rigidbody) {
        m_Rigidbody = GetComponent<engine::Rigidbody>();
    }
    if (!m_Collider) {
        m_Collider = GetComponent<engine::Collider>();
    }
}

void Collectable::SetInitialPos() {
    _initialPos = GetTransform().Position();
    _initialScale = GetTransform().LocalScale();
}

void Collectable::ResetCollectable() {
    // A trip or pull still under way from an earlier throw must not move it once it is back.
    engine::Tweens::Kill(GetGameObject());
    _isCollected = false;
    GetTransform().SetLocalScale(_initialScale);
    GetTransform().SetPosition(_initialPos);
    if (auto* body = m_Rigidbody.Get()) {
        body->SetIsKinematic(false);
    }
    Switch(m_Collider.Get(), true);
    Switch(m_OutlineEffect.Get(), true);
    Switch(m_TrailRenderer.Get(), false);
    GetGameObject().SetActive(false);
}

void Collectable::OnTriggerStay(engine::Collider& other) {
    if (!Pelloria::Controllers::EnergyController::PlayerSteersWithWater() ||
        other.GetGameObject().Layer() != VACUUM_LAYER) {
        return;
    }
    // Its own collider goes off at the first contact; a report already on its way in the same
    // step must not credit it twice.
    const engine::Collider* own = m_Collider.Get();
    if (own && !own->Enabled()) {
        return;
    }
    Collect(other);
}

void Collectable::Collect(engine::Collider& vacuum) {
    // The collider goes first: the body then has no shape and turns kinematic outside the
    // physics world, instead of leaving and entering it again.
    Switch(m_Collider.Get(), false);
    if (auto* body = m_Rigidbody.Get()) {
        body->SetIsKinematic(true);
    }
    Switch(m_TrailRenderer.Get(), true);
    if (auto* currency = CurrencyManager::Instance.Get()) {
        currency->AddCurrencyToAccount(Value());
    }
    // The cycle-end report shows what was credited, whichever cycle threw it.
    if (auto* manager = Pelloria::FarmLand::FarmLandManager::Instance.Get()) {
        if (const auto* tree = ParentTree()) {
            manager->RecordCredit(tree->m_TreeType, Value());
        }
    }

    // Pulled to the pipe's mouth, which is read anew at every step so the collectable follows
    // the moving pipe. Should the pipe vanish meanwhile, it heads for where the mouth was last.
    // The pull's state lives here, so the step captures only `this` and allocates nothing.
    _pullFrom = GetTransform().Position();
    _pullMouth = PipeMouth(vacuum.GetTransform());
    _pullPipe = &vacuum.GetTransform();
    engine::Tweens::Value(0.0f, 1.0f, PULL_DURATION, [this](float t) { PullStep(t); })
        .SetLink(GetGameObject())
        .OnComplete([this] { OnReachedPipe(); });
}

void Collectable::PullStep(float t) {
    if (const engine::Transform* vacuumTransform = _pullPipe.Get()) {
        _pullMouth = PipeMouth(*vacuumTransform);
    }
    GetTransform().SetPosition(_pullFrom + std::clamp(t, 0.0f, 1.0f) * (_pullMouth - _pullFrom));
}

void Collectable::OnReachedPipe() {
    // Only the money of a tree that waits for it counts towards the harvest of the field.
    if (auto* tree = ParentTree(); tree && tree->ExpectsItsMoney()) {
        auto* manager = Pelloria::FarmLand::FarmLandManager::Instance.Get();
        const int count = tree->GetCollectiblesNoOnTree();
        if (manager && count > 0) {
            manager->UpdateCollectedCollectiblesCount(1.0f / static_cast<float>(count));
        }
    }
    StartRoutine(MoveMoneyThroughPipe());
    engine::Tweens::Scale(GetTransform(), glm::vec3(TRAVEL_SCALE), SHRINK_DURATION);
}

engine::Routine Collectable::MoveMoneyThroughPipe() {
    // The pieces as they are now, kept in the routine's own (pooled) frame.
    std::array<engine::ObjectRef<engine::Transform>, MOST_PIECES> pieces;
    std::size_t pieceCount = 0;
    if (const auto* arm = Pelloria::Controllers::ArmController::Instance.Get()) {
        for (const auto& piece : arm->ArmPieces()) {
            if (const auto* controller = piece.Get(); controller && pieceCount < pieces.size()) {
                pieces[pieceCount++] = &controller->GetTransform();
            }
        }
    }

    _isCollected = true;
    Switch(m_OutlineEffect.Get(), false);
    if (auto* tree = ParentTree()) {
        tree->CheckForCompletion();
    } else if (auto* grass = Pelloria::Controllers::GrassFieldController::Instance.Get()) {
        grass->IncreaseNoOfParticleCollected();
    }

    // Tip first, back along the arm to its base. The routine ends by itself when this object
    // dies or is switched off; a piece that has gone ends the trip where it is.
    const int count = static_cast<int>(pieceCount);
    for (int index = count - 1; index >= 0; --index) {
        engine::Transform* piece = pieces[static_cast<std::size_t>(index)].Get();
        if (!piece) {
            co_return;
        }
        engine::Transform& self = GetTransform();
        self.SetParent(piece, true);
        glm::vec3 euler = self.LocalEulerAngles();
        euler.y = HOP_YAW;
        self.SetLocalEulerAngles(euler);
        engine::Tween hop =
            engine::Tweens::LocalMove(self, glm::vec3(0.0f), HOP_DURATION).SetEase(engine::Ease::Linear);
        co_await hop;
        if (index == count - 1) {
            Corvane::Utilities::VibrationController::PlayLightTrigger(true);
        }
    }
    GetGameObject().SetActive(false);
}
