/*
 * Turns two data files, one of collectables and one of trees, into template recipes that build
 * field objects on demand. Reading comes first: the documents are parsed into a FieldTemplateData,
 * with faults gathered rather than stopping at the first. Registering follows: the data is turned
 * into shared materials and values, and a build function is stored under each template name. Those
 * functions own copies or shared pointers of what they need, so they keep working after the data
 * they came from is gone. RegisterFieldTemplates runs the whole sequence, adds the dry and wet
 * soil rules, and registers nothing unless each of its loads succeeded.
 */
#include "game/farm_land/FieldTemplates.h"

#include "engine/render/Outline.h"
#include "engine/render/TrailRenderer.h"
#include "game/utilities/DataLimits.h"

#include "game/controllers/tip/GameLayers.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectableValue.h"
#include "game/farm_land/FarmLandBlockBaseData.h"
#include "game/farm_land/PlantGrowth.h"
#include "game/farm_land/Trees.h"
#include "game/tiled_level_system/SoilMeshIdMap.h"
#include "game/tiled_level_system/SoilRuleFile.h"
#include "game/tiled_level_system/SoilRuleSet.h"
#include "game/tiled_level_system/SoilWetMeshIdMap.h"
#include "game/tiled_level_system/SoilWetRuleSet.h"
#include "game/tiled_level_system/TileableLevelBlock.h"
#include "game/tiled_level_system/WetSoilBlock.h"
#include "game/utilities/TriggerEventLauncher.h"

#include "engine/core/Template.h"
#include "engine/data/Document.h"
#include "engine/data/Files.h"
#include "engine/data/Readers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

#include <cmath>

#include <algorithm>
#include <set>

// Sections: reading the data files | building the pieces (collectable, soil, tree, ground) |
// registering the recipes

