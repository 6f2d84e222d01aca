#pragma once
// ISoilDictionary: every built block of the field (trees and ground) by its integer grid cell
// (row, 0, column), stored with the level as SerializedDictionary's parallel lists.
#include "game/farm_land/FarmLandBlockBaseData.h"
#include "game/tiled_level_system/TileableLevelBlockDB.h"
#include "game/utilities/SerializedDictionary.h"

#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace Pelloria::FarmLand {

class ISoilDictionary
    : public Corvane::Utilities::SerializedDictionary<glm::ivec3, engine::ObjectRef<FarmLandBlockBaseData>,
                                                      TiledLevelSystem::GridCellHash> {
public:
    using SerializedDictionary::SerializedDictionary;
};

} // namespace Pelloria::FarmLand
