#include "engine/render/gles3/Gles3Renderer.h"

// Sections: making the programs and the streams; the frame; collecting what draws; the passes
// (shadow, opaque, outlines, transparent, particles, lines, UI, debug panel).

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/MeshEffects.h"
#include "engine/render/MeshVariants.h"
#include "engine/render/Outline.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gles3/Shaders.h"
#include "engine/render/gles3/VertexLayout.h"
#include "engine/time/Time.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace engine::gles3 {
namespace {

int ColorId() {
    static const int id = ShaderProperty::ToId("_Color");
    return id;
}
int AlphaId() {
    static const int id = ShaderProperty::ToId("_Alpha");
    return id;
}
// The vertex stage's effect inputs of an instance, from the properties its material's shader
// declares (MeshEffects.h): params y swell on, z swell, w ripple; effector; the variant's input.
// Returns the variant it is drawn with: the declared one, but the plain program where the variant
// idles at a zero input.
int ReadEffects(const Renderer& renderer, glm::vec4& params, glm::vec4& effector, glm::vec4& input) {
    const MeshEffectProperties& e = renderer.SharedMaterial()->Effects();
    params.y = renderer.EffectiveFloat(e.swellOn);
    params.z = renderer.EffectiveFloat(e.swell);
    params.w = e.rippleScale * glm::length(glm::vec2(renderer.EffectiveVector(e.ripple)));
    effector =
        glm::vec4(glm::vec3(renderer.EffectiveVector(e.leanFrom)), renderer.EffectiveFloat(e.leanStrength));
    if (e.variant == 0) {
        return 0;
    }
    input = renderer.EffectiveVector(e.variantInput);
    const MeshVariant* variant = MeshVariants::Find(e.variant);
    if (!variant || (variant->idleAtZeroInput && input == glm::vec4(0.0f))) {
        return 0;
    }
    return e.variant;
}

// What a renderer shows: the "_Color" override or its material's colour, its alpha times the
// "_Alpha" float that the override, else the material, sets (1 when neither does).
glm::vec4 ShownColor(const Renderer& renderer) {
    // The renderer must have a shared material, as it is dereferenced here and in ShaderNameHas.
    const Material& material = *renderer.SharedMaterial();
    const PropertySet& overrides = renderer.Overrides();
    glm::vec4 color = overrides.Vector(ColorId()).value_or(material.Color());
    // An override replaces the material's "_Alpha", while either one multiplies the colour's own
    // alpha. A colour alpha of 0.8 with an override of 0.5 shows at 0.4, whatever the material's
    // float says.
    if (auto alpha = overrides.Float(AlphaId())) {
        color.a *= *alpha;
    } else if (material.HasProperty(AlphaId())) {
        color.a *= material.GetFloat(AlphaId());
    }
    return color;
}

// A case-sensitive substring test, so one name can match several words: "Unlit/Transparent" is
// both unlit and transparent.
bool ShaderNameHas(const Renderer& renderer, std::string_view word) {
    return renderer.SharedMaterial()->Shader().find(word) != std::string::npos;
}

// The z of the point in view space, used only as a sort key. The sorts draw larger values first,
// which is far to near as long as the view matrix makes z grow away from the camera.
float ViewDepth(const glm::mat4& view, glm::vec3 world) {
    return (view * glm::vec4(world, 1.0f)).z;
}

// Whether a mesh item is in the view and whether its shadow can reach it. The bounds widen for
// what the vertex stage does: the swell scales towards the origin (so the origin joins
// the box), the ripple pushes along the normals by its strength, and the lean goes up to
// strength times height sideways.
template <class Item, class Mesh>
void Place(Item& item, const Mesh& mesh, const Frustum& frustum, glm::vec3 lightTravel) {
    glm::vec3 lo = mesh.boundsMin;
    glm::vec3 hi = mesh.boundsMax;
    if (item.instance.params.y != 0.0f) {
        lo = glm::min(lo, glm::vec3(0.0f));
        hi = glm::max(hi, glm::vec3(0.0f));
    }
    glm::vec3 center, extents;
    Frustum::WorldBox(item.instance.model, lo, hi, std::abs(item.instance.params.w), center, extents);
    if (const float strength = std::abs(item.instance.effector.w); strength > 0.0f) {
        const float height = std::max(center.y + extents.y - item.instance.model[3].y, 0.0f);
        extents.x += strength * height;
        extents.z += strength * height;
    }
    item.inView = frustum.Intersects(center, extents);
    item.shadowInView = item.inView || frustum.IntersectsSwept(center, extents, lightTravel);
}

// The quad the particles are drawn on, as a triangle strip of corners.
constexpr float QUAD_CORNERS[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};

} // namespace

