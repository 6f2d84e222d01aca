/*
 * Builds flat-shaded triangle meshes out of simple solids. Every shape ends in Triangle, which
 * gives each face three vertices of its own and one normal, so edges stay hard and no vertex is
 * shared. Corner order decides which side is outside; the FacingAway helpers choose it from a
 * point inside the solid, so the shapes need not track it. Append sends another builder's
 * triangles through Triangle again, and Build copies the result out.
 */
#include "app/content/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace harvest::content {

namespace {

// Corners in a line or on one point give a zero cross product; the fallback up vector avoids a
// division by zero.
glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    return length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

// Angle 0 points along the second axis, which callers use as z, and grows towards x. With 8 sides
// and a turn of pi/8 the first corners lie at 22.5 and 67.5 degrees, so flat sides, not corners,
// face the axes.
glm::vec2 Corner(int i, int sides, glm::vec2 radius, float turn) {
    const float angle = turn + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    return {std::sin(angle) * radius.x, std::cos(angle) * radius.y};
}

} // namespace

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = FaceNormal(a, b, c);
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    // Planar uvs from the face's own plane are enough for untextured low-poly faces.
    _vertices.push_back({a, n, {a.x, a.z}});
    _vertices.push_back({b, n, {b.x, b.z}});
    _vertices.push_back({c, n, {c.x, c.z}});
    _indices.insert(_indices.end(), {first, first + 1, first + 2});
}

// Swaps b and c when the normal points towards inside. For (0,0,0), (1,0,0), (0,0,1) the normal is
// (0,-1,0); with inside at (0,-1,0) the dot product is -1, so the order becomes a, c, b and the
// face looks up.
void MeshBuilder::TriangleFacingAway(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
        Triangle(a, c, b);
    } else {
        Triangle(a, b, c);
    }
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::QuadFacingAway(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
    TriangleFacingAway(a, b, c, inside);
    TriangleFacingAway(a, c, d, inside);
}

void MeshBuilder::Box(glm::vec3 lo, glm::vec3 hi) {
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                            {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    QuadFacingAway(p[0], p[1], p[2], p[3], centre); // bottom
    QuadFacingAway(p[4], p[5], p[6], p[7], centre); // top
    QuadFacingAway(p[0], p[1], p[5], p[4], centre); // -z
    QuadFacingAway(p[3], p[2], p[6], p[7], centre); // +z
    QuadFacingAway(p[0], p[3], p[7], p[4], centre); // -x
    QuadFacingAway(p[1], p[2], p[6], p[5], centre); // +x
}

void MeshBuilder::Prism(int sides, float r0, float r1, float y0, float y1, float turn) {
    OvalPrism(sides, glm::vec2(r0), glm::vec2(r1), y0, y1, turn);
}

void MeshBuilder::OvalPrism(int sides, glm::vec2 r0, glm::vec2 r1, float y0, float y1, float turn) {
    const glm::vec3 inside{0.0f, (y0 + y1) * 0.5f, 0.0f};
    const glm::vec3 bottom{0.0f, y0, 0.0f};
    const glm::vec3 top{0.0f, y1, 0.0f};
    for (int i = 0; i < sides; ++i) {
        const glm::vec2 a0 = Corner(i, sides, r0, turn), b0 = Corner(i + 1, sides, r0, turn);
        const glm::vec2 a1 = Corner(i, sides, r1, turn), b1 = Corner(i + 1, sides, r1, turn);
        const glm::vec3 p0{a0.x, y0, a0.y}, q0{b0.x, y0, b0.y}, p1{a1.x, y1, a1.y}, q1{b1.x, y1, b1.y};
        // A ring with zero radius is a single point, so the wall is one triangle per side and the
        // cap at that end is left out. A cone with 8 sides has 16 triangles, a full prism 32.
        if (r1.x <= 0.0f && r1.y <= 0.0f) {
            TriangleFacingAway(p0, q0, top, inside);
        } else if (r0.x <= 0.0f && r0.y <= 0.0f) {
            TriangleFacingAway(bottom, p1, q1, inside);
        } else {
            QuadFacingAway(p0, q0, q1, p1, inside);
        }
        if (r0.x > 0.0f || r0.y > 0.0f) {
            TriangleFacingAway(bottom, p0, q0, top); // the bottom cap faces away from the top
        }
        if (r1.x > 0.0f || r1.y > 0.0f) {
            TriangleFacingAway(top, q1, p1, bottom);
        }
    }
}

void MeshBuilder::Ball(glm::vec3 centre, glm::vec3 radii, int sides, int rings, float turn) {
    auto point = [&](int ring, int side) {
        const float lat = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(ring) / rings;
        // Odd rings are turned by half a side, 30 degrees with 6 sides, so their corners sit
        // between those of the neighbouring rings.
        const glm::vec2 c =
            Corner(side, sides, glm::vec2(std::cos(lat)),
                   turn + 0.5f * (ring % 2) * glm::two_pi<float>() / static_cast<float>(sides));
        return centre + radii * glm::vec3(c.x, std::sin(lat), c.y);
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int side = 0; side < sides; ++side) {
            const glm::vec3 a = point(ring, side), b = point(ring, side + 1);
            const glm::vec3 c = point(ring + 1, side + 1), d = point(ring + 1, side);
            // At the poles two of the four corners coincide, a and b below, c and d above, so one
            // triangle fills the gap. That needs at least 2 rings.
            if (ring == 0) {
                TriangleFacingAway(a, c, d, centre);
            } else if (ring == rings - 1) {
                TriangleFacingAway(a, b, d, centre);
            } else {
                TriangleFacingAway(a, b, c, centre);
                TriangleFacingAway(a, c, d, centre);
            }
        }
    }
}

