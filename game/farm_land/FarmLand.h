#pragma once
// FarmLand: one level's layout, a rectangular grid [row, column] of block templates. A cell holds
// the name of a tree block's template (engine::Templates); an empty name is plain ground.
//
// On creation the grid is an empty 7 x 10 grid. SetSize (authoring) replaces it by an empty grid
// of TableSize().x rows and TableSize().y columns.
//
// Layout files: {"rows": [["Tree/Apple", "", ...], ...]}, every row as long as the first. Read
// through engine::data, so a bad file reports "file: rows[2]: expected ..." and is not used.
#include "engine/data/Fwd.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pelloria::FarmLand {

class FarmLand {
public:
    FarmLand();

    // The grid's length in dimension 0 (rows) or 1 (columns); 0 for any other dimension.
    int GetLength(int dimension) const;
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }

    // The template name of cell [row, column], "" for ground and for a cell outside the grid.
    const std::string& Land(int row, int column) const;
    // Sets one cell; a cell outside the grid is ignored.
    void SetLand(int row, int column, std::string templateName);

    glm::ivec2 TableSize() const { return _tableSize; }
    void SetTableSize(glm::ivec2 size) { _tableSize = size; }
    // Authoring: a new empty grid of TableSize() (negative lengths count as 0).
    void SetSize();

    // A layout from a data node (see the top of this file); nullopt after reporting on the node.
    static std::optional<FarmLand> FromData(const engine::data::Node& node);

private:
    std::vector<std::string> _farmLand; // row by row
    int _rows = 0;
    int _columns = 0;
    glm::ivec2 _tableSize{7, 10};
};

} // namespace Pelloria::FarmLand
