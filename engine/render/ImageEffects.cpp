/*
 * Stores hole mask declarations in a process-wide map keyed by shader name; declaring a shader
 * again replaces its properties.
 */
#include "engine/render/ImageEffects.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, HoleMaskProperties, std::less<>>& HoleMasks() {
    static std::map<std::string, HoleMaskProperties, std::less<>> masks;
    return masks;
}

} // namespace

void ImageEffects::DeclareHoleMask(const std::string& shader, const HoleMaskProperties& properties) {
    HoleMasks()[shader] = properties;
}

void ImageEffects::Clear() {
    HoleMasks().clear();
}

// Map nodes do not move, so the returned pointer survives later declarations, until Clear.
const HoleMaskProperties* ImageEffects::HoleMaskOf(const std::string& shader) {
    const auto found = HoleMasks().find(shader);
    return found == HoleMasks().end() ? nullptr : &found->second;
}

} // namespace engine
