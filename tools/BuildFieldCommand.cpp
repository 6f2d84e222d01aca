// build-field LEVEL.json: the level's layout built into blocks, stored under "field".
#include "tools/Author.h"
#include "tools/Commands.h"

#include "game/farm_land/FarmLand.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/FieldTemplates.h"
#include "game/farm_land/Trees.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/data/Document.h"

#include <fmt/format.h>

#include <memory>

namespace HarvestAuthor {
namespace {

using engine::data::Document;
using engine::data::Node;
using Pelloria::FarmLand::FarmLand;

// The templates registered for one build are forgotten with it.
struct TemplatesScope {
    ~TemplatesScope() { engine::Templates::Clear(); }
};

void PrintAll(const std::vector<std::string>& faults, Console& console) {
    for (const std::string& fault : faults) {
        console.err << fault << "\n";
    }
}

// Every non-empty cell must name a registered template whose block is a tree; the ground
// template must exist where a cell is empty.
void CheckTemplates(const FarmLand& layout, const Node& rows, const Node& groundNode,
                    const std::string& ground) {
    bool needsGround = false;
    for (int i = 0; i < layout.Rows(); ++i) {
        for (int j = 0; j < layout.Columns(); ++j) {
            const std::string& name = layout.Land(i, j);
            if (name.empty()) {
                needsGround = true;
                continue;
            }
            const Node cell = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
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

// `value`'s members with `first` leading in that order, the rest after them as they come.
nlohmann::ordered_json Ordered(const nlohmann::json& value, std::initializer_list<const char*> first) {
    nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
    for (const char* key : first) {
        if (value.contains(key)) {
            ordered[key] = nlohmann::ordered_json::parse(value[key].dump());
        }
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!ordered.contains(it.key())) {
            ordered[it.key()] = nlohmann::ordered_json::parse(it.value().dump());
        }
    }
    return ordered;
}

// The built field as stored: rows, columns, then the blocks in build order, each with its cell,
// template, tree flag and local position.
nlohmann::ordered_json StoredField(const nlohmann::json& built) {
    nlohmann::ordered_json field = Ordered(built, {"rows", "columns"});
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    for (const nlohmann::json& block : built.value("blocks", nlohmann::json::array())) {
        blocks.push_back(Ordered(block, {"cell", "template", "tree", "position"}));
    }
    field["blocks"] = std::move(blocks);
    return field;
}

} // namespace

int BuildFieldCommand(const CommandLine& line, Console& console) {
    const std::string& path = line.positional.front();
    std::string text;
    if (!ReadLevelFile(path, text, console)) {
        return EXIT_BAD_DATA;
    }

    engine::Engine engine; // a headless world to build in
    TemplatesScope templatesScope;
    std::vector<std::string> faults;
    Pelloria::FarmLand::FieldTemplateData loaded;
    if (!Pelloria::FarmLand::RegisterFieldTemplates(line.root, &faults, &loaded)) {
        PrintAll(faults, console);
        return EXIT_BAD_DATA;
    }

    Document document = Document::Parse(text, path);
    const Node root = document.Root();
    const Node layoutNode = root["layout"];
    std::optional<FarmLand> layout = FarmLand::FromData(layoutNode);
    const std::string ground = root.String("ground", loaded.groundTemplate);
    if (layout) {
        CheckTemplates(*layout, layoutNode["rows"], root["ground"], ground);
    }
    if (!document.Ok() || !layout) {
        PrintAll(document.Errors(), console);
        return EXIT_BAD_DATA;
    }

    auto& manager = engine::GameObject::Create("Field").AddComponent<Pelloria::FarmLand::FarmLandManager>();
    manager.m_Ground = ground;
    const int rows = layout->Rows();
    const int columns = layout->Columns();
    faults = Pelloria::FarmLand::BuildFarmLand(manager, std::make_shared<const FarmLand>(std::move(*layout)));
    if (!faults.empty()) {
        for (const std::string& fault : faults) {
            console.err << fmt::format("{}: layout: {}\n", path, fault);
        }
        return EXIT_BAD_DATA;
    }

    // The level as it was, with "field" added or replaced; every other member is kept in order.
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!level.is_object()) { // the document above read it, so this does not happen
        console.err << fmt::format("{}: (root): expected an object\n", path);
        return EXIT_BAD_DATA;
    }
    level["field"] = StoredField(manager.BuiltFieldToJson());
    if (!WriteDataFile(path, WriteJson(level), console)) {
        return EXIT_BAD_DATA;
    }
    console.out << fmt::format("{}: built {} x {} blocks, {} of them trees\n", path, rows, columns,
                               manager.TotalNoOfFarmLand());
    return EXIT_DONE;
}

} // namespace HarvestAuthor
