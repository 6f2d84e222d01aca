/*
 * Turns physics contacts into plant bending. While contact lasts, each accepted report hands the
 * plant this object's position, the fade distance and a freshly computed shiver through Sway; when
 * contact ends, ResetSway drops that bend. Stay reports need a Started level, exit reports do not,
 * so a plant is still released after the level has ended.
 */
#include "game/farm_land/PlantEffector.h"

#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/tip/GameLayers.h"
#include "game/core/LevelControllerBase.h"
#include "game/farm_land/Plant.h"

#include <cmath>

using Pelloria::Constants::GameLayers;

void PlantEffector::Awake() {
    Instance = this;
}

void PlantEffector::Start() {
    SetRange(m_Range);
}

void PlantEffector::SetRange(float range) {
    if (auto* collider = m_Collider.Get()) {
        collider->SetRadius(range);
    }
}

void PlantEffector::OnTriggerStay(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLANTS) {
        return;
    }
    auto* level = Corvane::Core::LevelControllerBase::Instance.Get();
    if (!level || level->CurrentState() != Corvane::Core::LevelStateCollectionBase::Started) {
        return;
    }
    auto* plant = other.GetGameObject().GetComponent<Plant>();
    if (!plant) {
        return;
    }
    // Stays 0 unless the player steers with water. Otherwise it swings between -m_BladeStrength
    // and +m_BladeStrength: with 0.2 and 20 radians per second, one swing takes about 0.31 s.
    float bladeDisplacement = 0.0f;
    if (Pelloria::Controllers::EnergyController::PlayerSteersWithWater()) {
        bladeDisplacement =
            m_BladeStrength * static_cast<float>(std::sin(engine::Time::TimeSinceLevelLoad() *
                                                          static_cast<double>(m_BladeFrequency)));
    }
    plant->Sway(GetTransform().Position(), m_EffectorRange, bladeDisplacement, m_BladeRadius);
}

void PlantEffector::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLANTS) {
        return;
    }
    if (auto* plant = other.GetGameObject().GetComponent<Plant>()) {
        plant->ResetSway();
    }
}