namespace Pelloria::FarmLand {

namespace {

using engine::data::Node;
using engine::data::PathUnder;
using engine::data::ReadColor;
using engine::data::ReadName;
using engine::data::ReadRange;
using engine::data::ReadVec3;

constexpr int FARM_LAND_LAYER = Pelloria::Constants::GameLayers::FARM_LAND; // every field block
// Kept apart from the block layer so that the volume the tools touch can be told from the solid
// parts of a tree.
constexpr int TREE_VOLUME_LAYER = Pelloria::Constants::GameLayers::TREE_VOLUMES;

// ---------------------------------------------------------------------------- reading the data files

constexpr std::array<std::string_view, 3> COLLECTABLES_TYPE_NAMES = {"Regular", "Fruits", "Diamond"};
// The index is the TreeType value, so the order has to follow the enum. ReadTrees uses the names
// to report types that no tree has.
constexpr std::array<std::string_view, 7> TREE_TYPE_NAMES = {"None",     "Money",  "Apple", "Diamond",
                                                             "Eggplant", "Tomato", "Peach"};

// A list of at least `least` and at most DataLimits::MAX_COLLECTABLES_PER_TREE positions, each
// coordinate within DataLimits::MAX_COORDINATE.
std::vector<glm::vec3> ReadPositions(const Node& node, std::size_t least = 0) {
    using Corvane::Utilities::DataLimits;
    constexpr auto most = static_cast<std::size_t>(DataLimits::MAX_COLLECTABLES_PER_TREE);
    std::vector<glm::vec3> positions;
    // A wrong kind or count is reported once for the list and gives an empty result, so an
    // oversized list is never walked.
    if (!node.IsArray()) {
        node.ReportExpected("a list of positions [x, y, z]");
        return positions;
    }
    if (node.Size() < least || node.Size() > most) {
        node.Report(fmt::format("expected {} to {} positions [x, y, z], found {}", least, most, node.Size()));
        return positions;
    }
    for (const Node position : node) {
        const glm::vec3 p = ReadVec3(position);
        for (int k = 0; k < 3; ++k) {
            // The finiteness test is needed beside the range test: a comparison with NaN is false,
            // so NaN would pass the range test alone.
            if (!std::isfinite(p[k]) || std::fabs(p[k]) > DataLimits::MAX_COORDINATE) {
                position.Report(fmt::format("expected coordinates from {} to {}", -DataLimits::MAX_COORDINATE,
                                            DataLimits::MAX_COORDINATE));
                // One report per position is enough, even if two or three of its coordinates are
                // out of range.
                break;
            }
        }
        positions.push_back(p);
    }
    return positions;
}

// [[time, value], ...] in time order, at least two keys; each key gets the slopes of its
// neighbouring segments, so the curve passes smoothly through the designer's points.
engine::AnimationCurve ReadCurve(const Node& node) {
    std::vector<engine::Keyframe> keys;
    if (!node.IsArray() || node.Size() < 2) {
        node.Report("expected a curve of at least 2 keys [time, value]");
        // The caller still gets a usable curve and goes on reading, so later faults are found in
        // the same pass.
        return engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    }
    for (const Node key : node) {
        glm::vec2 v;
        if (!engine::data::ReadNumbers(key, "a key of 2 numbers [time, value]", v)) {
            return {};
        }
        // Times must rise strictly. Two equal times would make the time difference in the slope
        // below zero and the division invalid.
        if (!keys.empty() && v[0] <= keys.back().time) {
            key.Report(fmt::format("expected a time after {}, found {}", keys.back().time, v[0]));
            return {};
        }
        keys.push_back({v[0], v[1], 0.0f, 0.0f});
    }
    // The tangent is the slope of the line between the previous and the next key; the first and
    // last key use their one segment. For keys (0,0), (1,1), (3,2) the slopes are 1, then
    // (2-0)/(3-0) = 0.67, then (2-1)/(3-1) = 0.5. Both tangents of a key are equal, which leaves
    // no kink there.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t a = i == 0 ? 0 : i - 1;
        const std::size_t b = i + 1 == keys.size() ? i : i + 1;
        const float slope = (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
        keys[i].inTangent = slope;
        keys[i].outTangent = slope;
    }
    return engine::AnimationCurve(std::move(keys));
}

// Stores each recipe in the slot of its type's index, so the order of the entries in the file does
// not matter. Each of the three types has to occur exactly once, because Register builds a
// template from each slot.
void ReadCollectables(Node root, FieldTemplateData& data) {
    data.force = ReadRange(root["force"], 0.0f, Corvane::Utilities::DataLimits::MAX_FORCE);
    const Node list = root["collectables"];
    // Returning here also avoids three further reports about missing types, which would only
    // repeat this fault.
    if (!list.IsArray()) {
        list.ReportExpected("a list of collectables");
        return;
    }
    std::array<bool, 3> seen{};
    for (const Node entry : list) {
        // The result is the index in this list. The order must match COLLECTABLES_TYPE_NAMES and
        // the TreeCollectablesType values, since ReadTrees casts an index from the same list to
        // that enum and Register uses it to pick the slot.
        const auto type = entry["type"].OneOf({"Regular", "Fruits", "Diamond"});
        CollectableRecipe recipe;
        recipe.templateName = ReadName(entry["template"], "a template name");
        recipe.value = entry["value"].Int(0, 1'000'000);
        recipe.mesh = ReadName(entry["mesh"], "a mesh name");
        recipe.color = ReadColor(entry["color"]);
        recipe.size = ReadVec3(entry["size"]);
        recipe.mass = entry["mass"].Float(0.001f, 1000.0f);
        // Tested only after the other fields are read, so that faults in them are reported even
        // when the type is unusable and the entry has no slot to go to.
        if (!entry["type"].IsString() || type >= seen.size()) {
            continue;
        }
        // The first entry of a type keeps the slot; a repeated one is reported and dropped.
        if (seen[type]) {
            entry["type"].Report(fmt::format("expected each collectables type once, found \"{}\" again",
                                             COLLECTABLES_TYPE_NAMES[type]));
            continue;
        }
        seen[type] = true;
        data.collectables[type] = std::move(recipe);
    }
    for (std::size_t type = 0; type < seen.size(); ++type) {
        if (!seen[type]) {
            list.Report(fmt::format("expected a collectable of type \"{}\"", COLLECTABLES_TYPE_NAMES[type]));
        }
    }
}

// Reads the timing and scales of a tree's growth. Durations and delays are limited to 60 and may
// be 0; the fruit scale, where given, has to be above 0.
GrowthRecipe ReadGrowth(const Node& node) {
    GrowthRecipe growth;
    growth.growDuration = node["growDuration"].Float(0.0f, 60.0f);
    growth.growthEase = engine::ReadEase(node["ease"]);
    growth.initialScale = node["initialScale"].Float(0.0f, 10.0f);
    growth.scaleDelay = node["scaleDelay"].Float(0.0f, 60.0f);
    growth.scale = node["scale"].Float(0.0f, 10.0f);
    growth.scaleDuration = node["scaleDuration"].Float(0.0f, 60.0f);
    growth.scaleCurve = ReadCurve(node["scaleCurve"]);
    // Fruits are optional, but once the list is present its scale and timings are read as well. An
    // empty list is accepted and means the same as none, because BuildVisual derives m_HasFruits
    // from the list being non-empty.
    if (node.Has("fruits")) {
        growth.fruits = ReadPositions(node["fruits"]);
        growth.fruitScale = node["fruitScale"].Float(0.001f, 10.0f);
        growth.fruitDelay = node["fruitDelay"].Float(0.0f, 60.0f);
        growth.fruitDuration = node["fruitDuration"].Float(0.0f, 60.0f);
        growth.fruitInterval = node["fruitInterval"].Float(0.0f, 60.0f);
    }
    return growth;
}

// Fills the ground's template name and the tree recipes. Several trees may share a type as long as
// their template names differ, but each type except None needs at least one tree.
void ReadTrees(Node root, FieldTemplateData& data) {
    data.groundTemplate = ReadName(root["ground"], "the ground's template name");
    const Node list = root["trees"];
    if (!list.IsArray()) {
        list.ReportExpected("a list of trees");
        return;
    }
    std::set<std::string> names;
    std::set<TreeType> types;
    for (const Node entry : list) {
        TreeRecipe tree;
        tree.templateName = ReadName(entry["template"], "a template name");
        // The name is the key under which Register stores the recipe, so two trees must not share
        // one. Empty names stay out of the set, so two trees without a name are not also reported
        // as duplicates of each other.
        if (!tree.templateName.empty() && !names.insert(tree.templateName).second) {
            entry["template"].Report(
                fmt::format("expected a template name no other tree has, found \"{}\"", tree.templateName));
        }
        const auto type = entry["type"].OneOf({"Money", "Apple", "Diamond", "Eggplant", "Tomato", "Peach"});
        // The list above leaves out "None", which is value 0, so the index is one lower than the
        // enum. "Apple" has index 1 and becomes 2, its place in TREE_TYPE_NAMES.
        tree.type = static_cast<TreeType>(type + 1);
        types.insert(tree.type);
        tree.collectables =
            static_cast<TreeCollectablesType>(entry["collectables"].OneOf({"Regular", "Fruits", "Diamond"}));
        // One collectable a position: a tree with none would yield nothing and never complete.
        tree.collectablePositions = ReadPositions(entry["collectablePositions"], 1);
        // Cutting speed and needed water must be above zero, hence the lower limit of 0.001, while
        // the two times after them may be 0.
        tree.cuttingSpeed = entry["cuttingSpeed"].Float(0.001f, 1000.0f);
        tree.neededWater = entry["neededWater"].Float(0.001f, 1'000'000.0f);
        tree.groundMovementDuration = entry["groundMovementDuration"].Float(0.0f, 60.0f);
        tree.growthDelay = entry["growthDelay"].Float(0.0f, 60.0f);
        tree.cutSFX = ReadName(entry["cutSFX"], "a sound group name");
        tree.fullyCutSFX = ReadName(entry["fullyCutSFX"], "a sound group name");
        tree.crownColor = ReadColor(entry["crownColor"]);
        tree.growth = ReadGrowth(entry["growth"]);
        data.trees.push_back(std::move(tree));
    }
    // Starts at 1 because None is not a type a tree can be given in the file.
    for (std::size_t t = 1; t < TREE_TYPE_NAMES.size(); ++t) {
        if (!types.contains(static_cast<TreeType>(t))) {
            list.Report(fmt::format("expected a tree of type \"{}\"", TREE_TYPE_NAMES[t]));
        }
    }
}

// The step shared by Load and Parse. It returns true only when both documents are free of faults.
bool ReadDocuments(engine::data::Document collectables, engine::data::Document trees, FieldTemplateData& data,
                   std::vector<std::string>* errors) {
    // Reads into a local value, so that the caller's `data` stays as it was when either document
    // has a fault.
    FieldTemplateData read;
    ReadCollectables(collectables.Root(), read);
    ReadTrees(trees.Root(), read);
    // Both documents hand over their faults before the result is decided, so one run shows the
    // problems of both files.
    collectables.AppendErrorsTo(errors);
    trees.AppendErrorsTo(errors);
    if (!collectables.Ok() || !trees.Ok()) {
        return false;
    }
    data = std::move(read);
    return true;
}

// ---------------------------------------------------------------------------- building the pieces

std::shared_ptr<engine::Material> ColorMaterial(const std::string& name, glm::vec4 color) {
    auto material = engine::Material::Create(name);
    material->SetColor(color);
    return material;
}

// Puts a mesh on a child object of its own, so that its scale and offset do not affect the parent
// or the parent's colliders. The returned renderer lets callers switch the object off or list it
// for the growth.
engine::MeshRenderer& AddLook(engine::GameObject& parent, const std::string& name, const std::string& mesh,
                              const std::shared_ptr<engine::Material>& material, glm::vec3 position,
                              glm::vec3 scale) {
    engine::GameObject& look = engine::GameObject::Create(name, &parent.GetTransform());
    look.GetTransform().SetLocalPosition(position);
    look.GetTransform().SetLocalScale(scale);
    auto& renderer = look.AddComponent<engine::MeshRenderer>(mesh);
    renderer.SetSharedMaterial(material);
    return renderer;
}

// What the collectables of one type have in common. Copies of this struct share the value and the
// materials through the pointers, so a change to one of those shows on each collectable built from
// it.
struct CollectableLook {
    CollectableRecipe recipe;
    std::shared_ptr<const Plant_Data::CollectableValue> value;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Material> outline;
    std::shared_ptr<engine::Material> trail;
};

// Creates the shared parts once per type. The trail takes the recipe's red, green and blue with a
// fixed alpha of 0.5, whatever alpha the recipe has; the outline is white.
CollectableLook MakeCollectableLook(const CollectableRecipe& recipe) {
    auto value = std::make_shared<Plant_Data::CollectableValue>();
    value->m_Value = recipe.value;
    return {recipe, std::move(value), ColorMaterial(recipe.templateName, recipe.color),
            ColorMaterial(recipe.templateName + " outline", glm::vec4(1.0f)),
            ColorMaterial(recipe.templateName + " trail", glm::vec4(glm::vec3(recipe.color), 0.5f))};
}

// A collectable on `go`: body and solid box, its look, an outline shell (on) and a trail (off).
Collectable& BuildCollectable(engine::GameObject& go, const CollectableLook& look) {
    go.SetLayer(Pelloria::Constants::GameLayers::COLLECTABLES);
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.SetMass(look.recipe.mass);
    auto& box = go.AddComponent<engine::BoxCollider>();
    // The same size scales the look below, so the solid box and the visible shape agree for a mesh
    // of unit size.
    box.SetSize(look.recipe.size);
    AddLook(go, "Look", look.recipe.mesh, look.material, glm::vec3(0.0f), look.recipe.size);
    auto& outline = go.AddComponent<engine::Outline>();
    outline.Color = look.outline->Color();
    auto& trail = go.AddComponent<engine::TrailRenderer>();
    trail.SetSharedMaterial(look.trail);
    trail.SetEnabled(false);
    auto& collectable = go.AddComponent<Collectable>();
    collectable.m_Value = look.value;
    collectable.m_Rigidbody = &body;
    collectable.m_Collider = &box;
    collectable.m_OutlineEffect = &outline;
    collectable.m_TrailRenderer = &trail;
    return collectable;
}

// A soil piece of one kind on `go`: the block, its rule set (a copy of `rules`) and one mesh
// object per variant, all switched off until the first soil update picks one.
template <class Block, class RuleSet, class Map, class Entry, std::size_t N>
Block& BuildSoilPiece(engine::GameObject& go, const RuleSet& rules,
                      const std::array<std::string_view, N>& names,
                      const std::shared_ptr<engine::Material>& material) {
    // Block, rule set and map sit together on `go`, while each variant's mesh gets a child. The
    // block is given the map, the holder and the rules at the end, once the map is filled.
    auto& block = go.AddComponent<Block>();
    auto& set = go.AddComponent<typename RuleSet::Component>();
    set.m_DefaultMeshId = rules.defaultMeshId;
    set.m_BlockRules = rules.blockRules;
    auto& map = go.AddComponent<Map>();
    for (std::size_t id = 1; id < N; ++id) { // 0 is the authoring tool's placeholder
        // The name serves as both object name and mesh name, and its index becomes the mesh id.
        // The name table therefore has to stay in the order of the id enum, or the rules would
        // show the wrong shape.
        const std::string name(names[id]);
        engine::MeshRenderer& variant = AddLook(go, name, name, material, glm::vec3(0.0f), glm::vec3(1.0f));
        variant.GetGameObject().SetActive(false);
        auto entry = std::make_shared<Entry>();
        entry->m_SoilMeshIds = static_cast<decltype(entry->m_SoilMeshIds)>(id);
        entry->m_MeshObject = &variant.GetGameObject();
        map.m_SoilMeshIdMap.push_back(std::move(entry));
    }
    block.m_MeshIdMap = &map;
    block.m_MeshHolder = &go;
    block.m_RuleSet = &set;
    return block;
}

// A rule set's data, kept apart from any component so that recipes can hold it for as long as
// the template library lives.
template <class Set> struct RulesOf {
    using Component = Set;
    // The types are taken from the component itself, so one template serves the dry and the wet
    // rules. The Component alias tells BuildSoilPiece which rule set to add.
    decltype(Set::m_DefaultMeshId) defaultMeshId{};
    decltype(Set::m_BlockRules) blockRules;
    explicit RulesOf(const Set& set) : defaultMeshId(set.m_DefaultMeshId), blockRules(set.m_BlockRules) {}
};
using DryRules = RulesOf<SoilTile::SoilRuleSet>;
using WetRules = RulesOf<SoilTile::SoilWetRuleSet>;

// What the build function of one tree template keeps. Crown and fruit materials are made per
// recipe; trunk, ground, soil and wet soil are shared by the trees of one Register call.
struct TreeLook {
    TreeRecipe recipe;
    CollectableLook collectable;
    std::shared_ptr<engine::Material> trunk, crown, fruit, ground, soil, wetSoil;
};

// The solid floor under tree and ground blocks alike. Centre -0.05 and height 0.1 make it span y
// from -0.1 to 0, so its top is level with the block's origin. The 1 by 1 base fills one cell, as
// blocks stand one unit apart.
void BuildFloor(engine::GameObject& root) {
    engine::GameObject& floor = engine::GameObject::Create("Floor", &root.GetTransform());
    floor.SetLayer(FARM_LAND_LAYER);
    auto& box = floor.AddComponent<engine::BoxCollider>();
    box.SetCenter({0.0f, -0.05f, 0.0f});
    box.SetSize({1.0f, 0.1f, 1.0f});
}

// Makes either a steady effect or a single puff, chosen by `looping`. The sparkles use the first,
// the cutting particles the second.
engine::ParticleSystem& AddParticles(engine::GameObject& root, const char* name, bool looping,
                                     glm::vec3 position) {
    engine::GameObject& go = engine::GameObject::Create(name, &root.GetTransform());
    go.GetTransform().SetLocalPosition(position);
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    // Without this the effects would start as soon as a block is created, before anything has
    // happened to the tree.
    particles.Main.PlayOnAwake = false;
    particles.Main.Looping = looping;
    particles.Main.Duration = looping ? 2.0f : 0.3f;
    particles.Main.StartLifetime = engine::ParticleValue::Between(0.3f, 0.6f);
    particles.Main.StartSpeed = engine::ParticleValue::Between(1.0f, 2.5f);
    particles.Main.StartSize = engine::ParticleValue::Between(0.05f, 0.12f);
    particles.Shape.Type = engine::ParticleShapeType::Sphere;
    particles.Shape.Radius = 0.4f;
    // At 6 particles a second and lifetimes of 0.3 to 0.6 seconds, about two to four sparkles are
    // alive at once. The other kind has no steady rate and emits through its burst alone.
    if (looping) {
        particles.Emission.RateOverTime = 6.0f;
    } else {
        particles.Emission.RateOverTime = 0.0f;
        particles.Emission.Bursts = {engine::ParticleBurst{0.0f, 10, 1, 0.01f}};
    }
    return particles;
}

// The tree's configured values from its recipe.
void ConfigureTree(Trees& trees, const TreeRecipe& recipe) {
    trees.m_TreeType = recipe.type;
    trees.m_CuttingSpeed = recipe.cuttingSpeed;
    trees.m_NeededWaterAmount = recipe.neededWater;
    trees.m_GroundMovementDuration = recipe.groundMovementDuration;
    trees.m_GrowthDelay = recipe.growthDelay;
    trees.m_CutSFX = recipe.cutSFX;
    trees.m_FullyCutSFX = recipe.fullyCutSFX;
}

// The dry soil around the tree and the wet soil over it (off until watered).
void BuildSoil(engine::GameObject& root, Trees& trees, const TreeLook& look, const DryRules& dryRules,
               const WetRules& wetRules) {
    engine::GameObject& soil = engine::GameObject::Create("Soil", &root.GetTransform());
    trees.m_Soil =
        &BuildSoilPiece<TiledLevelSystem::TileableLevelBlock, DryRules, SoilTile::SoilMeshIdMap,
                        SoilTile::SoilMeshId>(soil, dryRules, SoilTile::SOIL_MESH_ID_NAMES, look.soil);
    engine::GameObject& wet = engine::GameObject::Create("WetSoil", &root.GetTransform());
    // The small lift keeps the wet surface from lying in the same plane as the dry one, where the
    // two would flicker.
    wet.GetTransform().SetLocalPosition({0.0f, 0.01f, 0.0f});
    trees.m_WetSoil = &BuildSoilPiece<SoilTile::WetSoilBlock, WetRules, SoilTile::SoilWetMeshIdMap,
                                      SoilTile::SoilWetMeshId>(
        wet, wetRules, SoilTile::SOIL_WET_MESH_ID_NAMES, look.wetSoil);
    wet.SetActive(false);
}

// The tree's visual, trunk, crown and fruits under one root, with the growth that shows it; hidden
// (scale 0) until then.
void BuildVisual(engine::GameObject& root, Trees& trees, const TreeLook& look) {
    engine::GameObject& visual = engine::GameObject::Create("Tree", &root.GetTransform());
    visual.GetTransform().SetLocalScale(glm::vec3(0.0f));
    // Two nested objects keep two transforms apart: the tree block refers to the outer one through
    // m_Tree, the growth to the inner one through m_Root. Trunk, crown and fruits hang on the
    // inner one and so follow both.
    engine::GameObject& body = engine::GameObject::Create("Root", &visual.GetTransform());
    auto& growth = visual.AddComponent<::FarmLand::PlantGrowth>();
    growth.m_Root = &body.GetTransform();
    growth.m_PlantRenderers.emplace_back(
        &AddLook(body, "Trunk", "Cube", look.trunk, {0.0f, 0.5f, 0.0f}, {0.2f, 1.0f, 0.2f}));
    auto& crown = AddLook(body, "Crown", "Sphere", look.crown, {0.0f, 1.3f, 0.0f}, glm::vec3(0.9f));
    growth.m_PlantRenderers.emplace_back(&crown);
    const GrowthRecipe& g = look.recipe.growth;
    growth.m_GrowDuration = g.growDuration;
    growth.m_GrowthEase = g.growthEase;
    growth.m_InitialScale = g.initialScale;
    growth.m_ScaleDelay = g.scaleDelay;
    growth.m_Scale = g.scale;
    growth.m_ScaleDuration = g.scaleDuration;
    growth.m_ScaleEase = g.scaleCurve;
    // Derived from the list instead of being read separately, so the flag cannot disagree with the
    // fruits created below.
    growth.m_HasFruits = !g.fruits.empty();
    growth.m_FruitScale = glm::vec3(g.fruitScale);
    growth.m_FruitGrowthDelay = g.fruitDelay;
    growth.m_FruitGrowthDuration = g.fruitDuration;
    growth.m_FruitGrowthInterval = g.fruitInterval;
    for (std::size_t i = 0; i < g.fruits.size(); ++i) {
        auto& fruit =
            AddLook(body, fmt::format("Fruit ({})", i), "Sphere", look.fruit, g.fruits[i], glm::vec3(1.0f));
        // Each fruit starts switched off. It goes into m_Fruits in the recipe's order and also
        // into the renderer list, next to trunk and crown.
        fruit.GetGameObject().SetActive(false);
        growth.m_Fruits.emplace_back(&fruit.GetTransform());
        growth.m_PlantRenderers.emplace_back(&fruit);
    }
    trees.m_Tree = &visual.GetTransform();
}

// The ground piece that rises where the tree stood.
void BuildGroundMound(engine::GameObject& root, Trees& trees, const TreeLook& look) {
    engine::GameObject& ground = engine::GameObject::Create("Ground", &root.GetTransform());
    ground.GetTransform().SetLocalPosition({0.0f, Trees::GROUND_Y_OFFSET, 0.0f});
    // Scale 0 hides the mound at first without switching its object off. The mesh sits on a child,
    // so its own proportions survive when this scale changes.
    ground.GetTransform().SetLocalScale(glm::vec3(0.0f));
    AddLook(ground, "Mound", "GroundPatch", look.ground, {0.0f, 0.05f, 0.0f}, {0.9f, 0.1f, 0.9f});
    trees.m_Ground = &ground.GetTransform();
}

// The volume the tools touch, relayed to the tree, and the capsule that holds the saw back.
void BuildContactVolumes(engine::GameObject& root, Trees& trees) {
    engine::GameObject& trigger = engine::GameObject::Create("Trigger", &root.GetTransform());
    trigger.SetLayer(TREE_VOLUME_LAYER);
    auto& volume = trigger.AddComponent<engine::SphereCollider>();
    volume.SetIsTrigger(true);
    // The sphere reaches from y = -0.1 to 1.3 and 0.7 to each side, which is 0.2 past the edge of
    // the cell. The volumes of neighbouring trees therefore overlap, and a tool can touch several
    // trees at once.
    volume.SetCenter({0.0f, 0.6f, 0.0f});
    volume.SetRadius(0.7f);
    trees.m_TreeEventLauncher = &trigger.AddComponent<Corvane::Utilities::TriggerEventLauncher>();

    engine::GameObject& resistance = engine::GameObject::Create("Resistance", &root.GetTransform());
    resistance.SetLayer(FARM_LAND_LAYER);
    auto& capsule = resistance.AddComponent<engine::CapsuleCollider>();
    // Height 2 around y = 1 covers the same span as the trunk's box, from 0 to 2. Its radius of
    // 0.35 is larger than the box's half width of 0.25.
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    capsule.SetRadius(0.35f);
    capsule.SetHeight(2.0f);
    capsule.SetEnabled(false); // solid only while the saw is the active tool
    trees.m_ResistanceCollider = &capsule;
}

// The collectables that lie in the tree until it is chopped and throws them out.
void BuildTreeCollectables(engine::GameObject& root, Trees& trees, const TreeLook& look) {
    // One collectable per position, so the recipe's list sets how many the tree yields. With three
    // positions, each one counts as 1/3 of a tree in the manager's sum; ReadTrees demands at least
    // one position.
    const std::vector<glm::vec3>& positions = look.recipe.collectablePositions;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        engine::GameObject& go =
            engine::GameObject::Create(fmt::format("Collectable ({})", i), &root.GetTransform());
        go.GetTransform().SetLocalPosition(positions[i]);
        // m_Fruits holds the collectables. The fruits seen on the crown are separate objects,
        // listed in the growth's own m_Fruits.
        trees.m_Fruits.emplace_back(&BuildCollectable(go, look.collectable));
        go.SetActive(false);
    }
}

// Assembles a whole tree block under `root`. The Trees component is added first because the
// helpers after it store references to the parts they create in it.
void BuildTree(engine::GameObject& root, const TreeLook& look, const DryRules& dryRules,
               const WetRules& wetRules) {
    root.SetLayer(FARM_LAND_LAYER);
    auto& trees = root.AddComponent<Trees>();
    ConfigureTree(trees, look.recipe);
    // The trunk's solid box: thrown collectables do not fly through a standing tree.
    auto& trunkBox = root.AddComponent<engine::BoxCollider>();
    // The box spans y from 0 to 2 and 0.25 to each side of the block's centre.
    trunkBox.SetCenter({0.0f, 1.0f, 0.0f});
    trunkBox.SetSize({0.5f, 2.0f, 0.5f});
    BuildFloor(root);
    BuildSoil(root, trees, look, dryRules, wetRules);
    BuildVisual(root, trees, look);
    BuildGroundMound(root, trees, look);
    BuildContactVolumes(root, trees);
    // The cutting puff sits halfway up the trunk and the sparkles at the centre of the crown,
    // matching the heights used in BuildVisual.
    trees.m_CuttingParticles = &AddParticles(root, "CuttingParticles", false, {0.0f, 0.5f, 0.0f});
    trees.m_SparklesParticles = &AddParticles(root, "Sparkles", true, {0.0f, 1.3f, 0.0f});
    BuildTreeCollectables(root, trees, look);
}

// The plain block has the base component instead of Trees. It needs one all the same, because the
// manager's PlaceBlock returns that component and treats a template without a block as a failure.
void BuildGround(engine::GameObject& root, const std::shared_ptr<engine::Material>& material) {
    root.SetLayer(FARM_LAND_LAYER);
    root.AddComponent<FarmLandBlockBaseData>();
    BuildFloor(root);
    AddLook(root, "Tile", "GroundTile", material, glm::vec3(0.0f), glm::vec3(1.0f));
}

} // namespace

