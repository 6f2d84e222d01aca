/*
 * Holds a level's grid of template names in one flat row-by-row array and reads such a grid from
 * data. Reads and writes outside the grid are harmless by design: Land answers with an empty name
 * and SetLand does nothing. FromData checks the whole input first and fills a layout only when no
 * row or cell was at fault.
 */
#include "game/farm_land/FarmLand.h"

#include "engine/data/Node.h"

#include "game/utilities/DataLimits.h"

#include <fmt/format.h>

#include <algorithm>

namespace Pelloria::FarmLand {

namespace {
// Land returns a reference, so its answer for a cell outside the grid must be an object that
// outlives the call.
const std::string NO_TEMPLATE;
}

FarmLand::FarmLand() {
    SetSize();
}

int FarmLand::GetLength(int dimension) const {
    if (dimension == 0) {
        return _rows;
    }
    return dimension == 1 ? _columns : 0;
}

const std::string& FarmLand::Land(int row, int column) const {
    if (row < 0 || row >= _rows || column < 0 || column >= _columns) {
        return NO_TEMPLATE;
    }
    // In a grid of 10 columns, cell [2, 3] is at 2 * 10 + 3 = 23.
    return _farmLand[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                     static_cast<std::size_t>(column)];
}

void FarmLand::SetLand(int row, int column, std::string templateName) {
    if (row < 0 || row >= _rows || column < 0 || column >= _columns) {
        return;
    }
    _farmLand[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
              static_cast<std::size_t>(column)] = std::move(templateName);
}

// Drops the old cells. A size of (-1, 10) gives 0 rows, 10 columns and no cells.
void FarmLand::SetSize() {
    _rows = std::max(_tableSize.x, 0);
    _columns = std::max(_tableSize.y, 0);
    _farmLand.assign(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns), std::string());
}

std::optional<FarmLand> FarmLand::FromData(const engine::data::Node& node) {
    constexpr std::string_view EXPECTED =
        "an array of rows, each an array of template names (\"\" for ground)";
    const engine::data::Node rows = node["rows"];
    if (!rows.IsArray()) {
        rows.ReportExpected(EXPECTED);
        return std::nullopt;
    }
    if (rows.Size() > static_cast<std::size_t>(Corvane::Utilities::DataLimits::MAX_FIELD_ROWS)) {
        rows.Report(fmt::format("expected at most {} rows, found {}",
                                Corvane::Utilities::DataLimits::MAX_FIELD_ROWS, rows.Size()));
        return std::nullopt;
    }
    std::vector<std::vector<std::string>> cells;
    // Faults only clear this flag and the loop goes on, so one load reports the faults of all
    // rows.
    bool ok = true;
    for (const engine::data::Node row : rows) {
        if (!row.IsArray()) {
            row.Report("expected an array of template names (\"\" for ground)");
            ok = false;
            continue;
        }
        std::vector<std::string>& names = cells.emplace_back();
        for (const engine::data::Node cell : row) {
            if (!cell.IsString()) {
                cell.Report("expected a template name (\"\" for ground)");
                ok = false;
                continue;
            }
            names.push_back(cell.String());
        }
        if (names.size() > static_cast<std::size_t>(Corvane::Utilities::DataLimits::MAX_FIELD_COLUMNS)) {
            row.Report(fmt::format("expected at most {} cells, found {}",
                                   Corvane::Utilities::DataLimits::MAX_FIELD_COLUMNS, names.size()));
            ok = false;
            continue;
        }
        // The first row sets the width and is compared with itself. Equal widths are what let the
        // fill loop below index each row up to columnCount.
        if (names.size() != cells.front().size()) {
            row.Report(fmt::format("expected {} cells like the first row, found {}", cells.front().size(),
                                   names.size()));
            ok = false;
        }
    }
    if (!ok) {
        return std::nullopt;
    }
    FarmLand layout;
    const int rowCount = static_cast<int>(cells.size());
    const int columnCount = cells.empty() ? 0 : static_cast<int>(cells.front().size());
    // SetSize takes its lengths from the table size, so this must come first. An empty array of
    // rows passes as a valid 0 x 0 layout.
    layout.SetTableSize({rowCount, columnCount});
    layout.SetSize();
    layout.SetTableSize({7, 10}); // the authoring size is not part of the layout
    for (int i = 0; i < rowCount; ++i) {
        for (int j = 0; j < columnCount; ++j) {
            layout.SetLand(i, j, std::move(cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]));
        }
    }
    return layout;
}

} // namespace Pelloria::FarmLand
