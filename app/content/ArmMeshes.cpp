#include "app/content/ArmMeshes.h"

#include "app/content/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace harvest::content {

namespace {

// Turns a column built along y to run along z.
const glm::quat ALONG_Z = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));

} // namespace

engine::gles3::MeshData BuildArmSegment() {
    MeshBuilder column;
    const float turn = glm::pi<float>() / 8.0f;
    column.Prism(8, 0.44f, 0.44f, -0.42f, 0.42f, turn);
    column.Prism(8, 0.54f, 0.54f, -0.5f, -0.38f, turn); // the joint collars
    column.Prism(8, 0.54f, 0.54f, 0.38f, 0.5f, turn);
    MeshBuilder b;
    b.Append(column, glm::vec3(0.0f), ALONG_Z);
    b.Box({-0.14f, 0.4f, -0.3f}, {0.14f, 0.56f, 0.3f}); // a cover plate on top
    return b.Build();
}

engine::gles3::MeshData BuildHose() {
    MeshBuilder column;
    constexpr int RIBS = 5;
    for (int i = 0; i < RIBS; ++i) {
        const float y0 = -0.5f + static_cast<float>(i) / RIBS;
        const float y1 = y0 + 1.0f / RIBS;
        const float mid = (y0 + y1) * 0.5f;
        column.Prism(10, 0.5f, 0.44f, y0, mid);
        column.Prism(10, 0.44f, 0.5f, mid, y1);
    }
    MeshBuilder b;
    b.Append(column, glm::vec3(0.0f), ALONG_Z);
    return b.Build();
}

engine::gles3::MeshData BuildSawBlade() {
    constexpr int TEETH = 16;
    std::vector<glm::vec2> outline;
    for (int i = 0; i < TEETH; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / TEETH;
        const float tip = a + glm::two_pi<float>() * 0.7f / TEETH; // teeth lean one way
        outline.push_back({std::cos(a) * 0.4f, std::sin(a) * 0.4f});
        outline.push_back({std::cos(tip) * 0.5f, std::sin(tip) * 0.5f});
    }
    MeshBuilder b;
    b.Extrude(outline, -0.5f, 0.5f);
    MeshBuilder hub;
    hub.Prism(8, 0.12f, 0.12f, -1.6f, 1.6f);
    b.Append(hub, glm::vec3(0.0f), ALONG_Z);
    return b.Build();
}

engine::gles3::MeshData BuildSprinklerHead() {
    MeshBuilder b;
    b.Prism(8, 0.12f, 0.12f, 0.0f, 0.35f);    // the neck up to the hose
    b.Prism(8, 0.2f, 0.2f, -0.1f, 0.05f);     // the nut
    b.Prism(12, 0.42f, 0.18f, -0.24f, -0.1f); // the rose, opening downwards
    b.Prism(12, 0.42f, 0.4f, -0.3f, -0.24f);
    return b.Build();
}

engine::gles3::MeshData BuildVacuumNozzle() {
    MeshBuilder b;
    b.Prism(8, 0.14f, 0.14f, -0.2f, 0.1f);
    b.OvalPrism(8, {0.14f, 0.14f}, {0.36f, 0.11f}, 0.1f, 0.45f);
    b.OvalPrism(8, {0.4f, 0.14f}, {0.4f, 0.14f}, 0.45f, 0.55f); // the lip
    engine::gles3::MeshData mesh = b.Build();
    // "Widen": the funnel opens from its neck (y 0.1) to a mouth half as wide again at the lip.
    engine::gles3::BlendShapeTarget widen{"Widen", {}};
    widen.positions.reserve(mesh.vertices.size());
    for (const engine::gles3::MeshVertex& v : mesh.vertices) {
        const float open = glm::clamp((v.position.y - 0.1f) / 0.35f, 0.0f, 1.0f);
        const float scale = 1.0f + 0.5f * open;
        widen.positions.push_back({v.position.x * scale, v.position.y, v.position.z * scale});
    }
    mesh.blendShapes.push_back(std::move(widen));
    return mesh;
}

} // namespace harvest::content
