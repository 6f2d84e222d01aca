/*
 * Hands out identifiers for names in order of first request, using a map for lookup by name and a
 * vector for the way back.
 */
#include "engine/render/ShaderProperty.h"

#include <unordered_map>
#include <vector>

namespace engine {
namespace {
struct Names {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
Names& N() {
    static Names names;
    return names;
}
} // namespace

int ShaderProperty::ToId(std::string_view name) {
    Names& n = N();
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) {
        return it->second;
    }
    // Identifiers start at 1: the first name gets 1 and sits at names[0], so 0 is unknown to
    // NameOf.
    const int id = static_cast<int>(n.names.size()) + 1;
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& ShaderProperty::NameOf(int id) {
    static const std::string none;
    const Names& n = N();
    return id >= 1 && id <= static_cast<int>(n.names.size()) ? n.names[id - 1] : none;
}

} // namespace engine
