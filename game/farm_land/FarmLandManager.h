#pragma once
// FarmLandManager: the field of one level, its tree blocks and the counts of the running cycle.
//
// So far this holds only what the level flow and analytics read: the scene's instance, the
// number of tree blocks, the money collected in this cycle (measured in trees) and whether the
// whole field has been harvested within one cycle. Building the field, the trees' events and
// the per-cycle resets join it with the field itself.
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Pelloria::FarmLand {

class FarmLandBlockBaseData;

class FarmLandManager : public engine::Component {
public:
    // The scene's field manager, set in its creation step.
    static inline engine::ObjectRef<FarmLandManager> Instance;

    // The tree blocks, in build order (row by row, columns ascending).
    std::vector<FarmLandBlockBaseData*> m_FarmLandBlocks;
    // True once the money of every tree block has been collected within one cycle; never set
    // back while the scene lives.
    bool m_IsAllLandFarmed = false;

    // Raised with the collected money as a fraction of the field.
    engine::Event<float> OnMonyBundleCollected;

    int TotalNoOfFarmLand() const { return static_cast<int>(m_FarmLandBlocks.size()); }
    float CurrentCollectedMoney() const { return _currentCollectedMoney; }
    bool IsAllLandFarmed() const { return m_IsAllLandFarmed; }

    void Awake() override { Instance = this; }

    // A collectable was taken: `percent` is 1 / the number of collectables of its tree, so a
    // tree's fractions add up to 1. The field counts as harvested when the sum reaches the
    // number of tree blocks, within a relative tolerance that absorbs the fractions' rounding.
    void UpdateCollectedCollectiblesCount(float percent) {
        _currentCollectedMoney += percent;
        const float total = static_cast<float>(TotalNoOfFarmLand());
        OnMonyBundleCollected.Raise(_currentCollectedMoney / total);
        const float tolerance =
            std::max(1e-6f * std::max(std::fabs(_currentCollectedMoney), std::fabs(total)),
                     8.0f * std::numeric_limits<float>::denorm_min());
        if (std::fabs(total - _currentCollectedMoney) < tolerance) {
            m_IsAllLandFarmed = true;
        }
    }

private:
    float _currentCollectedMoney = 0; // money collected in this cycle, measured in trees
};

} // namespace Pelloria::FarmLand
