// resize LEVEL.json --rows R --cols C: the level's layout replaced by an empty one of that size.
#include "tools/Author.h"
#include "tools/Commands.h"

#include "game/farm_land/FarmLand.h"
#include "game/utilities/DataLimits.h"

#include "engine/data/Document.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>

namespace HarvestAuthor {
namespace {

// The largest layout the game plays (DataLimits); a larger one would be refused at its build.
constexpr long long MAX_LENGTH = std::min(Corvane::Utilities::DataLimits::MAX_FIELD_ROWS,
                                          Corvane::Utilities::DataLimits::MAX_FIELD_COLUMNS);

// Leaves `length` untouched unless the flag is present and within range. A missing flag and a
// malformed one both end in usageFault, each with its own wording.
bool ReadLength(const CommandLine& line, const std::string& name, Console& console, int& length) {
    const auto found = line.values.find(name);
    if (found == line.values.end()) {
        console.usageFault = fmt::format("resize: --{} is required", name);
        return false;
    }
    long long value = 0;
    // ParseCount is given only the upper bound, so the lower one is tested here: "0" is refused
    // because a layout needs at least one row and one column.
    if (!ParseCount(found->second, MAX_LENGTH, value) || value < 1) {
        console.usageFault = fmt::format("resize: --{}: expected a whole number from 1 to {}, found \"{}\"",
                                         name, MAX_LENGTH, found->second);
        return false;
    }
    length = static_cast<int>(value);
    return true;
}

} // namespace

int ResizeCommand(const CommandLine& line, Console& console) {
    int rows = 0;
    int columns = 0;
    if (!ReadLength(line, "rows", console, rows) || !ReadLength(line, "cols", console, columns)) {
        return EXIT_USAGE;
    }
    const std::string& path = line.positional.front();
    std::string text;
    if (!ReadLevelFile(path, text, console)) {
        return EXIT_BAD_DATA;
    }
    engine::data::Document document = engine::data::Document::Parse(text, path);
    const engine::data::Node root = document.Root();
    if (!root.IsObject()) {
        root.Report("expected an object (a level)");
    }
    // A layout that is there has to be a good one: the file may not be the level it seems.
    std::optional<Pelloria::FarmLand::FarmLand> layout;
    if (root.Has("layout")) {
        layout = Pelloria::FarmLand::FarmLand::FromData(root["layout"]);
    } else {
        layout.emplace();
    }
    if (!document.Ok() || !layout) {
        for (const std::string& fault : document.Errors()) {
            fmt::print(console.err, "{}\n", fault);
        }
        return EXIT_BAD_DATA;
    }

    layout->SetTableSize({rows, columns});
    layout->SetSize();

    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    for (int i = 0; i < layout->Rows(); ++i) {
        nlohmann::ordered_json row = nlohmann::ordered_json::array();
        for (int j = 0; j < layout->Columns(); ++j) {
            row.push_back(layout->Land(i, j));
        }
        grid.push_back(std::move(row));
    }
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(text, nullptr, false);
    level["layout"] = {{"rows", std::move(grid)}};
    const bool hadField = level.contains("field");
    level.erase("field"); // built from the old layout
    if (!WriteDataFile(path, WriteJson(level), console)) {
        return EXIT_BAD_DATA;
    }
    fmt::print(console.out, "{}: layout is now {} x {}, every cell ground{}\n", path, rows, columns,
               hadField ? "; the built field was removed (run build-field)" : "");
    return EXIT_DONE;
}

} // namespace HarvestAuthor
