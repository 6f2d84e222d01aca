/*
 * Holds one process-wide table of effect declarations by shader name, with a fallback for
 * undeclared shaders. Each change bumps a counter that tells readers to look up again.
 */
#include "engine/render/MeshEffects.h"

#include <map>

namespace engine {
namespace {

struct Declarations {
    std::map<std::string, MeshEffectProperties, std::less<>> byShader; // nodes stay put
    MeshEffectProperties fallback;
    unsigned generation = 1;
};

Declarations& D() {
    static Declarations declarations;
    return declarations;
}

} // namespace

void MeshEffects::Declare(const std::string& shader, const MeshEffectProperties& properties) {
    // Assigning in place keeps an address that Of returned earlier valid; Clear destroys the
    // entries, so a reader must compare the counter before using a kept one.
    D().byShader[shader] = properties;
    ++D().generation;
}

void MeshEffects::DeclareDefault(const MeshEffectProperties& properties) {
    D().fallback = properties;
    ++D().generation;
}

void MeshEffects::Clear() {
    D().byShader.clear();
    D().fallback = {};
    ++D().generation;
}

const MeshEffectProperties& MeshEffects::Of(const std::string& shader) {
    const Declarations& d = D();
    const auto found = d.byShader.find(shader);
    return found == d.byShader.end() ? d.fallback : found->second;
}

unsigned MeshEffects::Generation() {
    return D().generation;
}

} // namespace engine
