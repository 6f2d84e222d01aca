#pragma once
// Gles3Renderer: the OpenGL ES 3 back end. Attached to the engine, its Render hook draws the
// current World every frame through the main camera (Camera::Main()), in passes:
//   1. shadow: the light's depth of the opaque meshes whose shadow can reach the view, when the
//      first enabled directional light's Shadows mode is Hard or Soft (ShadowMap.h), swollen and
//      leaned as they are drawn;
//   2. opaque meshes, lit by that light and the ambient colour, with its shadows; then the
//      outlines round the marked ones;
//   3. transparent meshes, back to front, without depth writes;
//   4. particles: camera-facing (one instanced draw for every system), back to front, each a
//      sprite of the UI's sprite sheet or a soft spot (ParticleSystemRenderer.h), drawn pulled
//      half its size towards the camera so it does not cut into the ground it flies over;
//   5. trails as camera-facing ribbons, and debug lines;
//   6. the UI canvases (UiRenderer.h);
//   7. the debug panel: whatever AfterUi draws.
// Meshes that share a registered mesh are drawn instanced, so draw calls grow with the number of
// different meshes, not of objects. Each mesh's opaque instances are drawn nearest first, so
// hidden surfaces cost little.
//
// What to draw comes from the components' own registrations (EnabledRegistry): no search of the
// world and no casts a frame. Meshes outside the camera's frustum are not drawn (culled by their
// bounds, widened for what the vertex stage adds: swell, ripple, lean); into the shadow map go only
// the meshes whose shadow can reach the view, while the shadow's box is still fitted around
// every opaque mesh, so the shadows look the same whatever the camera sees.
//
//     auto context = EglOffscreenContext::Create(540, 960); // or GlfwWindowContext::Create()
//     Gles3Renderer renderer(*context);                     // before the Engine, outlives it
//     engine.AddSystem(renderer);
//     engine.Tick(1.0 / 60.0);
//     renderer.SaveScreenshot("frame.png");
//
// What a renderer shows: its colour is the "_Color" override, else its material's colour; the
// "_Alpha" float (override, else material, else 1) multiplies the colour's alpha. A renderer is
// transparent when that alpha is below 1 or its material's shader name contains "Transparent";
// shaders whose name contains "Unlit" are not lit. Alpha 0 draws nothing. Meshes that are not
// registered (MeshRegistry.h) draw nothing and are reported once per name.
//
// The renderer syncs engine::Screen to the drawable size every frame (SyncScreenSize), so the
// camera's aspect and the canvases follow the window.
//
// Every call needs the thread that made the context; the renderer keeps the context current.
//
// Outlines: while the main camera's OutlineEffect is on, every mesh renderer marked by an
// Outline (Renderer::OutlineEnabled) gets a rim of that Outline's Color and Width (pixels),
// from the nearest Outline on its object or above.
//
// Mesh effects: swell, ripple and lean (MeshEffects.h), fed by the properties the material's
// shader declares, read like the other properties: the renderer's override, else its material.
// Mesh variants: a mesh is drawn with the program variant its shader declares (MeshVariants.h),
// compiled for a shadow mode when a draw first needs it, or after the frame once the first frame
// is out (one a frame, in the last scene's shadow mode); the opaque meshes are drawn variant by
// variant. A variant that does not compile is logged once, with its name and the compiler's log,
// and its meshes are drawn with the plain program.
//
// Blend shapes: a SkinnedMeshRenderer's mesh is blended towards each of its registered blend
// shapes (MeshData::blendShapes) by the renderer's weight of the shape of that name (0..100); a
// shape the renderer does not name stays at 0. Normals are not blended.
//
// Only opaque meshes cast shadows. Outlines, particles and trails are not culled.
#include "engine/render/gles3/FrameStats.h"
#include "engine/render/gles3/GlContext.h"
#include "engine/render/gles3/MeshRegistry.h"
#include "engine/render/gles3/PixelImage.h"
#include "engine/render/gles3/RenderTarget.h"
#include "engine/render/gles3/ShaderProgram.h"
#include "engine/render/gles3/ShadowMap.h"
#include "engine/render/gles3/UiRenderer.h"
#include "engine/time/EngineSystem.h"

#include "engine/render/Frustum.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Light;
class SpriteSheet;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class SkinnedMeshRenderer;
class TrailRenderer;
class Transform;
class World;
} // namespace engine

namespace engine::gles3 {

class Gles3Renderer final : public EngineSystem {
public:
    explicit Gles3Renderer(GlContext& context);
    ~Gles3Renderer() override;
    Gles3Renderer(const Gles3Renderer&) = delete;
    Gles3Renderer& operator=(const Gles3Renderer&) = delete;

    // False when the context could not be made current or a fixed program failed (logged); the
    // renderer then draws nothing. The mesh programs are compiled as first drawn.
    bool IsReady() const { return _ready; }

