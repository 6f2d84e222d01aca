#pragma once
// EngineSystem: a platform piece driven by the frame loop (input, physics, sound, network,
// rendering). Attach one with Engine::AddSystem; every hook is optional. See engine/Engine.h for
// where each hook runs in a frame.
namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}                             // before anything else of the frame
    virtual void FixedStep(float seconds) { (void)seconds; } // after each fixed step's FixedUpdate
    virtual void AfterFrame() {}                             // after LateUpdate
    virtual void Render() {}                                 // after AfterFrame
};

} // namespace engine
