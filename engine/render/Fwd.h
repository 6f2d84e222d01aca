#pragma once
// Forward declarations of the render data, for headers that only pass pointers around.
namespace engine {
class Material;
class Texture;
class SpriteSheet;
struct Sprite;
class PropertySet;
class Renderer;
class MeshRenderer;
class SkinnedMeshRenderer;
class TrailRenderer;
class ParticleSystem;
class ParticleSystemRenderer;
class ParticleForceField;
class Outline;
class OutlineEffect;
class Light;
class Camera;
class CameraBrain;
class VirtualCamera;
class Animator;
} // namespace engine