Gles3Renderer::Gles3Renderer(GlContext& context) : _context(context) {
    if (!_context.MakeCurrent()) {
        Log::Error("renderer: the GL context could not be made current");
        return;
    }
    _meshes = std::make_unique<MeshRegistry>();
    _ui = std::make_unique<UiRenderer>();
    _shadows = std::make_unique<ShadowMap>();
    _ready = MakePrograms() && _ui->Valid();
    MakeStreams();
    _ready = _ready && _target.Resize(_context.DrawableSize());
    if (!_ready) {
        Log::Error("renderer: not ready, frames will not be drawn");
    }
    SyncScreen();
}

// The mesh programs are made as first drawn (MeshProgramFor) or warmed ahead (WarmOneVariant).
bool Gles3Renderer::MakePrograms() {
    _depthProgram =
        ShaderProgram("depth", shaders::MeshVertexSource(shaders::DEPTH_VERTEX), shaders::DEPTH_FRAGMENT);
    _depthLightViewProjection = _depthProgram.Uniform("uLightViewProjection");
    _outlineProgram = ShaderProgram("outline", shaders::MeshVertexSource(shaders::OUTLINE_VERTEX),
                                    shaders::COLORED_FRAGMENT);
    _outlineUniforms = {_outlineProgram.Uniform("uViewProjection"), _outlineProgram.Uniform("uViewportSize")};
    _particleProgram = ShaderProgram("particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT);
    _particleUniforms = {_particleProgram.Uniform("uViewProjection"),
                         _particleProgram.Uniform("uCameraRight"), _particleProgram.Uniform("uCameraUp"),
                         _particleProgram.Uniform("uTowardCamera"), _particleProgram.Uniform("uSprites")};
    _coloredProgram = ShaderProgram("colored", shaders::COLORED_VERTEX, shaders::COLORED_FRAGMENT);
    _coloredViewProjection = _coloredProgram.Uniform("uViewProjection");
    return _depthProgram.Valid() && _outlineProgram.Valid() && _particleProgram.Valid() &&
           _coloredProgram.Valid();
}

void Gles3Renderer::MakeStreams() {
    glGenBuffers(1, &_instanceBuffer);

    glGenBuffers(1, &_particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, _particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(QUAD_CORNERS), QUAD_CORNERS, GL_STATIC_DRAW);
    glGenBuffers(1, &_particleBuffer);
    constexpr VertexAttribute CORNER[] = {{0, 2, GL_FLOAT, 0}};
    _particleArray = CreateVertexArray(_particleCorners, 0, CORNER, 0);
    // Per particle: centre and size, colour, sprite rectangle.
    constexpr VertexAttribute PARTICLE[] = {{1, 4, GL_FLOAT, offsetof(BillboardData, centreSize)},
                                            {2, 4, GL_FLOAT, offsetof(BillboardData, color)},
                                            {3, 4, GL_FLOAT, offsetof(BillboardData, uv)}};
    glBindVertexArray(_particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    PointAttributes(PARTICLE, sizeof(BillboardData), 0, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glGenBuffers(1, &_coloredBuffer);
    constexpr VertexAttribute COLORED[] = {{0, 3, GL_FLOAT, offsetof(ColoredVertex, position)},
                                           {1, 4, GL_FLOAT, offsetof(ColoredVertex, color)}};
    _coloredArray = CreateVertexArray(_coloredBuffer, 0, COLORED, sizeof(ColoredVertex));
}

Gles3Renderer::~Gles3Renderer() {
    if (!_context.MakeCurrent()) {
        return; // the context is gone; its objects went with it
    }
    // GL ignores the name 0 in these calls, so this also works when the constructor returned
    // before making any buffers.
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_particleArray);
    glDeleteBuffers(1, &_particleCorners);
    glDeleteBuffers(1, &_particleBuffer);
    glDeleteVertexArrays(1, &_coloredArray);
    glDeleteBuffers(1, &_coloredBuffer);
}

void Gles3Renderer::SyncScreen() {
    if (!SyncScreenSize) {
        return;
    }
    // A window can report a size of 0, for instance when minimised. Clamping to 1 keeps width over
    // height a valid aspect ratio.
    const glm::ivec2 size = glm::max(_context.DrawableSize(), glm::ivec2(1));
    // Screen::Set runs only on a real change, and it passes the current DPI back so that only the
    // size changes.
    if (size.x != Screen::Width() || size.y != Screen::Height()) {
        Screen::Set(size.x, size.y, Screen::Dpi());
    }
}

// Events are polled first so that a resize arriving now already counts in this frame's screen
// size.
void Gles3Renderer::BeginFrame() {
    _context.PollEvents();
    SyncScreen();
}

void Gles3Renderer::Render() {
    if (!_ready || !_context.MakeCurrent()) {
        return;
    }
    const glm::ivec2 size = glm::max(_context.DrawableSize(), glm::ivec2(1));
    if (!_target.Resize(size)) {
        return;
    }
    if (_shadows->Size() != std::clamp(ShadowMapSize, 64, 4096)) {
        _shadows = std::make_unique<ShadowMap>(ShadowMapSize); // before binding the target: it binds its own
    }
    _stats = {};
    _target.Bind();
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(ClearColor.r, ClearColor.g, ClearColor.b, ClearColor.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
            GL_STENCIL_BUFFER_BIT); // all of the depth buffer at once
    if (World::Current()) {
        if (const Camera* camera = Camera::Main()) {
            DrawScene(*camera);
        }
        DrawUiPass();
    }
    DrawDebugPanelPass(size);
    if (_context.HasWindow()) {
        _target.BlitToDefault(size);
        _context.Present();
    }
    WarmOneVariant();
}

const GpuMesh* Gles3Renderer::FindMesh(const std::string& name) {
    const GpuMesh* mesh = _meshes->Find(name);
    // insert().second is true only the first time a name is added, which limits the warning to one
    // per name. The lookup itself runs on every call, so a mesh registered later starts drawing
    // without further steps.
    if (!mesh && _missingMeshes.insert(name).second) {
        Log::Warning(fmt::format("renderer: no mesh named \"{}\"; its renderers draw nothing", name));
    }
    return mesh;
}

void Gles3Renderer::CollectMesh(const Renderer& renderer, const std::string& meshName, const glm::mat4& model,
                                const glm::mat4& view, glm::vec4 tint, bool outlined,
                                const SkinnedMeshRenderer* skin) {
    const GpuMesh* mesh = FindMesh(meshName);
    if (!mesh) {
        return;
    }
    const glm::vec4 color = ShownColor(renderer) * tint;
    if (color.a <= 0.0f) {
        return;
    }
    MeshItem item{mesh, ViewDepth(view, glm::vec3(model[3])), {model, color}};
    item.instance.params.x = ShaderNameHas(renderer, "Unlit") ? 0.0f : 1.0f;
    item.variant = ReadEffects(renderer, item.instance.params, item.instance.effector, item.instance.input);
    item.twoSided = !mesh->closed || glm::determinant(glm::mat3(model)) < 0.0f;
    Place(item, *mesh, _frustum, _lightTravel);
    if (skin) {
        for (std::size_t k = 0; k < mesh->blendShapes.size() && k < 4; ++k) {
            const int index = skin->GetBlendShapeIndex(mesh->blendShapes[k]);
            item.instance.shapes[static_cast<int>(k)] = skin->GetBlendShapeWeight(index) / 100.0f;
        }
    }
    if (color.a < 1.0f || ShaderNameHas(renderer, "Transparent")) {
        if (item.inView) {
            _transparent.push_back(item);
        } else {
            ++_stats.culledInstances;
        }
    } else {
        _opaque.push_back(item);
    }
    if (outlined && _outlinesOn && renderer.OutlineEnabled()) {
        const Outline* look = renderer.GetGameObject().GetComponentInParent<Outline>();
        item.instance.color = look ? look->Color : glm::vec4(1.0f);
        item.instance.params = glm::vec4(look ? look->Width : 2.0f, 0.0f, 0.0f, 0.0f);
        item.instance.effector = glm::vec4(0.0f);
        item.instance.input = glm::vec4(0.0f);
        _outlines.push_back(item);
    }
}

void Gles3Renderer::CollectParticles(const glm::mat4& view) {
    for (const ParticleSystem* system : _particleSystems) {
        if (system->ParticleCount() == 0) {
            continue;
        }
        const auto* renderer = system->GetGameObject().GetComponent<ParticleSystemRenderer>();
        if (!renderer || !renderer->Visible()) {
            continue;
        }
        const glm::vec4 tint = ShownColor(*renderer);
        if (renderer->RenderMode == ParticleRenderMode::Mesh) {
            for (const Particle& particle : system->Particles()) {
                const glm::vec3 at = system->WorldPosition(particle);
                const glm::mat4 model =
                    glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(particle.Size));
                CollectMesh(*renderer, renderer->Mesh, model, view, particle.Color);
            }
            continue;
        }
        glm::vec4 uv(0.0f);
        if (!renderer->Sprite.empty() && _particleSprites) {
            if (const Sprite* sprite = _particleSprites->Find(renderer->Sprite)) {
                uv = _particleSprites->Uv(*sprite);
            }
        }
        for (const Particle& particle : system->Particles()) {
            glm::vec4 color = particle.Color * tint;
            const float life =
                particle.Lifetime > 0.0f ? std::clamp(particle.Age / particle.Lifetime, 0.0f, 1.0f) : 0.0f;
            if (renderer->FadeOut) {
                color.a *= 1.0f - life;
            }
            const float size = particle.Size * renderer->SizeScale * (1.0f + renderer->GrowOverLife * life);
            if (color.a <= 0.0f || size <= 0.0f) {
                continue;
            }
            const glm::vec3 at = system->WorldPosition(particle);
            _billboards.push_back({{glm::vec4(at, size), color, uv}, ViewDepth(view, at)});
        }
    }
}

void Gles3Renderer::CollectTrails(glm::vec3 cameraPosition, glm::vec3 cameraRight) {
    for (const TrailRenderer* trail : _trails) {
        const auto points = trail->Points();
        // A ribbon needs two points, and this also keeps the division by n - 1 below away from
        // zero.
        if (points.size() < 2) {
            continue;
        }
        const glm::vec4 color = ShownColor(*trail);
        if (color.a <= 0.0f) {
            continue;
        }
        const std::size_t n = points.size();
        // Each point's two ribbon edges: across the trail's direction and the view to the camera.
        auto edges = [&](std::size_t i, glm::vec3& left, glm::vec3& right) {
            const glm::vec3 p = points[i].Position;
            // The direction at a point runs from its previous to its next neighbour, which smooths
            // the bends. Clamping the indices makes it one-sided at the ends: with 5 points, point
            // 0 uses points 1 and 0, and point 4 uses points 4 and 3.
            const glm::vec3 along =
                points[std::min(i + 1, n - 1)].Position - points[i > 0 ? i - 1 : 0].Position;
            glm::vec3 side = glm::cross(along, cameraPosition - p);
            // The cross product vanishes when neighbouring points coincide or the trail runs
            // straight at the camera. Normalising it would then give NaN positions, so the
            // camera's right axis stands in.
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : cameraRight;
            const float t = static_cast<float>(i) / static_cast<float>(n - 1); // 0 oldest, 1 newest
            // The newest point gets StartWidth and the oldest EndWidth. With StartWidth 0.4,
            // EndWidth 0 and 5 points, point 1 has t = 0.25 and width 0.1, so each edge lies 0.05
            // from the centre.
            const float width = trail->EndWidth + (trail->StartWidth - trail->EndWidth) * t;
            left = p - side * (0.5f * width);
            right = p + side * (0.5f * width);
        };
        glm::vec3 left0, right0, left1, right1;
        edges(0, left0, right0);
        for (std::size_t i = 1; i < n; ++i) {
            edges(i, left1, right1);
            // Two triangles per segment, six vertices, so 5 points add 24. The far edge is carried
            // over as the next segment's near edge, which leaves no gaps between segments.
            _colored.insert(_colored.end(), {{left0, color},
                                             {right0, color},
                                             {right1, color},
                                             {left0, color},
                                             {right1, color},
                                             {left1, color}});
            left0 = left1;
            right0 = right1;
        }
        _stats.trailSegments += static_cast<int>(n - 1);
    }
}

void Gles3Renderer::CollectWorld(World& world) {
    _meshRenderers.clear();
    _skinnedRenderers.clear();
    _particleSystems.clear();
    _trails.clear();
    _sun = nullptr;
    // Listed means enabled on an active object; what is being destroyed waits for its OnDisable.
    const auto drawable = [&world](const Component& c, const World* of) {
        return of == &world && !c.IsBeingDestroyed() && !c.GetGameObject().IsBeingDestroyed();
    };
    for (const auto& entry : EnabledRegistry<Renderer>::Entries()) {
        const Renderer& r = *entry.item;
        if (!drawable(r, entry.world)) {
            continue;
        }
        switch (r.GetKind()) {
        case Renderer::Kind::Mesh:
            _meshRenderers.push_back(static_cast<const MeshRenderer*>(&r));
            break;
        case Renderer::Kind::SkinnedMesh:
            if (const auto* skinned = static_cast<const SkinnedMeshRenderer*>(&r); !skinned->Mesh().empty()) {
                _skinnedRenderers.push_back(skinned);
            }
            break;
        case Renderer::Kind::Trail:
            _trails.push_back(static_cast<const TrailRenderer*>(&r));
            break;
        case Renderer::Kind::Other:
            // A particle system's renderer: the system on the same object draws through it.
            if (dynamic_cast<const ParticleSystemRenderer*>(&r)) {
                const auto* system = r.GetGameObject().GetComponent<ParticleSystem>();
                if (system && system->Enabled() && !system->IsBeingDestroyed()) {
                    _particleSystems.push_back(system);
                }
            }
            break;
        }
    }
    for (const auto& entry : EnabledRegistry<Light>::Entries()) {
        if (drawable(*entry.item, entry.world) && entry.item->Type == LightType::Directional) {
            _sun = entry.item;
            break;
        }
    }
}

Gles3Renderer::InstanceRange Gles3Renderer::AppendInstances(const std::vector<MeshItem>& items) {
    const InstanceRange range{_instances.size(), items.size()};
    for (const MeshItem& item : items) {
        _instances.push_back(item.instance);
        _instanceMeshes.push_back(item.mesh);
        _instanceVariants.push_back(item.variant);
    }
    return range;
}

// The opaque meshes in view, in groups of one variant (the plain program first) and one face
// culling (the closed meshes skip their inside faces), by mesh (one instanced draw a mesh, the
// latest registered first: GpuMesh::order), and
// each mesh's instances nearest first, so the depth test turns away what they hide before it is
// shaded. The shadow casters go by mesh, the closed ones first.
void Gles3Renderer::OrderOpaque() {
    _visibleOpaque.clear();
    _shadowCasters.clear();
    for (const MeshItem& item : _opaque) {
        if (item.inView) {
            _visibleOpaque.push_back(item);
        } else {
            ++_stats.culledInstances;
        }
        if (item.shadowInView) {
            _shadowCasters.push_back(item);
        }
    }
    std::sort(_shadowCasters.begin(), _shadowCasters.end(), [](const MeshItem& a, const MeshItem& b) {
        return a.twoSided != b.twoSided ? b.twoSided : a.mesh->order > b.mesh->order;
    });
    _closedCasters = 0;
    while (_closedCasters < _shadowCasters.size() && !_shadowCasters[_closedCasters].twoSided) {
        ++_closedCasters;
    }
    std::sort(_visibleOpaque.begin(), _visibleOpaque.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.variant != b.variant) {
            return a.variant < b.variant;
        }
        if (a.twoSided != b.twoSided) {
            return b.twoSided;
        }
        return a.mesh != b.mesh ? a.mesh->order > b.mesh->order : a.depth < b.depth;
    });
    _opaqueGroups.clear();
    for (const MeshItem& item : _visibleOpaque) {
        if (_opaqueGroups.empty() || _opaqueGroups.back().variant != item.variant ||
            _opaqueGroups.back().twoSided != item.twoSided) {
            _opaqueGroups.push_back({item.variant, item.twoSided, 0});
        }
        ++_opaqueGroups.back().count;
    }
}