// ---------------------------------------------------------------------------- registering the recipes

bool FieldTemplates::Load(const std::string& root, FieldTemplateData& data,
                          std::vector<std::string>* errors) {
    // Files and in-memory texts pass through the same checks, so Parse accepts and rejects the
    // same content as Load.
    return ReadDocuments(engine::data::Document::Load(PathUnder(root, COLLECTABLES_FILE)),
                         engine::data::Document::Load(PathUnder(root, TREES_FILE)), data, errors);
}

bool FieldTemplates::Parse(std::string_view collectablesText, std::string collectablesName,
                           std::string_view treesText, std::string treesName, FieldTemplateData& data,
                           std::vector<std::string>* errors) {
    return ReadDocuments(engine::data::Document::Parse(collectablesText, std::move(collectablesName)),
                         engine::data::Document::Parse(treesText, std::move(treesName)), data, errors);
}

// Expects data that passed Load or Parse: each of the three collectable slots is registered
// without a further check.
void FieldTemplates::Register(const FieldTemplateData& data, const SoilTile::SoilRuleSet& dryRules,
                              const SoilTile::SoilWetRuleSet& wetRules) {
    std::array<CollectableLook, 3> collectables;
    // The collectables come first because the trees below copy the finished looks. A collectable
    // inside a tree thereby shares its value and materials with one made from the collectable's
    // own template.
    for (std::size_t type = 0; type < collectables.size(); ++type) {
        collectables[type] = MakeCollectableLook(data.collectables[type]);
        const CollectableLook& look = collectables[type];
        // The function captures a copy of the look, since it may run long after `data` and the
        // local array are gone.
        engine::Templates::Register(look.recipe.templateName,
                                    [look](engine::GameObject& root) { BuildCollectable(root, look); });
    }

    // The rule sets are copied once here; every piece built shares their rules.
    auto dry = std::make_shared<const DryRules>(dryRules);
    auto wet = std::make_shared<const WetRules>(wetRules);

    const auto soil = ColorMaterial("Soil", {0.45f, 0.32f, 0.2f, 1.0f});
    const auto wetSoil = ColorMaterial("WetSoil", {0.3f, 0.2f, 0.12f, 1.0f});
    // Used for the plain ground tiles and for the mound of each tree, so that the two match in
    // colour.
    const auto ground = ColorMaterial("Ground", {0.42f, 0.62f, 0.28f, 1.0f});
    const auto trunk = ColorMaterial("Trunk", {0.45f, 0.3f, 0.18f, 1.0f});
    // The fruit material takes the colour of the tree's collectable, so the fruits on the crown
    // look like what the tree yields.
    for (const TreeRecipe& recipe : data.trees) {
        TreeLook look{
            recipe,
            collectables[static_cast<std::size_t>(recipe.collectables)],
            trunk,
            ColorMaterial(recipe.templateName + " crown", recipe.crownColor),
            ColorMaterial(recipe.templateName + " fruit", data.Collectable(recipe.collectables).color),
            ground,
            soil,
            wetSoil};
        // The name is read from `recipe`, which still belongs to `data`, and not from `look`,
        // which is moved into the function in the same call. The rules are captured as shared
        // pointers, so they live as long as the registered function.
        engine::Templates::Register(recipe.templateName,
                                    [look = std::move(look), dry, wet](engine::GameObject& root) {
                                        BuildTree(root, look, *dry, *wet);
                                    });
    }
    engine::Templates::Register(data.groundTemplate,
                                [ground](engine::GameObject& root) { BuildGround(root, ground); });
}