    glm::vec4 ClearColor{0.55f, 0.75f, 0.92f, 1.0f}; // the background where nothing is drawn
    glm::vec3 AmbientColor{0.4f};                    // light every lit surface gets
    bool SyncScreenSize = true;
    // What shadows cost: texels along each side of the shadow map (64 to 4096), and whether a
    // light's Soft shadows are drawn as Hard ones (one filtered lookup a pixel instead of four).
    // On a software rasteriser each is about a tenth of a small frame's work.
    int ShadowMapSize = ShadowMap::DEFAULT_SIZE;
    bool HardShadowsOnly = false;
    // Drawn last, over the UI, into the frame of the given size before it is shown or read
    // back (the debug panel's pass, ImGuiPass.h).
    std::function<void(glm::ivec2 size)> AfterUi;

    // Polls the window's events and syncs the screen size; attach the renderer before the input
    // system so input reads this frame's events.
    void BeginFrame() override;
    void Render() override; // draws the frame (and shows it on a window)

    MeshRegistry& Meshes() { return *_meshes; }
    const FrameStats& LastFrame() const { return _stats; }
    glm::ivec2 Size() const { return _target.Size(); }
    // The last frame's pixels, top row first (empty before the first frame).
    PixelImage ReadPixels();
    // Writes the last frame as a PNG; false (logged) when there is none or the file fails.
    bool SaveScreenshot(const std::string& path);

private:
    struct Instance {
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        glm::vec4 params{0.0f};   // x: lit, y: swell on, z: swell, w: ripple strength
        glm::vec4 effector{0.0f}; // xyz: where the mesh leans away from, w: lean strength
        glm::vec4 input{0.0f};    // the variant's input
        glm::vec4 shapes{0.0f};   // blend-shape weights 0..1, in the mesh's order
    };
    struct MeshItem {
        const GpuMesh* mesh;
        float depth; // along the camera's view
        Instance instance;
        int variant = 0;          // MeshVariants' id, 0 for the plain program
        bool twoSided = false;    // opaque: an open mesh or a mirrored placement, both faces show
        bool inView = true;       // inside the camera's frustum
        bool shadowInView = true; // opaque: its shadow can fall inside the frustum
    };
    // Uniform locations, looked up once when the programs are made.
    struct MeshUniforms {
        GLint viewProjection, lightViewProjection, lightDirection, lightColor, ambient, time, shadowTexel,
            shadowMap;
    };
    // A mesh program: one variant in one shadow mode, compiled when first used.
    struct MeshProgram {
        ShaderProgram program;
        MeshUniforms uniforms{};
        bool tried = false; // compiled, or failed and reported
    };
    // Opaque items are drawn in groups of one variant and one face culling, in this order.
    struct OpaqueGroup {
        int variant = 0;
        bool twoSided = false;
        std::size_t count = 0;
    };
    struct OutlineUniforms {
        GLint viewProjection, viewportSize;
    };
    struct ParticleUniforms {
        GLint viewProjection, cameraRight, cameraUp, towardCamera, sprites;
    };
    struct BillboardData { // one particle as uploaded
        glm::vec4 centreSize;
        glm::vec4 color;
        glm::vec4 uv; // the sprite's texture rectangle (left, top, right, bottom), or zero
    };
    struct Billboard {
        BillboardData shown;
        float depth;
    };
    struct ColoredVertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    // What every pass of a frame draws from: the camera, the light and the time.
    struct SceneView {
        glm::mat4 view{1.0f}, viewProjection{1.0f};
        glm::vec3 eyePosition{0.0f}, eyeRight{1, 0, 0}, eyeUp{0, 1, 0}, eyeForward{0, 0, 1};
        const Light* sun = nullptr;
        glm::vec3 lightDirection{0, -1, 0}; // the way the light travels
        glm::vec3 lightColor{0.0f};
        float time = 0.0f;                   // seconds, for the ripple and the bands
        int shadowMode = 0;                  // 0 none, 1 hard, 2 soft
        glm::mat4 lightViewProjection{1.0f}; // the shadow pass's, when there is one
    };
    // A run of the frame's uploaded instances.
    struct InstanceRange {
        std::size_t first = 0, count = 0;
    };
    // Where each pass's instances lie in the frame's instance buffer (AppendInstances's order).
    struct FrameInstances {
        InstanceRange opaque, transparent, outlines;
        InstanceRange closedCasters, openCasters; // shadow casters that skip their far faces, and not
    };

    bool MakePrograms();
    void MakeStreams(); // the instance, particle and line buffers and their vertex arrays
    void SyncScreen();
    SceneView ViewOf(const Camera& camera) const;

    // Collecting: one walk over the active objects of every loaded scene, sorting what draws into
    // the per-frame lists below (no per-type searches, and no allocation once they have grown).
    void CollectWorld(World& world);
    FrameInstances CollectScene(const Camera& camera, const SceneView& view);
    // `tint` multiplies what the renderer shows (a mesh particle's own colour); mesh renderers
    // pass `outlined` to get their outline when marked.
    void CollectMesh(const Renderer& renderer, const std::string& meshName, const glm::mat4& model,
                     const glm::mat4& view, glm::vec4 tint = glm::vec4(1.0f), bool outlined = false,
                     const SkinnedMeshRenderer* skin = nullptr);
    void CollectParticles(const glm::mat4& view);
    void CollectTrails(glm::vec3 cameraPosition, glm::vec3 cameraRight);
    // Appends `items` to the frame's instances in the order they are drawn.
    InstanceRange AppendInstances(const std::vector<MeshItem>& items);
    // Fills _visibleOpaque group by group, and _opaqueGroups with how many items each group has.
    void OrderOpaque();
    const GpuMesh* FindMesh(const std::string& name);

