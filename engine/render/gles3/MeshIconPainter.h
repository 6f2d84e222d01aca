#pragma once
// MeshIconPainter: pictures of registered meshes for icons made at load (the UI shows a tree or
// a tool as its own 3D model). The meshes are framed to fill the picture, seen from a direction,
// lit by a fixed key light, and drawn at twice the size and averaged down so their edges are
// smooth; what no mesh covers is transparent.
//
//     MeshIconPainter painter(renderer.Meshes());
//     PixelImage icon = painter.Paint({{"Crown_Apple", model, colour}}, {128, 128}, {0.4f, -0.5f, 1});
//
// Requires the renderer's GL context to be current; it leaves its own framebuffer bound, so call
// it outside a frame (the renderer binds its own target at every frame).
//
// MeshIconPainter DOES NOT draw shadows, blend shapes or the game's shader effects.
#include "engine/render/gles3/MeshRegistry.h"
#include "engine/render/gles3/PixelImage.h"
#include "engine/render/gles3/RenderTarget.h"
#include "engine/render/gles3/ShaderProgram.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine::gles3 {

struct IconMesh {
    std::string mesh;      // a registered name
    glm::mat4 model{1.0f}; // placement in the picture's world
    glm::vec4 color{1.0f};
};

class MeshIconPainter {
public:
    explicit MeshIconPainter(const MeshRegistry& meshes);
    bool Valid() const { return _program.Valid(); }

    // The meshes seen along `viewDirection` (world, pointing from the eye into the scene, y up),
    // framed with `margin` (a fraction of the side) round their bounds. Unregistered meshes are
    // skipped; an empty picture (all transparent) when none is left.
    PixelImage Paint(const std::vector<IconMesh>& meshes, glm::ivec2 size, glm::vec3 viewDirection,
                     float margin = 0.06f);

    struct Request {
        std::vector<IconMesh> meshes;
        glm::vec3 viewDirection{0.0f, 0.0f, 1.0f};
        float margin = 0.06f;
    };
    // Several pictures of one size at once: drawn side by side into one target and read back
    // together (one wait for the GPU instead of one each). The pictures come in request order.
    std::vector<PixelImage> PaintAll(const std::vector<Request>& requests, glm::ivec2 size);

private:
    const MeshRegistry& _meshes;
    ShaderProgram _program;
    GLint _viewProjection = -1;
    GLint _model = -1;
    GLint _color = -1;
    GLint _light = -1;
    RenderTarget _target;
};

} // namespace engine::gles3
