#pragma once
// LevelData: one level of the game. Its content is the level's environment, a ready-made piece
// of scene built from the named template when the level is placed (LevelDataManager::Build).
#include "game/core/LevelDataBase.h"

#include <string>

namespace Pelloria::Level {

class LevelData : public Corvane::Core::LevelDataBase {
public:
    LevelData() = default;
    explicit LevelData(std::string environment) : m_Environment(std::move(environment)) {}

    std::string m_Environment; // template name of the environment (engine::Templates)

    const std::string& Environment() const { return m_Environment; }
};

} // namespace Pelloria::Level
