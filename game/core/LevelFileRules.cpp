/*
 * Checks the parsed data of a level and of the catalogue, and records each fault on the node where
 * it lies, so one pass can gather several. CheckBuiltField compares the built blocks with the
 * registered templates and the layout and returns how many are trees. CheckLevelMembers takes such
 * a count as an argument, so the trees have to be counted before it is called.
 * CheckCatalogueLevels stands apart and looks only for missing or repeated names. No state is kept
 * between calls.
 */
#include "game/core/LevelFileRules.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/data/Node.h"
#include "game/farm_land/Trees.h"
#include "game/utilities/DataLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace Pelloria::Level::LevelFileRules {

using Corvane::Utilities::DataLimits;
using engine::data::Node;

// The mood is settled first because the saw blade switch is judged against it. An absent mood, or
// one that is not a string, counts as "Default". An unknown name is reported but kept, so the
// switch's own report can quote it.
void CheckLevelMembers(const Node& root, int treeBlocks, const Node& counted) {
    std::string mood = "Default";
    if (root.Has("startUpMood")) {
        const Node node = root["startUpMood"];
        if (!node.IsString()) {
            node.Report(R"(expected "Default", "SawMode" or "VacuumMode")");
        } else {
            mood = node.String();
            if (mood != "Default" && mood != "SawMode" && mood != "VacuumMode") {
                node.Report(
                    fmt::format(R"(expected "Default", "SawMode" or "VacuumMode", found "{}")", mood));
            }
        }
    }
    if (root.Bool("forceSawBladeMoodOnEachCycle", false) && mood != "SawMode") {
        // The arm takes the saw blade at every Idle while the start-up mode hands it the mode's
        // tool: the two agree only in the saw mode.
        root["forceSawBladeMoodOnEachCycle"].Report(fmt::format(
            R"(expected true only with "startUpMood": "SawMode", found "startUpMood": "{}")", mood));
    }
    // The member's presence alone makes this a grass level. A malformed "grass" gets its own
    // report below and does not also draw the one about missing trees.
    const bool grass = root.Has("grass");
    if (grass) {
        const Node node = root["grass"];
        if (!node.IsObject()) {
            node.Report(fmt::format("expected an object {{\"moneyAmount\": N}} with N from 1 to {}",
                                    DataLimits::MAX_GRASS_MONEY));
        } else {
            // The value read is not used: the call is made for its range check. "moneyAmount" is
            // read without asking Has first, unlike the optional "bundleValue".
            node["moneyAmount"].Int(1, DataLimits::MAX_GRASS_MONEY);
            if (node.Has("bundleValue")) {
                node["bundleValue"].Int(1, DataLimits::MAX_GRASS_BUNDLE_VALUE);
            }
            // "bundleValue" is read only when present, so a misspelt key would go unnoticed
            // without this pass over the names.
            for (const std::string& key : node.Keys()) {
                if (key != "moneyAmount" && key != "bundleValue") {
                    node[key].Report(R"(expected "moneyAmount" or "bundleValue")");
                }
            }
        }
    }
    if (root.Has("drain")) {
        const Node node = root["drain"];
        if (!node.IsObject()) {
            node.Report(R"(expected an object {"waterPipeRate": r, "sawBladeRate": r, "vacuumRate": r})");
        } else {
            // The walk goes over the keys the file has, not over DRAIN_MEMBERS: an absent rate is
            // accepted, while an unknown key is reported.
            for (const std::string& key : node.Keys()) {
                const bool known = std::find(std::begin(DRAIN_MEMBERS), std::end(DRAIN_MEMBERS), key) !=
                                   std::end(DRAIN_MEMBERS);
                if (known) {
                    node[key].Float(MIN_DRAIN, MAX_DRAIN);
                } else {
                    node[key].Report(R"(expected "waterPipeRate", "sawBladeRate" or "vacuumRate")");
                }
            }
        }
    }
    if (!grass && treeBlocks == 0) {
        counted.Report("expected at least one tree block (only a grass level may have none)");
    }
}

namespace {

// A template counts as a tree when its library object carries a Trees component; its name plays no
// part. A name without a library object gives false.
bool IsTreeTemplate(const std::string& name) {
    const engine::GameObject* library = engine::Templates::Library(name);
    return library && library->GetComponent<Pelloria::FarmLand::Trees>();
}

// The layout's cells when it can be read: rows of template names ("" for ground).
std::vector<std::vector<std::string>> LayoutCells(const Node& layout) {
    // Rows may differ in length, so a reader must check each row's own size. A single unreadable
    // row or cell empties the whole result, and CheckBuiltField then compares the blocks with no
    // plan instead of half of one.
    std::vector<std::vector<std::string>> cells;
    if (!layout.IsObject() || !layout["rows"].IsArray()) {
        return cells;
    }
    for (const Node row : layout["rows"]) {
        std::vector<std::string>& names = cells.emplace_back();
        if (!row.IsArray()) {
            return {};
        }
        for (const Node cell : row) {
            if (!cell.IsString()) {
                return {};
            }
            names.push_back(cell.String());
        }
    }
    return cells;
}

} // namespace