// Both caps are fans from the z axis, so the outline has to surround the origin with every edge
// visible from it. It may run either way round.
void MeshBuilder::Extrude(const std::vector<glm::vec2>& outline, float z0, float z1) {
    const glm::vec3 inside{0.0f, 0.0f, (z0 + z1) * 0.5f};
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], c = outline[(i + 1) % n];
        TriangleFacingAway({0, 0, z0}, {a, z0}, {c, z0}, {0, 0, z1});
        TriangleFacingAway({0, 0, z1}, {c, z1}, {a, z1}, {0, 0, z0});
        QuadFacingAway({a, z0}, {c, z0}, {c, z1}, {a, z1}, inside);
    }
}

void MeshBuilder::Torus(float radius, float tube, int sides, int tubeSides) {
    auto point = [&](int i, int j) {
        const float u = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        const float v = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(tubeSides);
        const float r = radius + tube * std::cos(v);
        return glm::vec3(std::sin(u) * r, tube * std::sin(v), std::cos(u) * r);
    };
    for (int i = 0; i < sides; ++i) {
        const float u = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        // A point on the tube's centre circle, inside this segment. The centre of the whole torus
        // would not do, as the inner wall would then face into the tube.
        const glm::vec3 spine{std::sin(u) * radius, 0.0f, std::cos(u) * radius};
        for (int j = 0; j < tubeSides; ++j) {
            QuadFacingAway(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), spine);
        }
    }
}

void MeshBuilder::Append(const MeshBuilder& other, glm::vec3 offset, glm::quat rotation, glm::vec3 scale) {
    // A mirroring scale turns the winding inside out; swap two corners to keep the outside out.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    // other must not be this same builder: Triangle adds to _indices, so the loop would never
    // reach the end.
    for (std::size_t i = 0; i < other._indices.size(); i += 3) {
        glm::vec3 corners[3];
        for (int k = 0; k < 3; ++k) {
            // Scale first, then rotation, then offset. The old normals are not carried over;
            // Triangle works them out again, so an uneven scale cannot skew them.
            corners[k] = offset + rotation * (scale * other._vertices[other._indices[i + k]].position);
        }
        if (mirrored) {
            std::swap(corners[1], corners[2]);
        }
        Triangle(corners[0], corners[1], corners[2]);
    }
}

engine::gles3::MeshData MeshBuilder::Build() const {
    engine::gles3::MeshData data;
    data.vertices = _vertices;
    data.indices = _indices;
    return data;
}

MeshBounds BoundsOf(const engine::gles3::MeshData& mesh) {
    if (mesh.vertices.empty()) {
        return {};
    }
    // Starts inside out, so the first vertex sets both corners. The upper corner starts at -max
    // because numeric_limits<float>::min() is a positive value.
    MeshBounds bounds{glm::vec3(std::numeric_limits<float>::max()),
                      glm::vec3(-std::numeric_limits<float>::max())};
    for (const auto& v : mesh.vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
    return bounds;
}

} // namespace harvest::content
