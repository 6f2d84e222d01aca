#pragma once
// FrameStats: what the renderer did in its last frame, for benchmarks and the debug overlay.
namespace engine::gles3 {

struct FrameStats {
    int drawCalls = 0;
    int meshInstances = 0;   // mesh renderers and mesh particles drawn (in view)
    int culledInstances = 0; // outside the camera's view, not drawn
    int shadowCasters = 0;   // drawn into the shadow map
    int particles = 0;       // camera-facing particles drawn
    int trailSegments = 0;
    int uiQuads = 0;     // images, glyphs and inline sprites
    int uiDrawCalls = 0; // of drawCalls, those of the UI (one batch unless the glyph atlas filled)
};

} // namespace engine::gles3