// Returns 0 when the field, its block list or the list's size is unusable. Past those checks a
// faulty block is reported and the loop goes on, so the count still covers every block.
int CheckBuiltField(const Node& field, const Node& layout) {
    if (!field.IsObject()) {
        field.ReportExpected("the built field {\"rows\", \"columns\", \"blocks\"}");
        return 0;
    }
    const int rows = field["rows"].Int(0, DataLimits::MAX_FIELD_ROWS);
    const int columns = field["columns"].Int(0, DataLimits::MAX_FIELD_COLUMNS);
    const Node blocks = field["blocks"];
    if (!blocks.IsArray()) {
        blocks.ReportExpected("an array of blocks");
        return 0;
    }
    // Checked before the loop, so an oversized list costs one report and no work on its blocks.
    if (blocks.Size() > static_cast<std::size_t>(DataLimits::MAX_FIELD_BLOCKS)) {
        blocks.Report(
            fmt::format("expected at most {} blocks, found {}", DataLimits::MAX_FIELD_BLOCKS, blocks.Size()));
        return 0;
    }
    const std::vector<std::vector<std::string>> cells = LayoutCells(layout);
    int trees = 0;
    std::set<std::pair<int, int>> taken;
    for (const Node block : blocks) {
        const Node name = block["template"];
        const std::string templateName = name.String();
        const bool known = name.IsString() && engine::Templates::Has(templateName);
        if (name.IsString() && !known) {
            name.Report(
                fmt::format("expected the name of a registered block template, found \"{}\"", templateName));
        }
        // An absent "tree" reads as false, which is a fault when the template is a tree. An
        // unregistered template is not compared, as it has already been reported.
        const bool tree = block.Has("tree") && block["tree"].Bool();
        if (known && tree != IsTreeTemplate(templateName)) {
            block["tree"].Report(
                fmt::format("expected {} for the block template \"{}\", which is {}a tree block",
                            tree ? "false" : "true", templateName, tree ? "not " : ""));
        }
        // The count follows the block's own flag, even where that flag was just reported as wrong.
        trees += tree ? 1 : 0;

        const Node cell = block["cell"];
        const std::vector<int> at = cell.Ints();
        // The middle number must be 0: [2, 0, 3] is row 2, column 3, while [2, 1, 3] is reported.
        if (cell.IsArray() && (at.size() != 3 || at[1] != 0)) {
            cell.Report("expected a grid cell [row, 0, column]");
        } else if (at.size() == 3) {
            // Indices are 0-based: a 4 x 5 field has rows 0 to 3 and columns 0 to 4, so [4, 0, 0]
            // lies outside. Such a cell never enters the taken set.
            if (at[0] < 0 || at[0] >= rows || at[2] < 0 || at[2] >= columns) {
                cell.Report(fmt::format("expected a cell of the {} x {} field, found [{}, 0, {}]", rows,
                                        columns, at[0], at[2]));
            } else if (!taken.insert({at[0], at[2]}).second) {
                // Only the first block on a cell goes on to the comparison with the layout; later
                // ones are reported as repeats.
                cell.Report(fmt::format("expected each cell once, found [{}, 0, {}] again", at[0], at[2]));
            } else if (known && static_cast<std::size_t>(at[0]) < cells.size() &&
                       static_cast<std::size_t>(at[2]) < cells[static_cast<std::size_t>(at[0])].size()) {
                // The size tests in the condition protect this access, since the layout may be
                // unreadable (no rows) or smaller than the field.
                const std::string& planned =
                    cells[static_cast<std::size_t>(at[0])][static_cast<std::size_t>(at[2])];
                // A tree must carry exactly the template name planned for its cell. Any other
                // block is accepted only where the plan has "", which is ground.
                if (tree && planned != templateName) {
                    name.Report(fmt::format("expected \"{}\", the layout's cell [{}, {}] (run harvest-author "
                                            "build-all)",
                                            planned, at[0], at[2]));
                } else if (!tree && !planned.empty()) {
                    name.Report(fmt::format("expected the tree \"{}\" of the layout's cell [{}, {}] (run "
                                            "harvest-author build-all)",
                                            planned, at[0], at[2]));
                }
            }
        }

        const Node position = block["position"];
        const std::vector<float> place = position.Floats();
        if (position.IsArray() && place.size() != 3) {
            position.Report("expected a local position [x, y, z]");
        }
        // NaN needs the isfinite test, because comparing it with the limit gives false. The first
        // bad coordinate reports the whole position and ends the loop, so a position gets one such
        // report. The list may hold fewer than three values, hence the size tests on the second
        // and third.
        for (const float coordinate : place) {
            if (!std::isfinite(coordinate) || std::fabs(coordinate) > DataLimits::MAX_COORDINATE) {
                position.Report(fmt::format("expected coordinates from {} to {}, found [{}, {}, {}]",
                                            -DataLimits::MAX_COORDINATE, DataLimits::MAX_COORDINATE, place[0],
                                            place.size() > 1 ? place[1] : 0.0f,
                                            place.size() > 2 ? place[2] : 0.0f));
                break;
            }
        }
    }
    return trees;
}

void CheckCatalogueLevels(const Node& levels) {
    if (!levels.IsArray() || levels.Size() == 0) {
        levels.Report("expected an array of at least one level");
        return;
    }
    // Two sets, so an environment and a file may share a name; only repeats of the same kind are
    // faults.
    std::set<std::string> environments;
    std::set<std::string> files;
    const auto unique = [](const Node& node, std::set<std::string>& seen, const char* what) {
        const std::string value = node.String();
        if (!node.IsString()) {
            return; // reported by the read above
        }
        // An empty name is not put in the set, so two empty names are each reported as empty and
        // not as a repeat.
        if (value.empty()) {
            node.Report(fmt::format("expected the name of {}, found \"\"", what));
        } else if (!seen.insert(value).second) {
            node.Report(fmt::format("expected {} no other level names, found \"{}\" again", what, value));
        }
    };
    for (const Node level : levels) {
        unique(level["environment"], environments, "an environment template");
        unique(level["file"], files, "a level file");
    }
}

} // namespace Pelloria::Level::LevelFileRules
