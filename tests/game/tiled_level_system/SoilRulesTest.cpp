// The soil rule files themselves: for each kind, every neighbourhood shows a variant the kind's
// blocks have, turned so that the variant's picture lies on the real neighbourhood; and the
// pictures describe a closed surface (see assets/soil/README.md).
#include "game/tiled_level_system/SoilRuleFile.h"

#include "TilesTestSupport.h"
#include "game/tiled_level_system/SoilMeshIdMap.h"
#include "game/tiled_level_system/SoilWetMeshIdMap.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

using namespace tiles_test;
using namespace SoilTile;

std::string AssetPath(const char* relative) {
    // This file is tests/game/tiled_level_system/...; the assets sit at the repository root.
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    return (root / relative).string();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The variant pictures of assets/soil/README.md, the one description of what each variant
// stands for: rows "| `Soil_OP1` | `?#?/.?./?.?` | ..." of its tables, by variant name.
std::map<std::string, std::string> ReadmePictures() {
    std::ifstream readme(AssetPath("assets/soil/README.md"));
    const std::regex row(R"(^\| `(Soil_\w+)` \| `([#.?]{3})/([#.?]{3})/([#.?]{3})` \|)");
    std::map<std::string, std::string> pictures;
    std::smatch m;
    for (std::string line; std::getline(readme, line);) {
        if (std::regex_search(line, m, row)) {
            pictures[m[1]] = m[2].str() + " " + m[3].str() + " " + m[4].str();
        }
    }
    return pictures;
}

struct DryKind {
    using Set = SoilRuleSet;
    using Map = SoilMeshIdMap;
    using Entry = SoilMeshId;
    using Ids = SoilMeshIds;
    static constexpr const auto& NAMES = SOIL_MESH_ID_NAMES;
    static constexpr const char* FILE = SoilRuleFile::DRY_SOIL_RULES;
    // The one gap of the dry variants: none for notches in two opposite corners, so Soil_C1
    // stands in and leaves its far corner free.
    static inline const std::set<std::pair<std::string_view, int>> FREE_CORNERS = {{"Soil_C1", 8}};
};

struct WetKind {
    using Set = SoilWetRuleSet;
    using Map = SoilWetMeshIdMap;
    using Entry = SoilWetMeshId;
    using Ids = SoilWetMeshIds;
    static constexpr const auto& NAMES = SOIL_WET_MESH_ID_NAMES;
    static constexpr const char* FILE = SoilRuleFile::WET_SOIL_RULES;
    static inline const std::set<std::pair<std::string_view, int>> FREE_CORNERS = {};
};

template <class Kind> class SoilRules : public ::testing::Test {};
using Kinds = ::testing::Types<DryKind, WetKind>;
TYPED_TEST_SUITE(SoilRules, Kinds);

// Each rule's grid is its variant's picture in the README: one rule per variant, the centre never looked at,
// every side pinned (open or rim), and a corner pinned exactly when both its sides are open.
TYPED_TEST(SoilRules, EachVariantHasOneRuleWhosePictureIsAClosedSurfaceShape) {
    using Kind = TypeParam;
    engine::Engine engine;
    auto& set = engine::GameObject::Create("rules").template AddComponent<typename Kind::Set>();
    std::vector<std::string> errors;
    ASSERT_TRUE(SoilRuleFile::Load(AssetPath(Kind::FILE), set, &errors)) << Joined(errors);

    const std::map<std::string, std::string> readme = ReadmePictures();
    std::map<std::int32_t, int> rulesPerVariant;
    for (const auto& rule : set.BlockRules()) {
        const std::string name(Kind::NAMES.at(rule->MeshId()));
        ++rulesPerVariant[rule->MeshId()];
        ASSERT_EQ(rule->grid.size(), 9u) << name;
        ASSERT_EQ(readme.count(name), 1u) << name << " has no picture in the README";
        EXPECT_EQ(rule->grid, Grid(readme.at(name)))
            << name << ": the rule's grid is not the README's picture";
        EXPECT_EQ(rule->grid[4], BlockCellRule::None) << name;
        for (const int side : {1, 3, 5, 7}) {
            EXPECT_NE(rule->grid[side], BlockCellRule::None) << name << " side " << side;
        }
        const int corners[4][3] = {{0, 1, 3}, {2, 1, 5}, {6, 7, 3}, {8, 7, 5}}; // corner, its sides
        for (const auto& [corner, a, b] : corners) {
            const bool inner = rule->grid[a] == BlockCellRule::Same && rule->grid[b] == BlockCellRule::Same;
            const bool free = Kind::FREE_CORNERS.count({name, corner}) > 0;
            EXPECT_EQ(rule->grid[corner] != BlockCellRule::None, inner && !free)
                << name << " corner " << corner;
        }
    }
    for (std::int32_t id = 1; id < static_cast<std::int32_t>(Kind::NAMES.size()); ++id) {
        EXPECT_EQ(rulesPerVariant[id], 1) << Kind::NAMES[id];
    }
    EXPECT_EQ(rulesPerVariant.size(), Kind::NAMES.size() - 1); // and none for CreateNew
}

// All 256 neighbourhoods: the id is a variant of the kind's mesh map, the block shows it, and
// the turn it gets carries every cell of the variant's picture onto the real neighbourhood.
// Every variant is needed by some neighbourhood.
TYPED_TEST(SoilRules, EveryNeighbourhoodShowsAVariantTurnedOntoIt) {
    using Kind = TypeParam;
    engine::Engine engine;
    auto& set = engine::GameObject::Create("rules").template AddComponent<typename Kind::Set>();
    std::vector<std::string> errors;
    ASSERT_TRUE(SoilRuleFile::Load(AssetPath(Kind::FILE), set, &errors)) << Joined(errors);
    std::map<std::int32_t, const BlockRule*> ruleOf;
    for (const auto& rule : set.BlockRules()) {
        ruleOf.emplace(rule->MeshId(), rule.get());
    }

    Ring ring(set);
    TileableLevelBlock& centre = *ring.blocks[4];
    auto& meshes = centre.GetGameObject().template AddComponent<typename Kind::Map>();
    for (std::size_t v = 1; v < Kind::NAMES.size(); ++v) { // one mesh object per variant
        auto entry = std::make_shared<typename Kind::Entry>();
        entry->m_SoilMeshIds = static_cast<typename Kind::Ids>(v);
        entry->m_MeshObject =
            &engine::GameObject::Create(std::string(Kind::NAMES[v]), &centre.GetTransform());
        meshes.m_SoilMeshIdMap.push_back(entry);
    }
    centre.m_MeshIdMap = &meshes;
    const BlockNeighbours neighbours = ring.From("### ### ###");
    const auto indexOf = [](glm::ivec3 offset) {
        for (int k = 0; k < 9; ++k) {
            if (BlockRule::NEIGHBOURS[k] == offset) {
                return k;
            }
        }
        return -1;
    };

    std::set<std::int32_t> shown;
    for (int mask = 0; mask < 256; ++mask) {
        std::string picture = "????o????";
        for (int bit = 0, k = 0; k < 9; ++k) {
            if (k == 4) {
                continue;
            }
            const bool same = (mask >> bit++) & 1;
            ring.blocks[k]->GetGameObject().SetActive(same);
            picture[k] = same ? '#' : '.';
        }
        glm::vec3 rotation(0);
        const std::int32_t id = set.GetMeshId(neighbours, rotation);
        bool inMap = false;
        for (const auto& entry : meshes.Map()) {
            inMap = inMap || entry->id() == id;
        }
        ASSERT_TRUE(inMap) << picture << " yields " << id;
        centre.UpdateMeshId(neighbours);
        ASSERT_EQ(centre.CurrentMeshId(), id) << picture;
        shown.insert(id);

        const BlockRule& rule = *ruleOf.at(id);
        const engine::Transform& mesh = centre.CurrentMesh()->GetTransform();
        for (int k = 0; k < 9; ++k) {
            if (rule.grid[k] == BlockCellRule::None) {
                continue;
            }
            const int real =
                indexOf(glm::ivec3(glm::round(mesh.TransformDirection(glm::vec3(BlockRule::NEIGHBOURS[k])))));
            ASSERT_GE(real, 0);
            EXPECT_EQ(rule.grid[k] == BlockCellRule::Same, picture[real] == '#')
                << picture << " shows " << Kind::NAMES[id] << " turned " << rotation.y << ": its cell " << k
                << " lands on " << real;
        }
    }
    EXPECT_EQ(shown.size(), Kind::NAMES.size() - 1);
}

// Dry and wet soil are kinds of their own: each sees the other as a gap, while two separate
// rule sets of one kind join.
TEST(SoilRules, DryAndWetSoilDoNotJoin) {
    engine::Engine engine;
    auto& dry = engine::GameObject::Create("dry").AddComponent<SoilRuleSet>();
    auto& otherDry = engine::GameObject::Create("dry 2").AddComponent<SoilRuleSet>();
    auto& wet = engine::GameObject::Create("wet").AddComponent<SoilWetRuleSet>();
    ASSERT_TRUE(SoilRuleFile::Load(AssetPath(SoilRuleFile::DRY_SOIL_RULES), dry));
    ASSERT_TRUE(SoilRuleFile::Load(AssetPath(SoilRuleFile::WET_SOIL_RULES), wet));
    TileableLevelBlock& dryTop = MakeBlock(&otherDry, "dry top");
    TileableLevelBlock& wetTop = MakeBlock(&wet, "wet top");
    glm::vec3 rotation;

    BlockNeighbours around;
    around[1] = &dryTop;
    EXPECT_EQ(dry.GetMeshId(around, rotation), static_cast<std::int32_t>(SoilMeshIds::Soil_OP1));
    EXPECT_EQ(wet.GetMeshId(around, rotation), static_cast<std::int32_t>(SoilWetMeshIds::Soil_Wet_OP0));
    around[1] = &wetTop;
    EXPECT_EQ(dry.GetMeshId(around, rotation), static_cast<std::int32_t>(SoilMeshIds::Soil_OP0));
    EXPECT_EQ(wet.GetMeshId(around, rotation), static_cast<std::int32_t>(SoilWetMeshIds::Soil_Wet_OP1));
}

// Validation gives a grid of the wrong length nine None cells, which then matches every
// neighbourhood (also through the rule list cached before), and leaves nine-cell grids alone.
TEST(SoilRules, ValidationReplacesGridsOfTheWrongLength) {
    engine::Engine engine;
    auto& set = engine::GameObject::Create("rules").AddComponent<SoilRuleSet>();
    set.m_DefaultMeshId = SoilMeshIds::Soil_OP4;
    auto shortRule = std::make_shared<SoilBlockRule>();
    shortRule->grid = Grid("??? ?");
    shortRule->m_MeshId = SoilMeshIds::Soil_C4;
    auto topRule = std::make_shared<SoilBlockRule>();
    topRule->grid = Grid("?#? .?. ?.?");
    topRule->transform = BlockTransform::Rotate;
    topRule->m_MeshId = SoilMeshIds::Soil_OP1;
    set.m_BlockRules = {shortRule, topRule};
    Ring ring(set);
    glm::vec3 rotation;
    EXPECT_EQ(set.GetMeshId(ring.From("... ..# ..."), rotation),
              static_cast<std::int32_t>(SoilMeshIds::Soil_OP1));

    set.OnValidate();
    EXPECT_EQ(shortRule->grid, std::vector<BlockCellRule>(9, BlockCellRule::None));
    EXPECT_EQ(topRule->grid, Grid("?#? .?. ?.?"));
    for (const char* around : {"... ..# ...", "### ### ###", "... ... ..."}) {
        EXPECT_EQ(set.GetMeshId(ring.From(around), rotation), static_cast<std::int32_t>(SoilMeshIds::Soil_C4))
            << around;
        EXPECT_EQ(rotation, glm::vec3(0));
    }
}

} // namespace
