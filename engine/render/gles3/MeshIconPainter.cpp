/*
 * Renders groups of meshes into small RGBA pictures with a transparent background. PaintAll gives
 * each request a cell in one shared offscreen target, frames its meshes with an orthographic
 * camera fitted to their bounds, reads the target back once and averages each cell down to the
 * final size; Paint is the same path with a single request. It changes the viewport, blend, depth
 * and culling state and does not set them back itself.
 */
#include "engine/render/gles3/MeshIconPainter.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gles3 {
namespace {

// The inverse transpose keeps normals perpendicular to the surface when a model matrix scales its
// axes unevenly.
constexpr const char* ICON_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Brightness runs from 0.45 on a side facing away from the light to 1.05 or a little more facing
// it, hence the clamp. The output alpha is 1 whatever uColor holds, so alpha in the target means
// only "covered by a mesh".
constexpr const char* ICON_FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight; // towards the light
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLight), 0.0);
    // A key light, a soft fill from below-front and a rim, so the shape reads at icon size.
    float light = 0.45 + 0.6 * diffuse + 0.15 * max(-n.y, 0.0);
    fragColor = vec4(min(uColor.rgb * light, vec3(1.0)), 1.0);
}
)";

// Samples per pixel along each axis, so 2 averages 4 samples. Memory and fill cost grow with its
// square.
constexpr int SUPERSAMPLE = 2;

} // namespace

MeshIconPainter::MeshIconPainter(const MeshRegistry& meshes)
    : _meshes(meshes), _program("mesh icon", ICON_VERTEX, ICON_FRAGMENT) {
    _viewProjection = _program.Uniform("uViewProjection");
    _model = _program.Uniform("uModel");
    _color = _program.Uniform("uColor");
    _light = _program.Uniform("uLight");
}

PixelImage MeshIconPainter::Paint(const std::vector<IconMesh>& meshes, glm::ivec2 size,
                                  glm::vec3 viewDirection, float margin) {
    return PaintAll({Request{meshes, viewDirection, margin}}, size).front();
}

