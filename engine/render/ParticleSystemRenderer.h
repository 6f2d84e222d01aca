#pragma once
// ParticleSystemRenderer: how a particle system's particles look: camera-facing quads, or a
// named mesh per particle, drawn with the renderer's material and overrides. Every
// ParticleSystem brings one (added when the system is created, if its object has none).
//
// ParticleSystemRenderer DOES NOT hold the particles; the back end reads them from the
// ParticleSystem on the same object.
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

enum class ParticleRenderMode { Billboard, Mesh };

class ParticleSystemRenderer : public Renderer {
public:
    ParticleRenderMode RenderMode = ParticleRenderMode::Billboard;
    std::string Mesh = "Quad"; // with RenderMode Mesh
};

} // namespace engine
