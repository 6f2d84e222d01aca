#pragma once
// FieldTemplates: the templates of the field's blocks and collectables, built from data.
//
//   "Field/Ground"            the plain ground block (a FarmLandBlockBaseData and a floor)
//   "Tree/Money" ... "Tree/Peach"   the six tree blocks (Trees), one per TreeType
//   "Collectable/Money", "Collectable/Gold", "Collectable/DiamondRing"   the collectables
//
// The values designers tune live in assets/field/ (described in assets/field/README.md):
// collectables.json (each kind's value, look and body, and the throwing force) and trees.json
// (each tree's water, cutting speed, sounds, collectables and growth). Both are read through
// engine::data, so a fault reads "file: JSON path: expected ..."; the soil pieces of every tree
// take their rules from assets/soil (SoilRuleFile).
//
// A tree block, as built (see BuildTree in the .cpp for the whole tree):
//   <root>  Trees, BoxCollider (the trunk; off once chopped), layer FarmLand
//     Floor            BoxCollider: the cell's floor that thrown collectables land on
//     Soil             TileableLevelBlock, SoilRuleSet, SoilMeshIdMap and its variants
//     WetSoil (off)    WetSoilBlock, SoilWetRuleSet, SoilWetMeshIdMap and its variants
//     Tree             PlantGrowth; its Root holds the trunk, the crown and the visual fruit
//     Ground           the piece that rises once the tree is chopped (hidden: y -0.25, scale 0)
//     Trigger          TriggerEventLauncher and the trigger SphereCollider the tools touch, layer
//                      TREE_VOLUMES
//     Resistance       CapsuleCollider (off) the saw blade pushes against
//     CuttingParticles, Sparkles   ParticleSystems
//     Collectable (i) (off)   the tree's collectables (m_Fruits), where they fly off from, layer
//                             Collectables
//
// DOES: register every recipe only when all four files were good.
// DOES NOT: throw; set up the collectables manager (the scene composition gives it the
//   template names and the force read here).
#include "game/farm_land/TreeEnums.h"
#include "game/tiled_level_system/Fwd.h"

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Pelloria::FarmLand {

// One collectable kind: its template, its value and how it looks and falls.
struct CollectableRecipe {
    std::string templateName;
    int value = 0;    // money one collectable is worth
    std::string mesh; // mesh name the renderer draws
    glm::vec4 color{1.0f};
    glm::vec3 size{0.3f}; // the collider's box, and the look's scale
    float mass = 0.2f;
};

// The presentation of one tree growing (PlantGrowth's values).
struct GrowthRecipe {
    float growDuration = 1.0f;
    engine::Ease growthEase = engine::DEFAULT_EASE;
    float initialScale = 0.2f;
    float scaleDelay = 0.0f;
    float scale = 1.0f;
    float scaleDuration = 1.0f;
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<glm::vec3> fruits; // visual fruit positions on the crown; none: no fruit
    float fruitScale = 0.18f;      // a grown fruit's size
    float fruitDelay = 0.0f;
    float fruitDuration = 0.0f;
    float fruitInterval = 0.0f;
};

// One tree block's template.
struct TreeRecipe {
    std::string templateName;
    TreeType type = TreeType::None;
    TreeCollectablesType collectables = TreeCollectablesType::Regular;
    std::vector<glm::vec3> collectablePositions; // local to the block, one per collectable
    float cuttingSpeed = 1.0f;
    float neededWater = 10.0f;
    float groundMovementDuration = 0.3f;
    float growthDelay = 0.1f;
    std::string cutSFX;
    std::string fullyCutSFX;
    glm::vec4 crownColor{0.3f, 0.7f, 0.3f, 1.0f};
    GrowthRecipe growth;
};

struct FieldTemplateData {
    std::string groundTemplate;
    // Indexed by TreeCollectablesType (Regular, Fruits, Diamond).
    std::array<CollectableRecipe, 3> collectables;
    glm::vec2 force{0.0f}; // the collectables manager's m_Force: explosion strength range
    std::vector<TreeRecipe> trees;

    const CollectableRecipe& Collectable(TreeCollectablesType type) const {
        return collectables.at(static_cast<std::size_t>(type));
    }
};

class FieldTemplates {
public:
    // The data files, relative to the game's working folder (the repository root).
    static constexpr const char* COLLECTABLES_FILE = "assets/field/collectables.json";
    static constexpr const char* TREES_FILE = "assets/field/trees.json";

    // Reads both files under `root` into `data`. Returns whether they were good; if not, and
    // `errors` is given, every fault is appended to it, the first one first (`data` is then
    // left as it was).
    static bool Load(const std::string& root, FieldTemplateData& data,
                     std::vector<std::string>* errors = nullptr);
    // The same for text from elsewhere; the names stand for the files in messages.
    static bool Parse(std::string_view collectablesText, std::string collectablesName,
                      std::string_view treesText, std::string treesName, FieldTemplateData& data,
                      std::vector<std::string>* errors = nullptr);

    // Registers (or replaces) the ground, collectable and tree recipes of `data`. The rule sets
    // are copied into every soil piece built.
    static void Register(const FieldTemplateData& data, const SoilTile::SoilRuleSet& dryRules,
                         const SoilTile::SoilWetRuleSet& wetRules);
};

// Reads assets/field and assets/soil under `root` and registers every field template. Returns
// whether all files were good; nothing is registered otherwise, and the faults go to `errors`.
bool RegisterFieldTemplates(const std::string& root = ".", std::vector<std::string>* errors = nullptr,
                            FieldTemplateData* loaded = nullptr);

} // namespace Pelloria::FarmLand
