#pragma once
// ParticleSystemRenderer: how a particle system's particles look: camera-facing quads, or a
// named mesh per particle, drawn with the renderer's material and overrides. Every
// ParticleSystem brings one (added when the system is created, if its object has none).
//
// Camera-facing quads show Sprite from the current sprite sheet (SpriteSheet.h), tinted by the
// particle's and the renderer's colours; without one (or before the sheet has pixels) a soft
// round spot. SizeScale multiplies the size they are drawn at; with FadeOut a particle's alpha
// falls to 0 over its life, and GrowOverLife adds that share of its size by the end of its life
// (smoke swelling as it rises). These change only the picture, never the simulation.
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
    std::string Sprite;        // with RenderMode Billboard
    float SizeScale = 1.0f;
    bool FadeOut = false;
    float GrowOverLife = 0.0f;
};

} // namespace engine
