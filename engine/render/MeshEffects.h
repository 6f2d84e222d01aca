#pragma once
// MeshEffects: what a material's shader properties do to the meshes it draws. A mesh back end
// knows a fixed set of vertex effects and draws with the program variant the application
// registered (MeshVariants.h); which named property feeds each of them, and which variant a
// shader draws with, is declared by the application, per shader name, so the engine itself names
// no property but "_Color" and "_Alpha".
//
//   swell   while `swellOn` is 1 the surface scales out of its object's origin as `swell` runs
//           from 0 to 1, a little lighter until it is whole; at `swellOn` 0 it is the plain surface.
//   ripple  a wave running along the mesh's own z pushes its vertices along their normals by
//           `rippleScale` times the length of the `ripple` vector's x and y (0: still).
//   lean    vertices lean away from the world position `leanFrom`, by `leanStrength` per unit of
//           height above the object's origin, less the farther the point (strength 0: upright).
//   variant the program variant the shader draws with (an id from MeshVariants::Register; 0:
//           the plain program), fed per instance with the `variantInput` vector.
//
//     MeshEffectProperties swaying;
//     swaying.leanFrom = ShaderProperty::ToId("_Wind");
//     swaying.leanStrength = ShaderProperty::ToId("_WindStrength");
//     MeshEffects::DeclareDefault(swaying);          // every shader without a declaration
//     MeshEffects::Declare("Water", flowing);         // this shader's instead
//     material.Effects().leanFrom                     // what a back end reads
//
// Values are read like every property: the renderer's override, else its material's. An effect
// whose property is left 0 (no property has that id) is off. Declarations are process-wide and
// made at start-up, before the first frame; a later one takes effect at the next frame.
//
// MeshEffects DOES NOT draw, and does not check that a back end implements the effects.
#include <string>

namespace engine {

struct MeshEffectProperties {
    int swellOn = 0;
    int swell = 0;
    int ripple = 0;
    float rippleScale = 1.0f; // mesh units of push per unit of the ripple vector's length
    int leanFrom = 0;
    int leanStrength = 0;
    int variant = 0;
    int variantInput = 0;
};

class MeshEffects {
public:
    // What `shader`'s properties do, replacing an earlier declaration for it.
    static void Declare(const std::string& shader, const MeshEffectProperties& properties);
    // What the properties of every shader without a declaration of its own do.
    static void DeclareDefault(const MeshEffectProperties& properties);
    // Forgets every declaration (tests that declare their own).
    static void Clear();

    // The declaration for `shader`: its own, else the default (all effects off until declared).
    static const MeshEffectProperties& Of(const std::string& shader);
    // Counts the declarations made so far, so a reader can keep what Of returned until it moves.
    static unsigned Generation();
};

} // namespace engine