Gles3Renderer::SceneView Gles3Renderer::ViewOf(const Camera& camera) const {
    SceneView v;
    v.view = camera.ViewMatrix();
    v.viewProjection = camera.ProjectionMatrix() * v.view;
    const Transform& eye = camera.GetTransform();
    v.eyePosition = eye.Position();
    v.eyeRight = eye.Right();
    v.eyeUp = eye.Up();
    v.eyeForward = eye.Forward();
    v.sun = _sun;
    if (_sun) {
        v.lightDirection = glm::normalize(_sun->GetTransform().Forward());
        v.lightColor = glm::vec3(_sun->Color) * _sun->Intensity;
    }
    v.time = static_cast<float>(Time::RealtimeSinceStartup());
    return v;
}

// Everything the passes draw, from the world's registrations: the meshes by kind (each culled
// against the view), the particles, the trails, sorted as their passes want them, with the
// meshes' instances laid out in one buffer (opaque, transparent, outlines, shadow casters).
Gles3Renderer::FrameInstances Gles3Renderer::CollectScene(const Camera& camera, const SceneView& view) {
    _opaque.clear();
    _transparent.clear();
    _outlines.clear();
    _billboards.clear();
    _colored.clear();
    const auto* effect = camera.GetGameObject().GetComponent<OutlineEffect>();
    _outlinesOn = effect && effect->IsActiveAndEnabled();
    _frustum = Frustum(view.viewProjection);
    _lightTravel = view.lightDirection;
    for (const MeshRenderer* renderer : _meshRenderers) {
        CollectMesh(*renderer, renderer->Mesh(), renderer->GetTransform().LocalToWorldMatrix(), view.view,
                    glm::vec4(1.0f), true);
    }
    for (const SkinnedMeshRenderer* renderer : _skinnedRenderers) {
        CollectMesh(*renderer, renderer->Mesh(), renderer->GetTransform().LocalToWorldMatrix(), view.view,
                    glm::vec4(1.0f), false, renderer);
    }
    _particleSprites = _ui->SpriteTexture(&_particleTexture);
    CollectParticles(view.view);
    CollectTrails(view.eyePosition, view.eyeRight);

    // Transparent far to near; outlines by mesh; opaque by group and mesh (OrderOpaque).
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
    std::sort(_outlines.begin(), _outlines.end(),
              [](const MeshItem& a, const MeshItem& b) { return a.mesh->order > b.mesh->order; });
    FrameInstances frame;
    OrderOpaque();
    _instances.clear();
    _instanceMeshes.clear();
    _instanceVariants.clear();
    frame.opaque = AppendInstances(_visibleOpaque);
    frame.transparent = AppendInstances(_transparent);
    frame.outlines = AppendInstances(_outlines);
    const InstanceRange casters = AppendInstances(_shadowCasters);
    frame.closedCasters = {casters.first, _closedCasters};
    frame.openCasters = {casters.first + _closedCasters, casters.count - _closedCasters};
    return frame;
}

