#pragma once
// The field the frame goals are set for, whatever the catalogue holds now: a copy of this
// checkout's assets whose catalogue holds one level, the 64-tree field of
// bench/fields/field_64_trees.json (the catalogue's largest level when the goals were set).
// Made once per benchmark run, removed at exit. Play it from a save at level index 0.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

inline std::string CheckoutRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().string();
}

class GoalField {
public:
    static const std::string& Path() {
        static GoalField field;
        return field._root;
    }

private:
    GoalField() {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / ("harvest-bench-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(CheckoutRoot()) / "assets", folder / "assets", fs::copy_options::recursive);
        fs::copy_file(fs::path(CheckoutRoot()) / "bench" / "fields" / "field_64_trees.json",
                      folder / "assets" / "levels" / "level_10.json", fs::copy_options::overwrite_existing);
        std::ofstream(folder / "assets" / "levels" / "catalogue.json")
            << R"({"levels": [{"environment": "Level/10", "file": "assets/levels/level_10.json"}]})";
        _root = folder.string();
    }
    ~GoalField() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    std::string _root;
};

} // namespace bench