bool RegisterFieldTemplates(const std::string& root, std::vector<std::string>* errors,
                            FieldTemplateData* loaded) {
    FieldTemplateData data;
    // These two objects only carry the rules from the files to Register, which copies them; they
    // are never attached to a game object.
    SoilTile::SoilRuleSet dry;
    SoilTile::SoilWetRuleSet wet;
    bool ok = FieldTemplates::Load(root, data, errors);
    // The load stands to the left of `&&` so that it runs even when an earlier step failed. With
    // `ok` first, the evaluation would stop there and the faults of this file would go unreported.
    ok = SoilTile::SoilRuleFile::Load(PathUnder(root, SoilTile::SoilRuleFile::DRY_SOIL_RULES), dry, errors) &&
         ok;
    ok = SoilTile::SoilRuleFile::Load(PathUnder(root, SoilTile::SoilRuleFile::WET_SOIL_RULES), wet, errors) &&
         ok;
    // Leaving before Register means that a fault in one file keeps the templates of the others out
    // too, so no half-filled set is registered.
    if (!ok) {
        return false;
    }
    FieldTemplates::Register(data, dry, wet);
    // Handing over the data by move has to come after Register, which still reads it. The
    // registered functions are not affected, as they hold their own copies. With a null `loaded`
    // the data is dropped.
    if (loaded) {
        *loaded = std::move(data);
    }
    return true;
}

} // namespace Pelloria::FarmLand
