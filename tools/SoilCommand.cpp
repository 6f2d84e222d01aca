// validate-soil [DIR]: the two soil rule files read, validated and tried on every neighbourhood.
#include "tools/Author.h"
#include "tools/Commands.h"

#include "game/tiled_level_system/SoilRuleFile.h"
#include "game/tiled_level_system/TileableLevelBlock.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <filesystem>
#include <set>
#include <stdexcept>

namespace HarvestAuthor {
namespace {

using TiledLevelSystem::BlockNeighbours;
using TiledLevelSystem::TileableLevelBlock;

// One kind's file checked. Returns the number of problems printed.
template <class Set, std::size_t N>
int CheckKind(const std::string& path, const std::array<std::string_view, N>& names, Console& console) {
    // The set is a component, so it needs an object to live on, and the trial blocks become
    // children of that object. `names` is indexed by mesh id, which makes N the bound for a valid
    // id further down.
    engine::GameObject& holder = engine::GameObject::Create(path);
    Set& set = holder.AddComponent<Set>();
    std::vector<std::string> faults;
    // Without a loaded set there is nothing to try, so the faults themselves are the count of
    // problems.
    if (!SoilTile::SoilRuleFile::Load(path, set, &faults)) {
        for (const std::string& fault : faults) {
            fmt::print(console.err, "{}\n", fault);
        }
        return static_cast<int>(faults.size());
    }
    int problems = 0;

    // The rule set's own validation: a grid that is not nine cells becomes nine "?" cells.
    std::vector<std::size_t> badGrids;
    // Noted before OnValidate runs, because afterwards a repaired grid has nine cells and can't be
    // told from a good one. Entries in the rule list may be null and are passed over.
    for (std::size_t k = 0; k < set.m_BlockRules.size(); ++k) {
        if (set.m_BlockRules[k] && set.m_BlockRules[k]->grid.size() != 9) {
            badGrids.push_back(k);
        }
    }
    // The neighbourhoods below are tried on the repaired set, so a bad grid is counted as a
    // problem without hiding what the other rules do.
    set.OnValidate();
    for (const std::size_t k : badGrids) {
        fmt::print(console.err,
                   "{}: rules[{}].grid: expected nine cells; validation made it nine \"?\" "
                   "cells, which match every neighbourhood\n",
                   path, k);
        ++problems;
    }

    // Every neighbourhood: the centre and each of its eight neighbours present or not. A
    // neighbour is a switched-on block of the same kind (its own rule set of the same class).
    std::array<TileableLevelBlock*, 9> blocks{};
    // Made once and shared by the 256 trials, which differ in which of these pointers they put in.
    // The index runs row by row through the 3 x 3 square, with 4 as the centre.
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        engine::GameObject& go =
            engine::GameObject::Create(fmt::format("neighbour {}", k), &holder.GetTransform());
        blocks[k] = &go.AddComponent<TileableLevelBlock>();
        blocks[k]->m_RuleSet = &go.AddComponent<Set>();
    }
    std::set<std::int32_t> shown;
    // Eight neighbours, one bit for each, give 2^8 = 256 combinations.
    for (unsigned mask = 0; mask < 256; ++mask) {
        BlockNeighbours neighbours;
        std::string picture;
        for (std::size_t k = 0, bit = 0; k < 9; ++k) {
            // The centre short-circuits the test, so `bit` doesn't advance there and the
            // neighbours after it use the bit one below their index. Mask 1 sets cell 0 and draws
            // "#../.?./...", while mask 16 is bit 4, which is cell 5, and draws ".../.?#/...".
            const bool present = k == 4 || (mask & (1u << bit++)) != 0;
            if (present) {
                neighbours[k] = blocks[k];
            }
            picture += k == 4 ? '?' : present ? '#' : '.';
            // A slash closes the first two rows but not the last.
            if (k % 3 == 2 && k < 8) {
                picture += '/';
            }
        }
        glm::vec3 rotation(0.0f);
        std::int32_t id = 0;
        try {
            // The call also takes a rotation to fill in, which this check doesn't look at.
            id = set.GetMeshId(neighbours, rotation);
        } catch (const std::exception& error) { // a rule cell outside the known conditions
            fmt::print(console.err, "{}: neighbourhood {}: the rules cannot be evaluated ({})\n", path,
                       picture, error.what());
            // Stops at the first failure, since the same bad cell could fail again for many of the
            // remaining neighbourhoods and flood the output.
            return problems + 1;
        }
        // Id 0 is refused along with those past the end of `names`. What reaches `shown` is
        // therefore a valid index, and its size is the number of variants in use.
        if (id < 1 || id >= static_cast<std::int32_t>(N)) {
            fmt::print(console.err, "{}: neighbourhood {}: chooses mesh id {}, which no variant has\n", path,
                       picture, id);
            ++problems;
            continue;
        }
        shown.insert(id);
    }
    for (std::size_t k = 0; k < set.m_BlockRules.size(); ++k) {
        const auto& rule = set.m_BlockRules[k];
        // The test goes by mesh id, so rules that share a mesh all count as shown once that mesh
        // has been chosen.
        if (rule && shown.count(rule->MeshId()) == 0) {
            fmt::print(console.err,
                       "{}: rules[{}].mesh: \"{}\" is shown by no neighbourhood (the rules before "
                       "it decide every one it matches)\n",
                       path, k, names[static_cast<std::size_t>(rule->MeshId())]);
            ++problems;
        }
    }
    // Printed even when problems were found: the summary goes to `out`, the problems to `err`.
    fmt::print(console.out, "{}: {} rules, default \"{}\", {} variants shown over 256 neighbourhoods\n", path,
               set.m_BlockRules.size(), names[static_cast<std::size_t>(set.DefaultMeshId())], shown.size());
    return problems;
}

} // namespace

int ValidateSoilCommand(const CommandLine& line, Console& console) {
    // A folder given on the command line is used as it stands and is not joined to --root.
    const std::filesystem::path folder = line.positional.empty()
                                             ? std::filesystem::path(line.root) / "assets" / "soil"
                                             : std::filesystem::path(line.positional.front());
    // "./assets/soil" reads as "assets/soil" in messages.
    const auto fileIn = [&folder](const char* file) {
        // Takes just the last part of the constant's path, so the rule files must lie directly in
        // `folder`. The path is tidied as text, without looking at the disk.
        return (folder / std::filesystem::path(file).filename()).lexically_normal().string();
    };
    const std::string dry = fileIn(SoilTile::SoilRuleFile::DRY_SOIL_RULES);
    const std::string wet = fileIn(SoilTile::SoilRuleFile::WET_SOIL_RULES);

    // Has to outlive both CheckKind calls, which create their objects in it.
    engine::Engine engine; // the rule sets and the trial blocks are components
    int problems = CheckKind<SoilTile::SoilRuleSet>(dry, SoilTile::SOIL_MESH_ID_NAMES, console);
    // Runs whatever the first kind gave, so one run lists the problems of both files.
    problems += CheckKind<SoilTile::SoilWetRuleSet>(wet, SoilTile::SOIL_WET_MESH_ID_NAMES, console);
    if (problems > 0) {
        fmt::print(console.err, "{} problem{} in the soil rules\n", problems, problems == 1 ? "" : "s");
        return EXIT_BAD_DATA;
    }
    fmt::print(console.out, "the soil rules are good\n");
    return EXIT_DONE;
}

} // namespace HarvestAuthor
