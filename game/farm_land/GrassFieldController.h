#pragma once
// GrassFieldController: a grass level. The field is a particle carpet that the saw mows (the
// carpet's collision with the blade kills particles; collision is on only while Started and
// the tank has water). Saw phase: every _noOfParticleToCutToSpawnMoney particles cut produce one
// money bundle at the blade (worth m_BundleValue, or the money template's value while that is 0),
// at most one a frame, until m_MoneyAmount bundles exist; then the
// vacuum pipe is offered. Vacuum phase: collecting everything produced so far ends the cycle;
// collecting all m_MoneyAmount bundles plays the celebration, retracts the arm and completes the
// level 0.2 s later (unscaled). The counters live as long as the scene, and so does the mowed
// grass, while the upgrade tiers outlive the cycles: a player who spent its money on size or tank,
// mowed all its arm reaches and cannot pay for the next length tier would cut nothing in every
// cycle after. So a cycle that ends (CycleEnd) without a blade cut, no whole bundle owed and
// bundles still to make, with the next length tier beyond the balance (UpgradeManager), regrows
// the carpet: the live blades go, the full carpet is emitted again from the carpet's own
// generator (so a seed still plays one game), and the count towards the next bundle starts from
// it. The bundles made and collected count on, so the level still completes after m_MoneyAmount.
// At the length table's last tier the arm reaches the whole carpet (the catalogue check proves
// it), and a player who can pay for length is not stuck: neither regrows.
//
// The collectables report each grass bundle taken to the Instance (IncreaseNoOfParticleCollected);
// the vacuum pipe is offered on the scene's SwappingButtonsUIManager.
//
// Owns: the grass level's counters and the money it makes.
// Listens to: the level state, the tank's OnEnergyTankEmpty; the collectables report each bundle
//   taken. Reads the length upgrade's price against the balance at CycleEnd.
// Raises: money through CollectablesManager, the vacuum offer on SwappingButtonsUIManager, the
//   cycle's end or the level's completion.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/render/Fwd.h"
#include "game/core/LevelState.h"
#include "game/farm_land/Fwd.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Pelloria::Controllers {

class GrassFieldController : public engine::Component {
public:
    static inline engine::ObjectRef<GrassFieldController> Instance;

    bool m_SpawnMoney = true;
    std::int32_t m_MoneyAmount = 50; // at least 1
    std::int32_t m_BundleValue = 0;  // the money a bundle is worth; 0: the money template's value
    engine::ObjectRef<engine::ParticleSystem> m_ParticleSystem;
    std::vector<engine::ObjectRef<engine::ParticleSystem>> m_ParticleSystems; // the celebration

    void IncreaseNoOfParticleCollected() { ++_noOfParticleCollected; }
    std::int32_t ParticleCount() const;
    void PlayParticle();

    // Read-only views of the counters.
    std::int32_t NoOfParticleToCutToSpawnMoney() const { return _noOfParticleToCutToSpawnMoney; }
    std::int32_t NumberOfParticleSpawned() const { return _numberOfParticleSpawned; }
    std::int32_t NoOfParticleCollected() const { return _noOfParticleCollected; }

    void Awake() override; // registers as Instance and counts the grass money
    void Start() override;
    void Update() override;

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);
    void OnEnergyTankEmpty();

private:
    void SetCollision(bool enabled);
    bool Stranded() const; // at CycleEnd: the cycle cut nothing and the arm can grow no further
    void Regrow();
    void UpdateInSawMood();
    void UpdateInVacuumMood();

    std::int32_t _totalParticleNum = 0;
    std::int32_t _noOfParticleToCutToSpawnMoney = 0;
    std::int32_t _remainingParticle = 0;
    std::int32_t _numberOfParticleSpawned = 0;
    std::int32_t _noOfParticleCollected = 0;
    std::int32_t _bladesAtCycleStart = -1; // the live blades at the last Started; -1 before one
    std::shared_ptr<const Plant_Data::CollectableValue> _bundleValue; // set from m_BundleValue in Start
    bool _flag = true;
    bool _doUpdateInSawMood = true;
    bool _doUpdateInVacuumMood = true;
    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _tankEmptyConnection;
};

} // namespace Pelloria::Controllers
