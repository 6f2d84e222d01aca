#pragma once
// LevelCollectionBase: the framework's level catalogue, the levels in play order. A catalogue
// holds at least one level; the game's loader refuses an empty one (LevelCollection::Load).
#include "game/core/LevelDataBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::Core {

class LevelCollectionBase {
public:
    LevelCollectionBase() = default;
    LevelCollectionBase(const LevelCollectionBase&) = default;
    LevelCollectionBase& operator=(const LevelCollectionBase&) = default;
    virtual ~LevelCollectionBase() = default;

    std::vector<std::shared_ptr<LevelDataBase>> m_LevelList; // in play order

    const std::vector<std::shared_ptr<LevelDataBase>>& LevelList() const { return m_LevelList; }
    // The project folder of the level assets, for the authoring tools; nothing at run time reads it.
    virtual std::string Path() const { return ""; }
};

} // namespace Corvane::Core
