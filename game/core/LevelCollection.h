#pragma once
// LevelCollection: the game's level catalogue, read from its data file:
//
//     { "levels": [ { "environment": "Level/Orchard" }, { "environment": "Level/Meadow" } ] }
//
// Each level names the template of its environment. Members other than these are left to the
// level's other readers. Load the catalogue after the templates have been registered: every
// environment must name a registered template.
#include "engine/data/Fwd.h"
#include "game/core/LevelCollectionBase.h"
#include "game/core/LevelData.h"

#include <memory>
#include <string>
#include <vector>

namespace Pelloria::Level {

class LevelCollection : public Corvane::Core::LevelCollectionBase {
public:
    std::string Path() const override { return "Assets/Data/Level Data"; }

    // Reads the catalogue file. On bad data returns nullptr and appends each fault to `errors`,
    // "file: JSON path: expected …"; an empty catalogue is such a fault. Never throws.
    static std::shared_ptr<LevelCollection> Load(const std::string& path,
                                                 std::vector<std::string>* errors = nullptr);
    // The same, from a parsed document (faults are recorded in it; check document.Ok()).
    static std::shared_ptr<LevelCollection> Read(engine::data::Document& document);
};

} // namespace Pelloria::Level