void Gles3Renderer::DrawScene(const Camera& camera) {
    CollectWorld(*World::Current());
    SceneView view = ViewOf(camera);
    const FrameInstances instances = CollectScene(camera, view);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    if (!_instances.empty()) {
        _stats.meshInstances = static_cast<int>(instances.opaque.count + instances.transparent.count);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                     _instances.data(), GL_STREAM_DRAW);
        glDisable(GL_BLEND);
        view.shadowMode = ShadowModeOf(view);
        _lastShadowMode = view.shadowMode;
        if (view.shadowMode != 0) {
            view.lightViewProjection = DrawShadowPass(view, instances);
        }
        DrawOpaquePass(view, instances);
        DrawOutlinePass(view, instances.outlines);
        DrawTransparentPass(view, instances.transparent);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawParticlePass(view);
    const std::size_t trailVertices = _colored.size();
    DrawLinePass(view, trailVertices);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

int Gles3Renderer::ShadowModeOf(const SceneView& view) const {
    if (!view.sun || !_shadows->Valid() || _opaque.empty()) {
        return 0;
    }
    return view.sun->Shadows == LightShadows::Hard   ? 1
           : view.sun->Shadows == LightShadows::Soft ? (HardShadowsOnly ? 1 : 2)
                                                     : 0;
}

// Inputs: the opaque meshes (all of them fit the map) and the casters among them.
glm::mat4 Gles3Renderer::DrawShadowPass(const SceneView& view, const FrameInstances& instances) {
    // Fitted around every opaque mesh, seen or not, so what the camera sees does not move the
    // shadow map's texels.
    _shadows->BeginFit(view.lightDirection);
    for (const MeshItem& item : _opaque) {
        _shadows->Fit(item.instance.model, item.mesh->boundsMin, item.mesh->boundsMax);
    }
    const glm::mat4 lightViewProjection = _shadows->ViewProjection();
    _shadows->BeginDepthPass();
    // Slope-scaled offset keeps lit surfaces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(_depthProgram.Id());
    glUniformMatrix4fv(_depthLightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // A closed mesh's faces turned away from the light lie behind its faces towards it, so they
    // hardly ever set the map's depth; only at grazing silhouettes, where the slope offset pushed
    // a near face back, did a far face win a texel (a shadow's edge moves by a texel there). The
    // light's view is left-handed like the camera's: outside faces wind clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    DrawMeshRuns(instances.closedCasters);
    glDisable(GL_CULL_FACE);
    DrawMeshRuns(instances.openCasters);
    _stats.shadowCasters = static_cast<int>(instances.closedCasters.count + instances.openCasters.count);
    glDisable(GL_POLYGON_OFFSET_FILL);
    _target.Bind();
    glViewport(0, 0, _target.Size().x, _target.Size().y);
    return lightViewProjection;
}

// Inputs: the view (with the shadow pass's light view-projection) and the opaque instances, by
// group (_opaqueGroups).
void Gles3Renderer::DrawOpaquePass(const SceneView& view, const FrameInstances& instances) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadows->Texture());
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    // Closed meshes show only their outside, which winds clockwise on screen (MeshData.h).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    std::size_t first = instances.opaque.first;
    for (const OpaqueGroup& group : _opaqueGroups) {
        if (group.twoSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        if (UseMeshProgram(view, group.variant)) {
            DrawMeshRuns({first, group.count});
        }
        first += group.count;
    }
    glDisable(GL_CULL_FACE);
}

// The rims are back faces: the meshes' own front faces, drawn before, cover all but the part
// that sticks out past their silhouettes.
void Gles3Renderer::DrawOutlinePass(const SceneView& view, InstanceRange outlines) {
    if (outlines.count == 0) {
        return;
    }
    glUseProgram(_outlineProgram.Id());
    glUniformMatrix4fv(_outlineUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform2f(_outlineUniforms.viewportSize, static_cast<float>(_target.Size().x),
                static_cast<float>(_target.Size().y));
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    DrawMeshRuns(outlines);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
}

// Far to near over what the opaque pass drew, testing depth without writing it, each run with its
// variant's program.
void Gles3Renderer::DrawTransparentPass(const SceneView& view, InstanceRange transparent) {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Only the near faces of a see-through mesh blend over what is behind it; meshes wind so that
    // their outside faces appear clockwise on screen (MeshData.h).
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    DrawMeshRuns(transparent, &view);
    glDisable(GL_CULL_FACE);
}

// Inputs: the view and the frame's billboards, blended without depth writes.
void Gles3Renderer::DrawParticlePass(const SceneView& view) {
    if (_billboards.empty()) {
        return;
    }
    std::stable_sort(_billboards.begin(), _billboards.end(),
                     [](const Billboard& a, const Billboard& b) { return a.depth > b.depth; });
    _billboardData.clear();
    for (const Billboard& b : _billboards) {
        _billboardData.push_back(b.shown);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_billboardData.size() * sizeof(BillboardData)),
                 _billboardData.data(), GL_STREAM_DRAW);
    glUseProgram(_particleProgram.Id());
    const ParticleUniforms& u = _particleUniforms;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(u.cameraRight, 1, glm::value_ptr(view.eyeRight));
    glUniform3fv(u.cameraUp, 1, glm::value_ptr(view.eyeUp));
    const glm::vec3 toward = -view.eyeForward;
    glUniform3fv(u.towardCamera, 1, glm::value_ptr(toward));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _particleTexture);
    glUniform1i(u.sprites, 0);
    glBindVertexArray(_particleArray);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_billboards.size()));
    ++_stats.drawCalls;
    _stats.particles += static_cast<int>(_billboards.size());
}

