// The level layout: its creation size, resizing, and reading a layout file.
#include "game/farm_land/FarmLand.h"

#include "engine/data/Document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Pelloria::FarmLand::FarmLand;

TEST(FarmLand, StartsAsAnEmptySevenByTenGridAndResizesToItsTableSize) {
    FarmLand layout;
    EXPECT_EQ(layout.GetLength(0), 7);
    EXPECT_EQ(layout.GetLength(1), 10);
    // Cells are indexed from zero, so in the 7 by 10 grid (6, 9) is the last one and row 7 is the
    // first past the end.
    layout.SetLand(6, 9, "Tree/Apple");
    EXPECT_EQ(layout.Land(6, 9), "Tree/Apple");
    layout.SetLand(7, 0, "Tree/Apple"); // outside: ignored
    EXPECT_EQ(layout.Land(7, 0), "");

    // The size is set in two steps, and the lengths are checked once SetSize has run. (1, 2) is
    // the last cell of the 2 by 3 grid.
    layout.SetTableSize({2, 3});
    layout.SetSize();
    EXPECT_EQ(layout.GetLength(0), 2);
    EXPECT_EQ(layout.GetLength(1), 3);
    EXPECT_EQ(layout.Land(1, 2), "") << "a new, empty grid";
    // A negative row count gives a first length of 0, never a negative one.
    layout.SetTableSize({-1, 4});
    layout.SetSize();
    EXPECT_EQ(layout.GetLength(0), 0);
}

TEST(FarmLand, ReadsARectangularLayoutFile) {
    engine::data::Document doc = engine::data::Document::Parse(
        R"({"rows": [["Tree/Apple", "", "Tree/Money"], ["", "Tree/Peach", ""]]})", "farm.json");
    // The outer array gives the rows and each inner array the columns: Land(0, 2) is the third
    // name in the first row.
    const auto layout = FarmLand::FromData(doc.Root());
    ASSERT_TRUE(layout.has_value()) << doc.FirstError();
    EXPECT_EQ(layout->Rows(), 2);
    EXPECT_EQ(layout->Columns(), 3);
    EXPECT_EQ(layout->Land(0, 2), "Tree/Money");
    EXPECT_EQ(layout->Land(1, 1), "Tree/Peach");
    EXPECT_EQ(layout->Land(1, 0), "");
    // The table size still holds the creation size although the grid read is 2 by 3, so Rows and
    // Columns tell how large a loaded layout is.
    EXPECT_EQ(layout->TableSize(), glm::ivec2(7, 10));
}

TEST(FarmLand, ABadLayoutFileIsReportedAndNotUsed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"rows": [["a", ""], ["b"]]})",
         "farm.json: rows[1]: expected 2 cells like the first row, found 1"},
        {R"({"rows": [["a", 3]]})", "farm.json: rows[0][1]: expected a template name (\"\" for ground)"},
        {R"({"rows": ["a"]})", "farm.json: rows[0]: expected an array of template names (\"\" for ground)"},
        {R"({"cells": []})", "farm.json: rows: missing (expected an array of rows, each an array of template "
                             "names (\"\" for ground))"},
        {R"({"rows": 3})",
         "farm.json: rows: expected an array of rows, each an array of template names (\"\" "
         "for ground), found 3"},
    };
    for (const Case& c : cases) {
        // FromData records its faults in the document, so each case parses its own and FirstError
        // can only come from that case.
        engine::data::Document doc = engine::data::Document::Parse(c.text, "farm.json");
        EXPECT_FALSE(FarmLand::FromData(doc.Root()).has_value()) << c.text;
        EXPECT_EQ(doc.FirstError(), c.error);
    }
}

} // namespace
