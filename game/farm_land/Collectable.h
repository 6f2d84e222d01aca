#pragma once
// Collectable: a money bundle, a piece of fruit or grass-field money lying on the field as a
// small physics object with a value.
//
// While the moving vacuum pipe (a collider on layer 9) touches it and the tank is not empty, the
// first report collects it: the body turns kinematic, its own collider switches off (so it is
// credited exactly once), the account is credited at once, and it is pulled over 0.2 s to the
// pipe's mouth (one unit back along the pipe, read anew every step, so it follows the moving
// pipe). Then its tree is told (the field's collected money and the tree's completion check), it
// shrinks to 0.45 and hops along the arm's pieces, tip first, 0.2 s each, and switches off.
//
// The object also carries a Rigidbody, a solid collider, a trail renderer (off until collected)
// and an outline effect (on until collected). The template sets all four; the body and the
// collider are looked up in the creation step when it did not.
//
// Owns: its collected flag, its initial place and scale.
// Listens to: its trigger contacts with the vacuum pipe; TargetController and EnergyController
//   through Instance.
// Raises: the credit to CurrencyManager, its tree's completion check or the grass field's count.
#include "game/farm_land/CollectableValue.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Fwd.h"
#include "engine/render/Fwd.h"
#include "engine/routines/Routine.h"
#include "game/farm_land/Fwd.h"

#include <glm/glm.hpp>

#include <memory>

class Collectable final : public engine::Component {
public:
    std::shared_ptr<const Plant_Data::CollectableValue> m_Value; // shared value asset

    // The parts of the object (the body and the collider are looked up in Awake when left empty).
    engine::ObjectRef<engine::Rigidbody> m_Rigidbody;
    engine::ObjectRef<engine::Collider> m_Collider;
    engine::ObjectRef<engine::Renderer> m_TrailRenderer;
    engine::ObjectRef<engine::Component> m_OutlineEffect; // switched with SetEnabled

    // The money this collectable is worth (0 without a value asset).
    int Value() const { return m_Value ? m_Value->Value() : 0; }

    // The tree it belongs to; none for grass-field money. (Defined where Trees is complete: a
    // checked reference casts to its type.)
    Pelloria::FarmLand::Trees* ParentTree() const;
    void SetParentTree(Pelloria::FarmLand::Trees* tree);

    bool IsCollected() const { return _isCollected; } // set when the trip along the arm starts
    void SetIsCollected(bool collected) { _isCollected = collected; }

    // Records the world position and local scale that ResetCollectable returns to.
    void SetInitialPos();
    // Ready to be thrown out again: not collected, back at the recorded place and scale, body
    // dynamic, collider and outline on, trail off, object switched off.
    void ResetCollectable();
    // The hops along the arm's pieces (a routine; started by the collectable itself).
    engine::Routine MoveMoneyThroughPipe();

    glm::vec3 InitialPosition() const { return _initialPos; }
    glm::vec3 InitialScale() const { return _initialScale; }

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    // Pieces a collectable hops along, at most (the longest arm has 20 and the tip).
    static constexpr std::size_t MOST_PIECES = 32;

    void Collect(engine::Collider& vacuum);
    void PullStep(float t); // t 0..1 of the pull to the pipe's mouth
    void OnReachedPipe();

    engine::ObjectRef<Pelloria::FarmLand::Trees> _parentTree;
    bool _isCollected = false;
    glm::vec3 _initialPos{0.0f};
    glm::vec3 _initialScale{1.0f};
    glm::vec3 _pullFrom{0.0f};                      // where the pull started
    glm::vec3 _pullMouth{0.0f};                     // the pipe's mouth as last read
    engine::ObjectRef<engine::Transform> _pullPipe; // the vacuum collider's transform
};
