/*
 * Turns a level's layout into the stored form of its field, and reads the catalogue of levels.
 * BuildLevel takes the file's text through one document: the checks report faults into that
 * document, its error list is tested once after they have run, and then the field is built in a
 * temporary engine. The totals and block positions are read back from the built field, and its
 * JSON goes into a copy of the level's text. Results stay in memory for the caller to write, so a
 * level that fails leaves its file alone.
 */
#include "tools/LevelFile.h"

#include "tools/Author.h"

#include "game/core/LevelFileRules.h"
#include "game/farm_land/FarmLand.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/FieldTemplates.h"
#include "game/farm_land/Trees.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/data/Document.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <memory>

namespace HarvestAuthor {
namespace {

using engine::data::Document;
using engine::data::Node;
using Pelloria::FarmLand::FarmLand;

// The templates registered for one build are forgotten with it.
struct TemplatesScope {
    // The registry is reached through static calls, so it would outlive the build and carry names
    // into the next one. A destructor covers the early returns of BuildLevel as well as its normal
    // end.
    ~TemplatesScope() { engine::Templates::Clear(); }
};

// Document and registration faults are printed as they are, with nothing put in front.
void PrintAll(const std::vector<std::string>& faults, Console& console) {
    for (const std::string& fault : faults) {
        fmt::print(console.err, "{}\n", fault);
    }
}

// Every non-empty cell must name a registered template whose block is a tree; the ground
// template must exist where a cell is empty.
void CheckTemplates(const FarmLand& layout, const Node& rows, const Node& groundNode,
                    const std::string& ground) {
    // Noted while scanning and tested after the loops, so a wrong ground name gives one fault
    // however many cells are empty, and none when the grid is full.
    bool needsGround = false;
    for (int i = 0; i < layout.Rows(); ++i) {
        for (int j = 0; j < layout.Columns(); ++j) {
            const std::string& name = layout.Land(i, j);
            if (name.empty()) {
                needsGround = true;
                continue;
            }
            // The layout and the document's rows share the same indices, so a fault is reported on
            // the very cell that holds the name.
            const Node cell = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // An unknown name ends the work on this cell here, so it doesn't get a second fault
            // for not being a tree.
            if (!engine::Templates::Has(name)) {
                cell.Report(fmt::format("expected the name of a tree block template, found \"{}\" (no such "
                                        "template)",
                                        name));
                continue;
            }
            const engine::GameObject* library = engine::Templates::Library(name);
            if (!library || !library->GetComponent<Pelloria::FarmLand::Trees>()) {
                cell.Report(fmt::format(
                    "expected the name of a tree block template, found \"{}\" (not a tree block)", name));
            }
        }
    }
    if (needsGround && !engine::Templates::Has(ground)) {
        groundNode.Report(
            fmt::format("expected the name of the ground block template, found \"{}\"", ground));
    }
}

// Counts named cells without looking at their templates. A name that is no tree is counted too,
// but CheckTemplates has reported it by then and the build stops.
int CountTrees(const FarmLand& layout) {
    int trees = 0;
    for (int i = 0; i < layout.Rows(); ++i) {
        for (int j = 0; j < layout.Columns(); ++j) {
            trees += layout.Land(i, j).empty() ? 0 : 1;
        }
    }
    return trees;
}

// `value`'s members with `first` leading in that order, the rest after them as they come.
nlohmann::ordered_json Ordered(const nlohmann::json& value, std::initializer_list<const char*> first) {
    // A plain json object iterates its keys alphabetically, while ordered_json keeps the order of
    // insertion. Going through text converts between the two types. With "rows" and "columns"
    // first, members columns, extra, rows come out as rows, columns, extra.
    nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
    for (const char* key : first) {
        if (value.contains(key)) {
            ordered[key] = nlohmann::ordered_json::parse(value[key].dump());
        }
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Skips the members already placed by the first loop.
        if (!ordered.contains(it.key())) {
            ordered[it.key()] = nlohmann::ordered_json::parse(it.value().dump());
        }
    }
    return ordered;
}

// The built field as stored: rows, columns, then the blocks in build order, each with its cell,
// template, tree flag and local position.
nlohmann::ordered_json StoredField(const nlohmann::json& built) {
    // This copy also takes over "blocks" with its members in alphabetical order. The assignment
    // below replaces that value under the same key, so the list isn't stored twice.
    nlohmann::ordered_json field = Ordered(built, {"rows", "columns"});
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    for (const nlohmann::json& block : built.value("blocks", nlohmann::json::array())) {
        blocks.push_back(Ordered(block, {"cell", "template", "tree", "position"}));
    }
    field["blocks"] = std::move(blocks);
    return field;
}

} // namespace

bool BuildLevel(const std::string& path, const std::string& root, BuiltLevel& built, Console& console) {
    // Filled before any check has passed, so `built` can be partly set when this function returns
    // false. Use the rest of it after a true return.
    if (!ReadLevelFile(path, built.before, console)) {
        return false;
    }

    // Declared before the scope object, so it is destroyed after the templates have been cleared.
    engine::Engine engine; // a headless world to build in
    TemplatesScope templatesScope;
    std::vector<std::string> faults;
    Pelloria::FarmLand::FieldTemplateData loaded;
    // Must come before CheckTemplates, which looks names up in the registry. `loaded` also
    // supplies the ground template for a level that names none.
    if (!Pelloria::FarmLand::RegisterFieldTemplates(root, &faults, &loaded)) {
        PrintAll(faults, console);
        return false;
    }

    Document document = Document::Parse(built.before, path);
    const Node levelRoot = document.Root();
    const Node layoutNode = levelRoot["layout"];
    std::optional<FarmLand> layout = FarmLand::FromData(layoutNode);
    const std::string ground = levelRoot.String("ground", loaded.groundTemplate);
    // Both checks need the grid's size and names, so they are skipped when the layout could not be
    // read. Its own faults are then printed alone.
    if (layout) {
        CheckTemplates(*layout, layoutNode["rows"], levelRoot["ground"], ground);
        Pelloria::Level::LevelFileRules::CheckLevelMembers(levelRoot, CountTrees(*layout), layoutNode);
    }
    if (!document.Ok() || !layout) {
        PrintAll(document.Errors(), console);
        return false;
    }
    built.startUpMood = levelRoot.String("startUpMood", "Default");
    built.forceSawBlade = levelRoot.Bool("forceSawBladeMoodOnEachCycle", false);
    // The explicit zeros and the clears below reset a `built` that the caller uses for more than
    // one level.
    built.grassMoney = levelRoot.Has("grass") ? levelRoot["grass"]["moneyAmount"].Int() : 0;
    built.grassBundleValue = levelRoot.Has("grass") ? levelRoot["grass"].Int("bundleValue", 0) : 0;
    built.drain.clear();
    if (levelRoot.Has("drain")) {
        for (const std::string& key : levelRoot["drain"].Keys()) {
            built.drain[key] = levelRoot["drain"][key].Float();
        }
    }

    auto& manager = engine::GameObject::Create("Field").AddComponent<Pelloria::FarmLand::FarmLandManager>();
    manager.m_Ground = ground;
    // The size is taken now because the layout is moved into the build two statements later.
    built.rows = layout->Rows();
    built.columns = layout->Columns();
    faults = Pelloria::FarmLand::BuildFarmLand(manager, std::make_shared<const FarmLand>(std::move(*layout)));
    if (!faults.empty()) {
        for (const std::string& fault : faults) {
            // The build's faults carry no file name, unlike the document's, so the path and the
            // member are put in front here.
            fmt::print(console.err, "{}: layout: {}\n", path, fault);
        }
        return false;
    }
    // Read after the build has succeeded, since the manager takes these figures from the field it
    // holds.
    built.trees = manager.TotalNoOfFarmLand();
    built.collectables = manager.GetMaximumNoOfCollectibles();
    built.income = manager.GetTotalPossibleIncome();
    built.kinds.clear();
    built.treePositions.clear();
    const nlohmann::json field = manager.BuiltFieldToJson();
    for (const nlohmann::json& block : field.value("blocks", nlohmann::json::array())) {
        // Ground blocks are in the same list and must not enter the counts by template or the
        // positions.
        if (block.value("tree", false)) {
            built.kinds[block.value("template", "")] += 1;
            const nlohmann::json& position = block["position"];
            // Index 1, the height, is left out: a position of [3, 0, -6] is kept as (3, -6).
            built.treePositions.emplace_back(position[0].get<float>(), position[2].get<float>());
        }
    }

    // The level as it was, with "field" added or replaced; every other member is kept in order.
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(built.before, nullptr, false);
    if (!level.is_object()) { // the document above read it, so this does not happen
        fmt::print(console.err, "{}: (root): expected an object\n", path);
        return false;
    }
    // Assigning to an existing key keeps its place in the file, and a new "field" goes to the end.
    level["field"] = StoredField(field);
    built.text = WriteJson(level);
    return true;
}

bool ReadCatalogue(const std::string& path, std::vector<CatalogueEntry>& entries, Console& console) {
    std::string text;
    if (!ReadLevelFile(path, text, console)) {
        return false;
    }
    Document document = Document::Parse(text, path);
    const Node levels = document.Root()["levels"];
    // Cleared after the read, so an unreadable file leaves the caller's entries as they were. Bad
    // data can leave some entries behind, to be ignored after a false return.
    entries.clear();
    Pelloria::Level::LevelFileRules::CheckCatalogueLevels(levels);
    for (const Node level : levels) {
        entries.push_back({level["environment"].String(), level["file"].String()});
    }
    // Tested after the loop, so faults from the rule check and from reading the entries are
    // printed together.
    if (!document.Ok()) {
        PrintAll(document.Errors(), console);
        return false;
    }
    return true;
}

} // namespace HarvestAuthor
