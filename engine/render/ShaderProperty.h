#pragma once
// Shader properties are named ("_Color", "_Alpha") and addressed by a 32-bit identifier that
// is the same for the same name for the whole run, the way game code caches them once:
//     static const int Tint = ShaderProperty::ToId("_Tint");
#include <string>
#include <string_view>

namespace engine {

class ShaderProperty {
public:
    static int ToId(std::string_view name);
    static const std::string& NameOf(int id); // empty for an unknown identifier
};

} // namespace engine
