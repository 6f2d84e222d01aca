#pragma once
// CollectablesManager: throws a chopped tree's collectables onto the field and makes loose
// money for the grass field. Thrown collectables become children of the manager's object.
//
// Throwing: velocity zeroed, an explosion force of a strength drawn from m_Force (x..y) at the
// plant's position with radius 2, then a torque impulse of (±0.3, 1, ±0.3).
//
// Owns: the collectables it throws (children of its object).
// Listens to: nothing: the trees and the grass field call it.
// Raises: nothing.
#include "game/farm_land/TreeEnums.h"

#include "engine/core/GameObject.h"
#include "game/farm_land/Fwd.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class CollectablesManager : public engine::Component {
public:
    // The scene's collectables manager, set in its creation step.
    static inline engine::ObjectRef<CollectablesManager> Instance;

    // Templates (engine::Templates names) of the three collectable kinds.
    std::string m_Money;       // TreeCollectablesType::Regular
    std::string m_Gold;        // TreeCollectablesType::Fruits
    std::string m_DiamondRing; // TreeCollectablesType::Diamond
    glm::vec2 m_Force{0.0f};   // explosion strength: x minimum, y maximum

    // Throws a tree's own collectables out, in list order: each becomes a child of the manager,
    // is reset to where the tree template placed it, switched on and thrown from plantPosition.
    void SpawnFruitCollectable(const std::vector<engine::ObjectRef<Collectable>>& fruits,
                               glm::vec3 plantPosition, Pelloria::FarmLand::Trees* parentTree);
    // Makes `amount` new collectables of the type's template at plantPosition + (dx, 1, dz),
    // dx and dz drawn in [-0.4, 0.4] (dx first), and throws each. Returns them in order.
    std::vector<Collectable*> SpawnCollectibles(int amount, glm::vec3 plantPosition,
                                                Pelloria::FarmLand::TreeCollectablesType type,
                                                Pelloria::FarmLand::Trees* parentTree = nullptr);
    // The template of a collectables type. Throws Corvane::Utilities::ArgumentOutOfRangeError
    // (parameter "treeCollectablesType") for a value outside Regular..Diamond.
    const std::string&
    GetCurrentCollectible(Pelloria::FarmLand::TreeCollectablesType treeCollectablesType) const;
    void AddForceToCollectable(Collectable& collectable, glm::vec3 plantPosition);
    // Destroys every child object of the manager at once.
    void ClearCollectable();

    void Awake() override { Instance = this; }
};
