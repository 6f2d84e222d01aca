#pragma once
// MeshVariants: the mesh program's variants, registered by the application. A variant is a name
// and what it compiles into a mesh back end's program: defines, and GLSL of its own at two hook
// points of the program (engine/render/gles3/Shaders.h lists what each stage can read there).
// A material draws with the variant its shader's declaration names (MeshEffectProperties in
// MeshEffects.h); a shader nobody declared, or declared without one, draws with the plain program.
//
//   vertex    defines `void MeshVariantVertex(inout vec3 position)`, called with the blended
//             position in object space after the swell and the ripple, before the model matrix
//             and the lean; it may move the position and write `out` variables of its own.
//   fragment  defines `vec3 MeshVariantColor(vec3 base)`, called with the surface's colour
//             before it is lit; returns the colour to light, and may read the `in` variables its
//             vertex part wrote.
//   defines   lines put after the #version line and the back end's own defines.
//   Either part left empty leaves the position or the colour as it is.
//
// The variant's input: the vector property the declaration names (`variantInput`) reaches the
// vertex part as `iVariantInput`, per instance (the vertex part hands on what the fragment part
// needs). With `idleAtZeroInput`, an instance whose input is all 0 is drawn with the plain
// program instead: for variants that look plain there anyway, so what they cost is spent only
// where they show.
//
//     MeshVariant waves{"Waves"};
//     waves.fragment = "vec3 MeshVariantColor(vec3 base) { return base * (0.8 + 0.2 * sin(uTime)); }";
//     MeshEffectProperties water;
//     water.variant = MeshVariants::Register(waves);
//     water.variantInput = ShaderProperty::ToId("_WaveSpeed");
//     MeshEffects::Declare("Water", water);
//
// Registrations are process-wide and made at start-up, like the declarations; a later one takes
// effect at the next frame. A back end compiles each variant when a draw first needs it (once
// per mode of its own, such as the shadows), and from its second frame on one a frame ahead of
// need, so neither the first frame nor a variant's first draw waits for it. A variant
// that does not compile is reported once with its name and the compiler's log, and its meshes
// are drawn with the plain program.
//
// Culling knows nothing of a variant's GLSL: a vertex part that moves points outside the mesh's
// bounds (widened by the swell, ripple and lean) may be cut off near the view's edges. The
// shadow map is drawn without the variants (with the swell and the lean, without the ripple).
//
// MeshVariants DOES NOT compile or draw, and does not check the GLSL.
#include <string>
#include <string_view>

namespace engine {

struct MeshVariant {
    std::string name;     // for messages; registering the same name again replaces it
    std::string vertex;   // MeshVariantVertex, and what it needs (outputs, functions)
    std::string fragment; // MeshVariantColor, and what it needs (inputs, functions)
    std::string defines;  // "#define NAME VALUE" lines, each ending in a newline
    bool idleAtZeroInput = false;
};

class MeshVariants {
public:
    // Registers `variant`, replacing the one of the same name (which keeps its id); returns its
    // id, 1 or more, for MeshEffectProperties::variant.
    static int Register(MeshVariant variant);
    // The variant of `id`; nullptr for 0 (the plain program) and for an id not registered.
    static const MeshVariant* Find(int id);
    // The id registered under `name`; 0 when none is.
    static int IdOf(std::string_view name);
    // Forgets every variant (tests that register their own; ids start again at 1).
    static void Clear();
    // Counts the registrations so far, so a back end can keep what it compiled until it moves.
    static unsigned Generation();
};

} // namespace engine
