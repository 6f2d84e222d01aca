#pragma once
// GrassSwayController: bends a particle grass carpet around itself. Every frame it hands its own
// world position ("_EffectorPosition", with 0) to the carpet's renderer as an override.
//
// Owns: its override on the carpet's renderer.
// Listens to: nothing: it runs every frame.
// Raises: nothing.
#include "engine/core/GameObject.h"
#include "engine/render/Fwd.h"
#include "engine/render/PropertySet.h"

class GrassSwayController : public engine::Component {
public:
    engine::ObjectRef<engine::ParticleSystem> m_ParticleSystem;

    void Start() override; // takes the carpet's renderer
    void Update() override;

private:
    engine::ObjectRef<engine::Renderer> _renderer;
    engine::PropertySet _materialPropertyBlock;
};
