#include "app/content/CollectableMeshes.h"

#include "app/content/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

namespace harvest::content {

engine::gles3::MeshData BuildMoneyBundle() {
    MeshBuilder b;
    // Three notes a little out of line, so the bundle reads as paper and not as a brick.
    b.Box({-0.5f, -0.5f, -0.48f}, {0.48f, -0.18f, 0.5f});
    b.Box({-0.47f, -0.18f, -0.5f}, {0.5f, 0.15f, 0.47f});
    b.Box({-0.5f, 0.15f, -0.47f}, {0.47f, 0.46f, 0.5f});
    b.Box({-0.12f, -0.54f, -0.53f}, {0.12f, 0.5f, 0.53f}); // the band
    return b.Build();
}

engine::gles3::MeshData BuildBriefCaseShell() {
    MeshBuilder b;
    b.Box({-0.75f, 0.0f, -0.5f}, {0.75f, 0.06f, 0.5f});  // the floor
    b.Box({-0.75f, 0.0f, -0.5f}, {0.75f, 0.3f, -0.42f}); // front wall
    b.Box({-0.75f, 0.0f, 0.42f}, {0.75f, 0.3f, 0.5f});   // back wall
    b.Box({-0.75f, 0.0f, -0.5f}, {-0.67f, 0.3f, 0.5f});  // sides
    b.Box({0.67f, 0.0f, -0.5f}, {0.75f, 0.3f, 0.5f});
    MeshBuilder lid;
    lid.Box({-0.75f, 0.0f, -0.04f}, {0.75f, 1.0f, 0.04f});
    // Open behind the case, leaning back a little.
    b.Append(lid, {0.0f, 0.26f, 0.5f}, glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0)));
    return b.Build();
}

engine::gles3::MeshData BuildBriefCaseTrim() {
    MeshBuilder b;
    b.Box({-0.25f, 0.22f, -0.58f}, {0.25f, 0.27f, -0.5f}); // the handle's grip
    b.Box({-0.25f, 0.12f, -0.56f}, {-0.2f, 0.27f, -0.5f});
    b.Box({0.2f, 0.12f, -0.56f}, {0.25f, 0.27f, -0.5f});
    b.Box({-0.55f, 0.14f, -0.53f}, {-0.43f, 0.28f, -0.5f}); // clasps
    b.Box({0.43f, 0.14f, -0.53f}, {0.55f, 0.28f, -0.5f});
    return b.Build();
}

engine::gles3::MeshData BuildGoldBar() {
    MeshBuilder b;
    const glm::vec3 inside{0.0f};
    const glm::vec3 lo[4] = {
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
    const glm::vec3 hi[4] = {
        {-0.38f, 0.5f, -0.32f}, {0.38f, 0.5f, -0.32f}, {0.38f, 0.5f, 0.32f}, {-0.38f, 0.5f, 0.32f}};
    b.QuadFacingAway(lo[0], lo[1], lo[2], lo[3], inside);
    b.QuadFacingAway(hi[0], hi[1], hi[2], hi[3], inside);
    for (int i = 0; i < 4; ++i) {
        b.QuadFacingAway(lo[i], lo[(i + 1) % 4], hi[(i + 1) % 4], hi[i], inside);
    }
    return b.Build();
}

engine::gles3::MeshData BuildDiamondRing() {
    MeshBuilder ring;
    ring.Torus(0.3f, 0.09f, 14, 5);
    MeshBuilder b;
    // The band stands up: its axis along z, the collectable's thin side.
    b.Append(ring, {0.0f, -0.12f, 0.0f}, glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)),
             glm::vec3(1.0f, 1.0f, 1.6f));
    MeshBuilder stone;
    stone.Prism(8, 0.0f, 0.2f, -0.15f, 0.05f);
    stone.Prism(8, 0.2f, 0.12f, 0.05f, 0.14f);
    b.Append(stone, {0.0f, 0.33f, 0.0f});
    return b.Build();
}

} // namespace harvest::content