// Inputs: the view, the trails' triangles collected into _colored and the debug lines of now.
void Gles3Renderer::DrawLinePass(const SceneView& view, std::size_t trailVertices) {
    for (const DebugLine& line : DebugDraw::Lines()) {
        _colored.push_back({line.from, line.color});
        _colored.push_back({line.to, line.color});
    }
    if (_colored.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _coloredBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_colored.size() * sizeof(ColoredVertex)),
                 _colored.data(), GL_STREAM_DRAW);
    glUseProgram(_coloredProgram.Id());
    glUniformMatrix4fv(_coloredViewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glBindVertexArray(_coloredArray);
    if (trailVertices > 0) {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailVertices));
        ++_stats.drawCalls;
    }
    if (_colored.size() > trailVertices) {
        glDrawArrays(GL_LINES, static_cast<GLint>(trailVertices),
                     static_cast<GLsizei>(_colored.size() - trailVertices));
        ++_stats.drawCalls;
    }
}

void Gles3Renderer::DrawUiPass() {
    _ui->Draw({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, _stats);
}

void Gles3Renderer::DrawDebugPanelPass(glm::ivec2 size) {
    if (AfterUi) {
        AfterUi(size);
    }
}

const Gles3Renderer::MeshProgram* Gles3Renderer::MeshProgramFor(int variant, int shadowMode) {
    if (_variantsGeneration != MeshVariants::Generation()) {
        _meshPrograms.resize(1); // the plain program's stay: they depend on no registration
        _variantsGeneration = MeshVariants::Generation();
    }
    const MeshVariant* registered = MeshVariants::Find(variant);
    if (!registered) {
        variant = 0;
    }
    if (static_cast<std::size_t>(variant) >= _meshPrograms.size()) {
        _meshPrograms.resize(static_cast<std::size_t>(variant) + 1);
    }
    static constexpr const char* SHADOW_NAMES[] = {"no shadows", "hard shadows", "soft shadows"};
    MeshProgram& p = _meshPrograms[static_cast<std::size_t>(variant)][static_cast<std::size_t>(shadowMode)];
    if (!p.tried) {
        p.tried = true;
        std::string defines = fmt::format("#define SHADOW_MODE {}\n", shadowMode);
        std::string name = fmt::format("mesh ({})", SHADOW_NAMES[shadowMode]);
        std::string_view vertex, fragment;
        if (registered) {
            defines += registered->defines;
            name = fmt::format("mesh variant \"{}\" ({})", registered->name, SHADOW_NAMES[shadowMode]);
            vertex = registered->vertex;
            fragment = registered->fragment;
        }
        p.program = ShaderProgram(std::move(name), shaders::MeshVariantVertexSource(vertex, defines),
                                  shaders::MeshVariantFragmentSource(fragment, defines));
        const ShaderProgram& m = p.program;
        p.uniforms = {m.Uniform("uViewProjection"), m.Uniform("uLightViewProjection"),
                      m.Uniform("uLightDirection"), m.Uniform("uLightColor"),
                      m.Uniform("uAmbient"),        m.Uniform("uTime"),
                      m.Uniform("uShadowTexel"),    m.Uniform("uShadowMap")};
        if (!m.Valid()) {
            Log::Error(fmt::format("renderer: {} did not compile; {}", m.Name(),
                                   variant != 0 ? "its meshes are drawn plain" : "meshes are not drawn"));
        }
    }
    if (p.program.Valid()) {
        return &p;
    }
    return variant != 0 ? MeshProgramFor(0, shadowMode) : nullptr;
}

void Gles3Renderer::WarmOneVariant() {
    if (_framesRendered < 2) {
        ++_framesRendered;
    }
    if (_framesRendered < 2 || _lastShadowMode < 0) {
        return;
    }
    const bool stale = _variantsGeneration != MeshVariants::Generation();
    for (int id = 1; MeshVariants::Find(id); ++id) {
        const auto slot = static_cast<std::size_t>(id);
        if (stale || slot >= _meshPrograms.size() ||
            !_meshPrograms[slot][static_cast<std::size_t>(_lastShadowMode)].tried) {
            MeshProgramFor(id, _lastShadowMode);
            return;
        }
    }
}

bool Gles3Renderer::UseMeshProgram(const SceneView& view, int variant) {
    const MeshProgram* p = MeshProgramFor(variant, view.shadowMode);
    if (!p) {
        return false;
    }
    const MeshUniforms& u = p->uniforms;
    glUseProgram(p->program.Id());
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(view.lightViewProjection));
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(view.lightDirection));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(view.lightColor));
    glUniform3fv(u.ambient, 1, glm::value_ptr(AmbientColor));
    glUniform1f(u.time, view.time);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(_shadows->Size()));
    glUniform1i(u.shadowMap, 1);
    return true;
}

