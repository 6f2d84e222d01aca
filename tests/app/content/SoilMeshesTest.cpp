// The soil variants against the rule files: for every neighbourhood, the variant and turn the
// game's rules choose must show the surface that neighbourhood calls for.
#include "app/content/SoilMeshes.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "game/tiled_level_system/SoilMeshIds.h"
#include "game/tiled_level_system/SoilRuleFile.h"
#include "game/tiled_level_system/SoilWetMeshIds.h"
#include "game/tiled_level_system/TileableLevelBlock.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace harvest::content;

namespace {

// The height of the highest upward face over (x, z), or none when nothing covers that point.
std::optional<float> TopHeight(const engine::gles3::MeshData& mesh, float x, float z) {
    std::optional<float> top;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (std::abs(n.y) < 1e-6f || std::abs(n.y) < 0.5f * glm::length(n)) {
            continue; // walls
        }
        // Barycentric coordinates of (x, z) in the triangle's ground projection.
        const glm::vec2 p{x, z}, A{a.x, a.z}, B{b.x, b.z}, C{c.x, c.z};
        const float d = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
        const float u = ((B.y - C.y) * (p.x - C.x) + (C.x - B.x) * (p.y - C.y)) / d;
        const float v = ((C.y - A.y) * (p.x - C.x) + (A.x - C.x) * (p.y - C.y)) / d;
        if (u < -1e-5f || v < -1e-5f || u + v > 1.0f + 1e-5f) {
            continue;
        }
        const float y = u * a.y + v * b.y + (1.0f - u - v) * c.y;
        top = top ? std::max(*top, y) : y;
    }
    return top;
}

// The centre of region k (picture order) of a cell whose strips are `w` wide.
glm::vec2 RegionCentre(int k, float w) {
    const float offsets[3] = {-0.5f + w * 0.5f, 0.0f, 0.5f - w * 0.5f};
    return {offsets[k % 3], offsets[2 - k / 3]};
}

// What a neighbourhood (nine characters, '#' a patch of the kind) calls for in region k: a rim
// on a side without a patch, a flat corner only where both sides and the diagonal have patches.
bool RaisedIn(const std::string& cells, int k) {
    auto has = [&](int i) { return cells[static_cast<std::size_t>(i)] == '#'; };
    switch (k) {
    case 4:
        return false;
    case 1:
    case 3:
    case 5:
    case 7:
        return !has(k);
    default: {
        const int row = k / 3 == 0 ? 1 : 7;
        const int col = k % 3 == 0 ? 3 : 5;
        return !(has(row) && has(col) && has(k));
    }
    }
}

// The dry kind's one missing shape: all sides open, exactly two opposite diagonals missing.
bool IsDryGap(const std::string& cells) {
    const bool sides = cells[1] == '#' && cells[3] == '#' && cells[5] == '#' && cells[7] == '#';
    const bool tlbr = cells[0] != '#' && cells[8] != '#' && cells[2] == '#' && cells[6] == '#';
    const bool trbl = cells[2] != '#' && cells[6] != '#' && cells[0] == '#' && cells[8] == '#';
    return sides && (tlbr || trbl);
}

template <class RuleSet, std::size_t N>
void ExpectEveryNeighbourhoodShowsItsSurface(const char* file, const std::array<std::string_view, N>& names,
                                             const std::vector<SoilVariant>& variants, const SoilShape& shape,
                                             bool dry) {
    engine::Engine engine;
    engine::GameObject& holder = engine::GameObject::Create("Rules");
    auto& rules = holder.AddComponent<RuleSet>();
    std::vector<std::string> errors;
    ASSERT_TRUE(SoilTile::SoilRuleFile::Load(std::string(HARVEST_SOURCE_DIR) + "/" + file, rules, &errors))
        << (errors.empty() ? "" : errors.front());
    std::array<TiledLevelSystem::TileableLevelBlock*, 9> ring{};
    for (auto*& block : ring) {
        block = &engine::GameObject::Create("Cell").AddComponent<TiledLevelSystem::TileableLevelBlock>();
        block->m_RuleSet = &rules;
    }
    for (int mask = 0; mask < 256; ++mask) {
        std::string cells(9, '.');
        TiledLevelSystem::BlockNeighbours neighbours;
        for (int k = 0, bit = 0; k < 9; ++k) {
            if (k == 4) {
                continue;
            }
            if (mask & (1 << bit++)) {
                cells[static_cast<std::size_t>(k)] = '#';
                neighbours[static_cast<std::size_t>(k)] = ring[static_cast<std::size_t>(k)];
            }
        }
        glm::vec3 rotation{0.0f};
        const std::int32_t id = rules.GetMeshId(neighbours, rotation);
        ASSERT_GE(id, 1);
        ASSERT_LT(static_cast<std::size_t>(id), N);
        const std::string_view name = names[static_cast<std::size_t>(id)];
        const SoilVariant* variant = nullptr;
        for (const SoilVariant& v : variants) {
            variant = v.name == name ? &v : variant;
        }
        ASSERT_NE(variant, nullptr) << name << " has no mesh";
        const engine::gles3::MeshData mesh = BuildSoilMesh(variant->picture, shape);

        // The variant is shown turned by `rotation` about y (+90 takes +z to +x): a point of
        // the cell sits, on the unturned mesh, at the point turned back.
        int raisedCorners = 0, missingCorners = 0;
        for (int k = 0; k < 9; ++k) {
            const glm::vec2 at = RegionCentre(k, shape.rimWidth);
            // A turn by t maps (x, z) to (x cos t + z sin t, -x sin t + z cos t), so +90 takes
            // +z to +x; the turn back is the turn by -t.
            const float r = glm::radians(-rotation.y);
            const glm::vec2 local{at.x * std::cos(r) + at.y * std::sin(r),
                                  -at.x * std::sin(r) + at.y * std::cos(r)};
            const std::optional<float> top = TopHeight(mesh, local.x, local.y);
            ASSERT_TRUE(top) << name << " leaves region " << k << " uncovered for " << cells;
            const bool raised = *top > (shape.surface + shape.rim) * 0.5f;
            if (dry && IsDryGap(cells) && k != 4 && k % 2 == 0) {
                raisedCorners += raised;
                missingCorners += cells[static_cast<std::size_t>(k)] != '#';
                continue;
            }
            EXPECT_EQ(raised, RaisedIn(cells, k))
                << "neighbourhood " << cells.substr(0, 3) << "/" << cells.substr(3, 3) << "/"
                << cells.substr(6) << " shows " << name << " turned " << rotation.y << ": region " << k;
        }
        if (dry && IsDryGap(cells)) {
            // The stand-in shows one of the two notches and is flat in the other corners.
            EXPECT_EQ(missingCorners, 2);
            EXPECT_EQ(raisedCorners, 1) << cells;
        }
    }
}

} // namespace