    // The passes, in drawing order.
    void DrawScene(const Camera& camera);
    int ShadowModeOf(const SceneView& view) const;
    // Renders the casters into the shadow map; returns the light's view-projection.
    glm::mat4 DrawShadowPass(const SceneView& view, const FrameInstances& instances);
    void DrawOpaquePass(const SceneView& view, const FrameInstances& instances);
    void DrawOutlinePass(const SceneView& view, InstanceRange outlines);
    void DrawTransparentPass(const SceneView& view, InstanceRange transparent);
    void DrawParticlePass(const SceneView& view);
    // The trails' ribbons (the first `trailVertices` of _colored), then the debug lines.
    void DrawLinePass(const SceneView& view, std::size_t trailVertices);
    void DrawUiPass();
    void DrawDebugPanelPass(glm::ivec2 size);

    // The program of `variant` in `shadowMode`, compiled if it was not yet; the plain program's
    // when the variant is not registered or did not compile; nullptr when neither compiles.
    const MeshProgram* MeshProgramFor(int variant, int shadowMode);
    // From the second frame on, compiles one registered variant a frame that no draw has needed
    // yet, in the shadow mode the last scene was drawn in: so a variant's first draw in play
    // does not wait for its compile, and the first frame waits for none.
    void WarmOneVariant();
    // Binds the program of `variant` and sets the view's values in it; false when there is none.
    bool UseMeshProgram(const SceneView& view, int variant);
    // Draws the instances of `range`, one instanced call per run of one mesh; given a view, also
    // per run of one variant, binding each run's program.
    void DrawMeshRuns(InstanceRange range, const SceneView* view = nullptr);

    GlContext& _context;
    bool _ready = false;
    RenderTarget _target;
    std::unique_ptr<MeshRegistry> _meshes;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<ShadowMap> _shadows;
    ShaderProgram _depthProgram;
    std::vector<std::array<MeshProgram, 3>> _meshPrograms; // by variant id, then shadow mode
    unsigned _variantsGeneration = 0;                      // MeshVariants' when they were made
    int _framesRendered = 0;                               // for WarmOneVariant, up to 2
    int _lastShadowMode = -1;                              // the main view's, -1 before a scene
    ShaderProgram _outlineProgram;
    ShaderProgram _particleProgram;
    ShaderProgram _coloredProgram;
    GLuint _instanceBuffer = 0;
    GLuint _particleArray = 0;
    GLuint _particleCorners = 0;
    GLuint _particleBuffer = 0;
    GLuint _coloredArray = 0;
    GLuint _coloredBuffer = 0;
    FrameStats _stats;
    OutlineUniforms _outlineUniforms{};
    ParticleUniforms _particleUniforms{};
    GLint _depthLightViewProjection = -1;
    GLint _coloredViewProjection = -1;

    // Per-frame lists, cleared and refilled without giving back their memory.
    std::vector<MeshItem> _opaque;
    std::vector<MeshItem> _transparent;
    std::vector<MeshItem> _outlines;
    std::vector<MeshItem> _visibleOpaque;        // _opaque in view, in drawing order
    std::vector<MeshItem> _shadowCasters;        // _opaque whose shadow can reach the view, by mesh
    std::size_t _closedCasters = 0;              // how many of them, first, skip their far faces
    Frustum _frustum;                            // the main camera's, this frame
    glm::vec3 _lightTravel{0, -1, 0};            // the sun's direction, this frame
    bool _outlinesOn = false;                    // the main camera's outline effect, this frame
    std::vector<Instance> _instances;            // opaque then transparent, as uploaded
    std::vector<const GpuMesh*> _instanceMeshes; // the mesh of each instance
    std::vector<int> _instanceVariants;          // the variant of each instance
    std::vector<OpaqueGroup> _opaqueGroups;      // _visibleOpaque's groups, in drawing order
    std::vector<Billboard> _billboards;
    const SpriteSheet* _particleSprites = nullptr; // this frame's sheet for particle sprites
    GLuint _particleTexture = 0;                   // its texture (the UI's), 0 without one
    std::vector<BillboardData> _billboardData;
    std::vector<ColoredVertex> _colored;
    std::vector<const MeshRenderer*> _meshRenderers;
    std::vector<const SkinnedMeshRenderer*> _skinnedRenderers;
    std::vector<const ParticleSystem*> _particleSystems;
    std::vector<const TrailRenderer*> _trails;
    const Light* _sun = nullptr;                       // the first enabled directional light met
    std::set<std::string, std::less<>> _missingMeshes; // reported once each
};

} // namespace engine::gles3
