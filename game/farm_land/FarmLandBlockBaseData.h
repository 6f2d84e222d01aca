#pragma once
// FarmLandBlockBaseData: the base of every block of the field. The plain ground template carries
// this component itself; the tree block (Trees) derives from it and overrides Init.
#include "engine/core/GameObject.h"

namespace Pelloria::FarmLand {

class FarmLandBlockBaseData : public engine::Component {
public:
    // Called once by BuildFarmLand after the block has been placed; the ground does nothing.
    virtual void Init() {}
};

} // namespace Pelloria::FarmLand