TEST(SoilMeshes, EveryDryNeighbourhoodShowsItsSurfaceThroughTheRulesChosenVariantAndTurn) {
    ExpectEveryNeighbourhoodShowsItsSurface<SoilTile::SoilRuleSet>(SoilTile::SoilRuleFile::DRY_SOIL_RULES,
                                                                   SoilTile::SOIL_MESH_ID_NAMES,
                                                                   DrySoilVariants(), DRY_SOIL_SHAPE, true);
}

TEST(SoilMeshes, EveryWetNeighbourhoodShowsItsSurfaceThroughTheRulesChosenVariantAndTurn) {
    ExpectEveryNeighbourhoodShowsItsSurface<SoilTile::SoilWetRuleSet>(
        SoilTile::SoilRuleFile::WET_SOIL_RULES, SoilTile::SOIL_WET_MESH_ID_NAMES, WetSoilVariants(),
        WET_SOIL_SHAPE, false);
}

// Each piece covers exactly its cell with a closed top (no hole anywhere a probe lands), and a
// side the picture leaves open ends at the surface's height right at the cell's edge, so the
// neighbour's surface runs on without a step.
TEST(SoilMeshes, EveryVariantCoversItsCellWithAClosedTopThatMeetsOpenSidesFlat) {
    for (const auto* variants : {&DrySoilVariants(), &WetSoilVariants()}) {
        for (const SoilVariant& v : *variants) {
            const engine::gles3::MeshData mesh = BuildSoilMesh(v.picture, DRY_SOIL_SHAPE);
            ASSERT_EQ(mesh.Problem(), "") << v.name;
            float lo[2] = {1, 1}, hi[2] = {-1, -1};
            for (const auto& vertex : mesh.vertices) {
                lo[0] = std::min(lo[0], vertex.position.x), hi[0] = std::max(hi[0], vertex.position.x);
                lo[1] = std::min(lo[1], vertex.position.z), hi[1] = std::max(hi[1], vertex.position.z);
            }
            EXPECT_FLOAT_EQ(lo[0], -0.5f) << v.name;
            EXPECT_FLOAT_EQ(hi[0], 0.5f) << v.name;
            EXPECT_FLOAT_EQ(lo[1], -0.5f) << v.name;
            EXPECT_FLOAT_EQ(hi[1], 0.5f) << v.name;
            for (int i = 0; i <= 20; ++i) {
                for (int j = 0; j <= 20; ++j) {
                    const float x = -0.499f + 0.998f * static_cast<float>(i) / 20.0f;
                    const float z = -0.499f + 0.998f * static_cast<float>(j) / 20.0f;
                    ASSERT_TRUE(TopHeight(mesh, x, z)) << v.name << " has a hole at " << x << ", " << z;
                }
            }
            // Side midpoints at the very edge: top (+z), left, right, bottom.
            const std::pair<int, glm::vec2> sides[] = {
                {1, {0.0f, 0.499f}}, {3, {-0.499f, 0.0f}}, {5, {0.499f, 0.0f}}, {7, {0.0f, -0.499f}}};
            for (const auto& [index, at] : sides) {
                const float expected = v.picture[static_cast<std::size_t>(index)] == '#'
                                           ? DRY_SOIL_SHAPE.surface
                                           : DRY_SOIL_SHAPE.rim;
                EXPECT_NEAR(*TopHeight(mesh, at.x, at.y), expected, 1e-4f) << v.name << " side " << index;
            }
        }
    }
}