void Gles3Renderer::DrawMeshRuns(InstanceRange range, const SceneView* view) {
    // Per instance: the model matrix's columns, colour, parameters, lean, variant input, shape
    // weights.
    static constexpr VertexAttribute INSTANCE[] = {
        {3, 4, GL_FLOAT, offsetof(Instance, model)},
        {4, 4, GL_FLOAT, offsetof(Instance, model) + sizeof(glm::vec4)},
        {5, 4, GL_FLOAT, offsetof(Instance, model) + 2 * sizeof(glm::vec4)},
        {6, 4, GL_FLOAT, offsetof(Instance, model) + 3 * sizeof(glm::vec4)},
        {7, 4, GL_FLOAT, offsetof(Instance, color)},
        {8, 4, GL_FLOAT, offsetof(Instance, params)},
        {9, 4, GL_FLOAT, offsetof(Instance, effector)},
        {10, 4, GL_FLOAT, offsetof(Instance, input)},
        {11, 4, GL_FLOAT, offsetof(Instance, shapes)},
    };
    std::size_t i = range.first;
    const std::size_t end = range.first + range.count;
    int bound = -1;     // the variant whose program is bound, when `view` is given
    bool usable = true; // whether it has one
    while (i < end) {
        const GpuMesh* mesh = _instanceMeshes[i];
        const int variant = _instanceVariants[i];
        std::size_t j = i + 1;
        while (j < end && _instanceMeshes[j] == mesh && (!view || _instanceVariants[j] == variant)) {
            ++j;
        }
        if (view && variant != bound) {
            bound = variant;
            usable = UseMeshProgram(*view, variant);
        }
        if (!usable) {
            i = j;
            continue;
        }
        glBindVertexArray(mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // The instance attributes point at this run's slice of the frame's instance buffer.
        PointAttributes(INSTANCE, sizeof(Instance), i * sizeof(Instance), 1);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++_stats.drawCalls;
        i = j;
    }
}

// Reads the renderer's own target rather than the window, so it works the same with or without
// one.
PixelImage Gles3Renderer::ReadPixels() {
    if (!_ready || !_context.MakeCurrent()) {
        return {};
    }
    return _target.Read();
}

bool Gles3Renderer::SaveScreenshot(const std::string& path) {
    return WritePng(path, ReadPixels());
}

} // namespace engine::gles3
