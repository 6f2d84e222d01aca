#pragma once
// Forward declarations of the farm land (the field, its blocks and trees, the collectables and
// the vegetation), for headers that only pass pointers around. The tree enumerations are in
// TreeEnums.h.
class Collectable;
class CollectablesManager;
class GrassSwayController;
class Plant;
struct PlantDataItem;
class PlantEffector;
namespace Plant_Data {
class CollectableValue;
} // namespace Plant_Data
namespace FarmLand {
class FarmLandState;
class PlantGrowth;
} // namespace FarmLand
namespace Pelloria::FarmLand {
class FarmLand;
class FarmLandBlockBaseData;
class FarmLandManager;
class Trees;
struct FieldTemplateData;
} // namespace Pelloria::FarmLand
namespace Pelloria::Controllers {
class GrassFieldController;
class TreeVisualStateManager;
} // namespace Pelloria::Controllers
