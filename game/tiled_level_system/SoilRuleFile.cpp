/*
 * Builds soil rule sets from rule documents. Both ways in, from a path or from text, end in the
 * one Read template, which is given the kind's name table and fills local values through
 * ReadVariant and ReadGrid. Faults gather in the document while reading goes on, so one pass can
 * report several. Only after the last rule is the document asked whether it is good, and only then
 * is the rule set touched.
 */
#include "game/tiled_level_system/SoilRuleFile.h"

#include "engine/data/Document.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

namespace SoilTile {
namespace {

using engine::data::Document;
using engine::data::Node;
using TiledLevelSystem::BlockCellRule;
using TiledLevelSystem::BlockTransform;

constexpr std::string_view GRID_CELLS = R"("#" (same), "." (different) or "?" (not tested))";

// What one kind needs to be read: its enumeration's names (indexed by value) and what to call it.
template <class Ids, std::size_t N> struct Kind {
    const std::array<std::string_view, N>& names;
    std::string_view label;
};

// Yields the enumeration value whose index in the name table holds the text; the match is exact,
// including case. With the dry names, "Soil_OP4" is found at index 14 and becomes
// SoilMeshIds::Soil_OP4.
template <class Ids, std::size_t N> Ids ReadVariant(const Node& node, const Kind<Ids, N>& kind) {
    const bool present = node.IsString();
    const std::string name = node.String(); // reports a missing or non-string value
    // Leaving here keeps the search below from reporting a second fault for the same value.
    if (!present) {
        return Ids{};
    }
    for (std::size_t value = 1; value < N; ++value) { // 0 is CreateNew, the authoring placeholder
        if (kind.names[value] == name) {
            return static_cast<Ids>(value);
        }
    }
    node.Report(fmt::format("expected the name of a {} variant, found \"{}\"{}", kind.label, name,
                            name == kind.names[0] ? " (the authoring placeholder, not a variant)" : ""));
    return Ids{};
}

// Returns nine cells in the neighbour order, or an empty grid after a fault. The rows "?#?",
// ".?.", "?.?" give Same at index 1 and Diff at 3, 5 and 7.
std::vector<BlockCellRule> ReadGrid(const Node& node) {
    std::vector<BlockCellRule> grid;
    const bool present = node.IsArray();
    const std::vector<std::string> rows = node.Strings();
    if (!present || rows.size() != 3) {
        if (present) {
            node.Report(fmt::format("expected 3 rows of 3 cells, found {} rows", rows.size()));
        }
        return grid;
    }
    bool good = true;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        // The length test also rejects an empty row, for which the character loop never runs.
        bool rowGood = row.size() == 3;
        for (const char cell : row) {
            rowGood = rowGood && (cell == '#' || cell == '.' || cell == '?');
        }
        if (!rowGood) {
            node[r].Report(fmt::format("expected 3 cells, each {}, found \"{}\"", GRID_CELLS, row));
            good = false;
            continue;
        }
        for (const char cell : row) {
            grid.push_back(cell == '#'   ? BlockCellRule::Same
                           : cell == '.' ? BlockCellRule::Diff
                                         : BlockCellRule::None);
        }
    }
    // A bad row adds no cells, so the rows after it would sit at the wrong neighbour indices.
    if (!good) {
        grid.clear();
    }
    return grid;
}

template <class Set, class Rule, class Ids, std::size_t N>
bool Read(Document document, Set& set, const Kind<Ids, N>& kind, std::vector<std::string>* errors) {
    const Node root = document.Root();
    const Ids defaultId = ReadVariant(root["default"], kind);
    std::vector<std::shared_ptr<Rule>> rules;
    for (const Node entry : root["rules"]) {
        auto rule = std::make_shared<Rule>();
        rule->m_MeshId = ReadVariant(entry["mesh"], kind);
        // The 1 is the position of "Rotate" in the list, so the order of the two names matters.
        rule->transform = entry["transform"].OneOf({"Fixed", "Rotate"}) == 1 ? BlockTransform::Rotate
                                                                             : BlockTransform::Fixed;
        rule->grid = ReadGrid(entry["grid"]);
        rules.push_back(std::move(rule));
    }
    if (!document.Ok()) {
        document.AppendErrorsTo(errors);
        return false;
    }
    // Assignment replaces the earlier rules rather than adding to them.
    set.m_DefaultMeshId = defaultId;
    set.m_BlockRules = std::move(rules);
    return true;
}

const Kind<SoilMeshIds, SOIL_MESH_ID_NAMES.size()> DRY{SOIL_MESH_ID_NAMES, "dry soil"};
const Kind<SoilWetMeshIds, SOIL_WET_MESH_ID_NAMES.size()> WET{SOIL_WET_MESH_ID_NAMES, "wet soil"};

} // namespace

bool SoilRuleFile::Load(const std::string& path, SoilRuleSet& set, std::vector<std::string>* errors) {
    // Rule appears in no parameter, so it must be named here; Ids and N follow from DRY.
    return Read<SoilRuleSet, SoilBlockRule>(Document::Load(path), set, DRY, errors);
}

bool SoilRuleFile::Load(const std::string& path, SoilWetRuleSet& set, std::vector<std::string>* errors) {
    return Read<SoilWetRuleSet, SoilWetBlockRule>(Document::Load(path), set, WET, errors);
}

bool SoilRuleFile::Parse(std::string_view text, std::string fileName, SoilRuleSet& set,
                         std::vector<std::string>* errors) {
    return Read<SoilRuleSet, SoilBlockRule>(Document::Parse(text, std::move(fileName)), set, DRY, errors);
}

bool SoilRuleFile::Parse(std::string_view text, std::string fileName, SoilWetRuleSet& set,
                         std::vector<std::string>* errors) {
    return Read<SoilWetRuleSet, SoilWetBlockRule>(Document::Parse(text, std::move(fileName)), set, WET,
                                                  errors);
}

} // namespace SoilTile
