#pragma once
// GameTags: the tag names the scene uses. No component tests tags.
namespace Pelloria::Constants {

struct GameTags {
    static constexpr const char* Player = "Player";
};

} // namespace Pelloria::Constants
