/*
 * Puts collectables on the field and gives them their first push. A tree's own fruits are reset
 * and reused, while loose money is copied from a template chosen by type. Both paths end in
 * AddForceToCollectable, which needs the object in its starting place, since the blast is worked
 * out from there. The objects hang under the manager, so ClearCollectable removes thrown and
 * copied ones alike.
 */
#include "game/farm_land/CollectablesManager.h"

#include "game/farm_land/Collectable.h"
#include "game/farm_land/Trees.h"
#include "game/utilities/ArgumentErrors.h"
#include "game/utilities/HelperObjects.h"
#include "game/utilities/RandomNumber.h"
#include "game/utilities/SceneObjectUtility.h"

#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

namespace {

constexpr float SPAWN_SPREAD = 0.4f; // new collectables land within ±0.4 of the plant in x and z
constexpr float SPAWN_HEIGHT = 1.0f; // above the plant
// Wide enough to reach a new collectable at its farthest start: 0.4 off in x and z and 1 up is
// about 1.15 from the plant, inside 2.
constexpr float EXPLOSION_RADIUS = 2.0f;
constexpr float TORQUE_SPREAD = 0.3f; // x and z of the spin impulse; y is 1

using Corvane::Utilities::RandomNumber;

} // namespace

void CollectablesManager::SpawnFruitCollectable(const std::vector<engine::ObjectRef<Collectable>>& fruits,
                                                glm::vec3 plantPosition,
                                                Pelloria::FarmLand::Trees* parentTree) {
    for (const auto& fruit : fruits) {
        Collectable* collectable = fruit.Get();
        if (!collectable) {
            continue;
        }
        // The order matters: ResetCollectable puts the fruit back at its recorded place and
        // switches the object off, so switching on and throwing must come after it.
        collectable->SetParentTree(parentTree);
        collectable->GetTransform().SetParent(&GetTransform(), true);
        collectable->ResetCollectable();
        collectable->GetGameObject().SetActive(true);
        AddForceToCollectable(*collectable, plantPosition);
    }
}

std::vector<Collectable*>
CollectablesManager::SpawnCollectibles(int amount, glm::vec3 plantPosition,
                                       Pelloria::FarmLand::TreeCollectablesType type,
                                       Pelloria::FarmLand::Trees* parentTree) {
    // Looked up before anything is made, so a type outside the enum throws with the field
    // unchanged.
    const std::string& templateName = GetCurrentCollectible(type);
    std::vector<Collectable*> spawned;
    if (!engine::Templates::Has(templateName)) {
        return spawned; // a level without this template makes nothing
    }
    for (int i = 0; i < amount; ++i) {
        const float dx = RandomNumber::GetNextRandomNumber(-SPAWN_SPREAD, SPAWN_SPREAD);
        const float dz = RandomNumber::GetNextRandomNumber(-SPAWN_SPREAD, SPAWN_SPREAD);
        engine::GameObject& copy =
            Corvane::Utilities::SceneObjectUtility::InstantiateTemplate(templateName, &GetTransform());
        copy.GetTransform().SetPositionAndRotation(plantPosition + glm::vec3(dx, SPAWN_HEIGHT, dz),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* collectable = copy.GetComponent<Collectable>();
        // A copy without a Collectable is neither thrown nor listed, so the result can be shorter
        // than amount.
        if (!collectable) {
            continue;
        }
        // Without a tree the template's own parent setting stays untouched.
        if (parentTree) {
            collectable->SetParentTree(parentTree);
        }
        spawned.push_back(collectable);
        AddForceToCollectable(*collectable, plantPosition);
    }
    return spawned;
}

const std::string& CollectablesManager::GetCurrentCollectible(
    Pelloria::FarmLand::TreeCollectablesType treeCollectablesType) const {
    using Pelloria::FarmLand::TreeCollectablesType;
    switch (treeCollectablesType) {
    case TreeCollectablesType::Regular:
        return m_Money;
    case TreeCollectablesType::Fruits:
        return m_Gold;
    case TreeCollectablesType::Diamond:
        return m_DiamondRing;
    }
    throw Corvane::Utilities::ArgumentOutOfRangeError(
        "treeCollectablesType", fmt::format("treeCollectablesType: {} is not a collectables type",
                                            static_cast<int>(treeCollectablesType)));
}

void CollectablesManager::AddForceToCollectable(Collectable& collectable, glm::vec3 plantPosition) {
    engine::Rigidbody* body = collectable.m_Rigidbody.Get();
    if (!body) {
        return;
    }
    // Clears speed left from an earlier throw, which would otherwise add to the blast and make
    // reused fruits fly differently from new ones.
    body->SetVelocity(glm::vec3(0.0f));
    const float strength = RandomNumber::GetNextRandomNumber(m_Force);
    // The blast is centred on the plant, below a new collectable, so the push is mostly upward
    // with a sideways part that follows its random offset.
    body->AddExplosionForce(strength, plantPosition, EXPLOSION_RADIUS);
    const float x = RandomNumber::GetNextRandomNumber(-TORQUE_SPREAD, TORQUE_SPREAD);
    const float z = RandomNumber::GetNextRandomNumber(-TORQUE_SPREAD, TORQUE_SPREAD);
    body->AddTorque(glm::vec3(x, 1.0f, z), engine::ForceMode::Impulse);
}

void CollectablesManager::ClearCollectable() {
    Corvane::Utilities::Helper::DeleteAllChilds(GetTransform());
}
