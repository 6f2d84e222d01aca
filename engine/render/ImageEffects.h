#pragma once
// ImageEffects: what a UI image's material does beyond tinting it, declared by the application
// per shader name, so the UI back end names no shader or property of its own.
//
// One effect: the hole mask. An image whose material's shader declares it covers the whole
// screen, whatever its rectangle, except a circle round the image's centre of `radius` times half
// of `radiusMax` pixels (its material's floats): at `radius` 0 it covers everything, at 1 with
// `radiusMax` the screen's diagonal the hole reaches the corners.
//
//     HoleMaskProperties iris{ShaderProperty::ToId("_Open"), ShaderProperty::ToId("_OpenMax")};
//     ImageEffects::DeclareHoleMask("UI/Iris", iris);
//
// Declarations are process-wide and made at start-up.
//
// ImageEffects DOES NOT draw.
#include <string>

namespace engine {

struct HoleMaskProperties {
    int radius = 0;
    int radiusMax = 0;
};

class ImageEffects {
public:
    static void DeclareHoleMask(const std::string& shader, const HoleMaskProperties& properties);
    // Forgets every declaration (tests that declare their own).
    static void Clear();
    // The hole mask `shader` declares; nullptr when it declares none.
    static const HoleMaskProperties* HoleMaskOf(const std::string& shader);
};

} // namespace engine
