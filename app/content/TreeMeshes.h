#pragma once
// TreeMeshes: the six tree types, each with its own trunk, crown and fruit, so that a field of
// mixed trees reads at a glance by silhouette as well as by colour:
//   Money     a round crown hung with banknote leaves ("MoneyNotes", drawn in their own colour)
//   Apple     a full, lumpy round crown
//   Diamond   a faceted crystal on a square stem
//   Eggplant  a low, wide bush on a short stem
//   Tomato    a tall narrow vine tied to a stake
//   Peach     a wide umbrella crown
// The tree template draws its trunk as a unit box squashed to 0.2 x 1 x 0.2, its crown inside a
// unit ball and its fruit inside a unit ball scaled to the fruit size; these meshes keep to those
// spaces, so the tree's colliders and fruit positions still fit.
#include "game/farm_land/TreeEnums.h"

#include "engine/render/gles3/MeshData.h"

#include <string>

namespace harvest::content {

// "Trunk_Money", "Crown_Apple", "Fruit_Peach", ...; empty for TreeType::None.
std::string TrunkMeshName(Pelloria::FarmLand::TreeType type);
std::string CrownMeshName(Pelloria::FarmLand::TreeType type);
std::string FruitMeshName(Pelloria::FarmLand::TreeType type);

engine::gles3::MeshData BuildTrunk(Pelloria::FarmLand::TreeType type);
engine::gles3::MeshData BuildCrown(Pelloria::FarmLand::TreeType type);
engine::gles3::MeshData BuildFruit(Pelloria::FarmLand::TreeType type);
engine::gles3::MeshData BuildMoneyNotes(); // in the crown's space

} // namespace harvest::content
