#pragma once
// LevelDataBase: the framework's base of one level's data. The game derives its own level data
// (Pelloria::Level::LevelData); the framework only passes levels around.
namespace Corvane::Core {

class LevelDataBase {
public:
    LevelDataBase() = default;
    LevelDataBase(const LevelDataBase&) = default;
    LevelDataBase& operator=(const LevelDataBase&) = default;
    virtual ~LevelDataBase() = default;
};

} // namespace Corvane::Core