// Returns one picture per request, in the same order and all of the same size, whatever happens;
// Paint relies on this when it takes the front. A request that cannot be drawn leaves its picture
// fully transparent.
std::vector<PixelImage> MeshIconPainter::PaintAll(const std::vector<Request>& requests, glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    std::vector<PixelImage> out(requests.size());
    for (PixelImage& picture : out) {
        picture.width = size.x;
        picture.height = size.y;
        picture.rgba.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4, 0);
    }
    if (!_program.Valid() || requests.empty()) {
        return out;
    }
    // Cells on a grid, each at twice the picture's size.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(requests.size()))));
    // Rounds up so the last, partly filled row has room: 5 requests give 3 columns and (5 + 2) / 3
    // = 2 rows. At 64 by 64 each, the cells are 128 by 128 and the target 384 by 256.
    const int rows = (static_cast<int>(requests.size()) + columns - 1) / columns;
    const glm::ivec2 cell = size * SUPERSAMPLE;
    if (!_target.Resize({cell.x * columns, cell.y * rows})) {
        return out;
    }
    _target.Bind();
    glViewport(0, 0, cell.x * columns, cell.y * rows);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Has to be on before the clear below, as glClear leaves the depth buffer alone while depth
    // writes are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    // Zero alpha marks samples no mesh touches, which the averaging step counts as uncovered.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(_program.Id());
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);

    struct Item {
        const GpuMesh* mesh;
        const IconMesh* icon;
    };
    std::vector<Item> items;
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const Request& request = requests[r];
        // A zero vector cannot be normalised.
        if (glm::length(request.viewDirection) <= 0.0f) {
            continue;
        }
        // The view: looking along the direction with y up (or z when looking straight down).
        const glm::vec3 forward = glm::normalize(request.viewDirection);
        // lookAt needs an up vector that is not parallel to the view direction, otherwise its axes
        // collapse.
        const glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), forward, up);
        // The bounds of every mesh's box in view space frame the orthographic picture.
        glm::vec3 lo(INFINITY), hi(-INFINITY);
        items.clear();
        for (const IconMesh& icon : request.meshes) {
            const GpuMesh* mesh = _meshes.Find(icon.mesh);
            if (!mesh || mesh->indexCount == 0) {
                continue;
            }
            items.push_back({mesh, &icon});
            // The three bits of c choose min or max per axis: c = 5 takes max x, min y, max z. All
            // eight corners are needed because after rotation any of them can be the extreme one.
            for (int c = 0; c < 8; ++c) {
                const glm::vec3 corner((c & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                                       (c & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                                       (c & 4) ? mesh->boundsMax.z : mesh->boundsMin.z);
                const glm::vec3 p = glm::vec3(view * icon.model * glm::vec4(corner, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        if (items.empty()) {
            continue;
        }
        const glm::vec2 centre = 0.5f * (glm::vec2(lo) + glm::vec2(hi));
        // The floor keeps the divisions below finite for a box with no extent in view, such as a
        // flat mesh seen edge-on.
        glm::vec2 half = glm::max(0.5f * (glm::vec2(hi) - glm::vec2(lo)), glm::vec2(1e-4f));
        // Only the shorter side is widened, so nothing gets cropped: for a square picture, half
        // extents (2, 1) become (2, 2).
        if (half.x / half.y < aspect) {
            half.x = half.y * aspect;
        } else {
            half.y = half.x / aspect;
        }
        // The margin is a fraction of the picture on each side: 0.1 scales by 1 / 0.8 = 1.25,
        // leaving the meshes 80 percent. The 0.1 floor limits the growth to ten times for margins
        // of 0.45 and above.
        half *= 1.0f / std::max(1.0f - 2.0f * request.margin, 0.1f);
        // View space looks down -z: the nearest point lies -hi.z ahead, the farthest -lo.z.
        const glm::mat4 projection = glm::ortho(centre.x - half.x, centre.x + half.x, centre.y - half.y,
                                                centre.y + half.y, -hi.z - 1.0f, -lo.z + 1.0f);
        const glm::mat4 viewProjection = projection * view;
        // Row 0 of the grid at the top of the read-back picture (GL's rows run up from the bottom).
        const int column = static_cast<int>(r) % columns;
        const int row = static_cast<int>(r) / columns;
        // With 2 rows of 128 pixels, row 0 starts at y 128, the upper half. Clipping to the view
        // volume keeps each request inside its own cell, so one clear serves them all.
        glViewport(column * cell.x, (rows - 1 - row) * cell.y, cell.x, cell.y);
        glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // Subtracting part of the view direction moves the light towards the viewer, so the
        // visible side is lit from any angle. The fixed part is longer than 0.6, so the sum cannot
        // be zero.
        const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.0f) - 0.6f * forward);
        glUniform3fv(_light, 1, glm::value_ptr(light));
        for (const Item& item : items) {
            glUniformMatrix4fv(_model, 1, GL_FALSE, glm::value_ptr(item.icon->model));
            glUniform4fv(_color, 1, glm::value_ptr(item.icon->color));
            glBindVertexArray(item.mesh->vertexArray);
            glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
    glBindVertexArray(0);
    const PixelImage large = _target.Read();
    if (large.Empty()) {
        return out;
    }

    // Each cell averaged down, colour weighted by coverage so the edges keep the surface's colour.
    for (std::size_t r = 0; r < requests.size(); ++r) {
        // Counts rows from the top, matching the flipped viewport placement used when drawing.
        const int left = (static_cast<int>(r) % columns) * cell.x;
        const int top = (static_cast<int>(r) / columns) * cell.y;
        PixelImage& picture = out[r];
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                glm::vec4 sum(0.0f);
                for (int j = 0; j < SUPERSAMPLE; ++j) {
                    for (int i = 0; i < SUPERSAMPLE; ++i) {
                        const glm::vec4 p(large.At(left + x * SUPERSAMPLE + i, top + y * SUPERSAMPLE + j));
                        // Premultiplies by alpha so that empty samples add no black. With two of
                        // four samples covered at red 200, the sums are 400 for red and 510 for
                        // alpha.
                        sum += glm::vec4(glm::vec3(p) * p.a / 255.0f, p.a);
                    }
                }
                const float alpha = sum.a / static_cast<float>(SUPERSAMPLE * SUPERSAMPLE);
                // Undoes the weighting, giving straight rather than premultiplied colour: 400 *
                // 255 / 510 is 200 again, and alpha 510 / 4 = 127.5 is stored as 128. A pixel
                // without coverage would divide by zero, so it becomes black.
                const glm::vec3 color = sum.a > 0.0f ? glm::vec3(sum) * 255.0f / sum.a : glm::vec3(0.0f);
                std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * size.x + x) * 4];
                p[0] = static_cast<std::uint8_t>(std::clamp(color.r, 0.0f, 255.0f));
                p[1] = static_cast<std::uint8_t>(std::clamp(color.g, 0.0f, 255.0f));
                p[2] = static_cast<std::uint8_t>(std::clamp(color.b, 0.0f, 255.0f));
                p[3] = static_cast<std::uint8_t>(std::clamp(alpha + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return out;
}

} // namespace engine::gles3
