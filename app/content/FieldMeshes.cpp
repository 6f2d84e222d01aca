#include "app/content/FieldMeshes.h"

#include "app/content/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace harvest::content {

namespace {

// A square slab whose top is inset by `bevel` and slopes down to the full square.
void BevelledSlab(MeshBuilder& b, float half, float top, float bottom, float bevel) {
    const glm::vec3 inside{0.0f, (top + bottom) * 0.5f, 0.0f};
    const float in = half - bevel, edge = top - bevel;
    b.QuadFacingAway({-in, top, -in}, {in, top, -in}, {in, top, in}, {-in, top, in}, inside);
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = corners[i], c = corners[(i + 1) % 4];
        b.QuadFacingAway({a.x * in, top, a.y * in}, {c.x * in, top, c.y * in}, {c.x * half, edge, c.y * half},
                         {a.x * half, edge, a.y * half}, inside);
        b.QuadFacingAway({a.x * half, edge, a.y * half}, {c.x * half, edge, c.y * half},
                         {c.x * half, bottom, c.y * half}, {a.x * half, bottom, a.y * half}, inside);
    }
}

} // namespace

engine::gles3::MeshData BuildGroundTile() {
    MeshBuilder b;
    BevelledSlab(b, 0.5f, 0.0f, -0.3f, 0.03f);
    // A few tufts so the turf is not a bare board.
    const glm::vec2 tufts[] = {{-0.25f, 0.2f}, {0.22f, -0.18f}, {0.05f, 0.32f}};
    for (glm::vec2 t : tufts) {
        MeshBuilder tuft;
        tuft.Prism(3, 0.05f, 0.0f, 0.0f, 0.09f);
        b.Append(tuft, {t.x, 0.0f, t.y});
    }
    return b.Build();
}

engine::gles3::MeshData BuildGroundPatch() {
    MeshBuilder b;
    b.Prism(8, 0.6f, 0.46f, -3.0f, 0.1f, glm::pi<float>() / 8.0f); // skirt and mound side
    b.Prism(8, 0.46f, 0.3f, 0.1f, 0.5f, glm::pi<float>() / 8.0f);  // rounded top
    b.Prism(6, 0.11f, 0.09f, 0.5f, 1.6f);                          // the stump
    return b.Build();
}

engine::gles3::MeshData BuildPlayAreaPlane() {
    MeshBuilder b;
    // The planes stand 0.2 above the field's floor; their meadow lies at the floor's top
    // (y -0.05), so the field reads as a low raised bed and the arm moves over the meadow.
    b.Box({-0.5f, -0.5f, 0.25f}, {0.5f, 0.5f, 0.45f});
    return b.Build();
}

engine::gles3::MeshData BuildBush(int variant) {
    MeshBuilder b;
    b.Prism(5, 0.12f, 0.08f, -0.75f, -0.2f); // the stem down to the meadow
    if (variant == 0) {
        b.Ball({0.0f, -0.05f, 0.0f}, {0.42f, 0.36f, 0.42f}, 7, 4);
        b.Ball({0.2f, 0.18f, 0.05f}, glm::vec3(0.24f), 6, 4);
        b.Ball({-0.18f, 0.15f, -0.1f}, glm::vec3(0.22f), 6, 4, 0.4f);
    } else {
        // A tall pointed shrub.
        b.Prism(7, 0.4f, 0.26f, -0.5f, 0.0f);
        b.Prism(7, 0.3f, 0.0f, 0.0f, 0.55f, 0.3f);
    }
    return b.Build();
}

engine::gles3::MeshData BuildGrassTuft() {
    MeshBuilder b;
    for (int i = 0; i < 3; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / 3.0f;
        MeshBuilder blade;
        blade.Prism(3, 0.12f, 0.0f, 0.0f, 1.4f - 0.2f * static_cast<float>(i));
        const glm::quat lean = glm::angleAxis(0.3f, glm::vec3(std::cos(angle), 0.0f, -std::sin(angle)));
        b.Append(blade, {std::sin(angle) * 0.15f, -0.5f, std::cos(angle) * 0.15f}, lean);
    }
    return b.Build();
}

engine::gles3::MeshData BuildArmBase() {
    MeshBuilder b;
    const float turn = glm::pi<float>() / 8.0f;
    b.Prism(8, 0.62f, 0.55f, -0.4f, 0.22f, turn); // the housing
    b.Prism(8, 0.55f, 0.34f, 0.22f, 0.4f, turn);  // its shoulder
    b.Prism(8, 0.22f, 0.22f, 0.4f, 0.52f, turn);  // the cap
    // The collar the arm leaves through, facing the field (+z).
    MeshBuilder collar;
    collar.Prism(10, 0.2f, 0.2f, 0.0f, 0.3f);
    b.Append(collar, {0.0f, 0.0f, 0.45f}, glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    return b.Build();
}

} // namespace harvest::content
