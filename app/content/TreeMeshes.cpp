/*
 * Turns a tree type into mesh names and into low-poly geometry for its trunk, crown and fruit.
 * Each build function fills a local MeshBuilder with balls, prisms and boxes chosen by a switch,
 * then returns the built data; nothing is kept between calls, so they can run in any order. Parts
 * overlap instead of being joined, so positions and radii have to keep them sunk into each other.
 * TreeType::None gets empty names, yet the builders still return a plain shape for it.
 */
#include "app/content/TreeMeshes.h"

#include "app/content/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace harvest::content {

using Pelloria::FarmLand::TreeType;

namespace {

constexpr float FRUIT_SIZE = 1.5f; // of the template's fruit size

std::string_view TypeName(TreeType type) {
    switch (type) {
    case TreeType::Money:
        return "Money";
    case TreeType::Apple:
        return "Apple";
    case TreeType::Diamond:
        return "Diamond";
    case TreeType::Eggplant:
        return "Eggplant";
    case TreeType::Tomato:
        return "Tomato";
    case TreeType::Peach:
        return "Peach";
    case TreeType::None:
        break;
    }
    // None ends up here, and the empty view is what makes Named drop the prefix too.
    return {};
}

std::string Named(std::string_view prefix, TreeType type) {
    const std::string_view name = TypeName(type);
    return name.empty() ? std::string() : std::string(prefix) + std::string(name);
}

// A direction on the unit sphere from a longitude and a height (-1..1).
glm::vec3 Around(float longitude, float height) {
    // Scales the horizontal part so the result has length 1: height 0.6 gives ring 0.8. The max
    // keeps a height slightly beyond 1 from making the root NaN.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - height * height));
    return {std::sin(longitude) * ring, height, std::cos(longitude) * ring};
}

// A flat leaf or note lying on the sphere of radius `radius` at `direction`, tilted out.
void Leaf(MeshBuilder& b, glm::vec3 direction, float radius, glm::vec3 size) {
    MeshBuilder leaf;
    leaf.Box(-size * 0.5f, size * 0.5f);
    const glm::vec3 up = glm::normalize(direction);
    // The 0.01 in z keeps the cross product from vanishing when up is exactly (0, 1, 0), as for
    // the top banknote; there side becomes (-1, 0, 0). A direction parallel to (0, 1, 0.01) has no
    // valid side.
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0.01f), up));
    // The columns are perpendicular and right-handed, as quat_cast needs. They send the box's thin
    // y axis along up, so the leaf lies flat against the sphere.
    const glm::mat3 frame(side, up, glm::cross(side, up));
    b.Append(leaf, up * radius, glm::quat_cast(frame));
}

} // namespace

std::string TrunkMeshName(TreeType type) {
    return Named("Trunk_", type);
}
std::string CrownMeshName(TreeType type) {
    return Named("Crown_", type);
}
std::string FruitMeshName(TreeType type) {
    return Named("Fruit_", type);
}

engine::gles3::MeshData BuildTrunk(TreeType type) {
    MeshBuilder b;
    switch (type) {
    case TreeType::Diamond:
        b.Prism(4, 0.5f, 0.32f, -0.5f, 0.5f, glm::quarter_pi<float>());
        break;
    case TreeType::Eggplant:
        b.Prism(5, 0.45f, 0.3f, -0.5f, 0.25f);
        break;
    case TreeType::Tomato:
        b.Prism(5, 0.42f, 0.3f, -0.5f, 0.3f);
        // With the template's 0.2 squash in x and z, the stake ends up 0.06 thick, while its
        // height stays as written.
        b.Box({0.45f, -0.5f, -0.15f}, {0.75f, 0.95f, 0.15f}); // the stake
        break;
    case TreeType::Peach:
        // A trunk that leans a little and leans back.
        b.Prism(6, 0.6f, 0.45f, -0.5f, 0.05f);
        {
            // Prism only builds about the y axis, so the shifted upper half needs its own builder
            // and Append. It starts at y 0, 0.05 below the lower half's top, to overlap the joint.
            MeshBuilder upper;
            upper.Prism(6, 0.45f, 0.3f, 0.0f, 0.5f);
            b.Append(upper, {0.12f, 0.0f, 0.0f});
        }
        break;
    default:
        b.Prism(6, 0.55f, 0.38f, -0.5f, 0.5f);
        break;
    }
    return b.Build();
}

engine::gles3::MeshData BuildCrown(TreeType type) {
    MeshBuilder b;
    switch (type) {
    case TreeType::Money:
        // The notes hang on it as a mesh of their own (MoneyNotes), in the notes' colour.
        b.Ball({0.0f, 0.0f, 0.0f}, glm::vec3(0.42f), 8, 5);
        b.Ball({0.0f, 0.3f, 0.0f}, glm::vec3(0.22f), 6, 4);
        break;
    case TreeType::Apple:
        b.Ball({0.0f, -0.02f, 0.0f}, {0.47f, 0.42f, 0.47f}, 9, 5);
        b.Ball({0.12f, 0.26f, 0.08f}, glm::vec3(0.26f), 7, 4);
        b.Ball({-0.2f, 0.2f, -0.12f}, glm::vec3(0.24f), 7, 4, 0.5f);
        break;
    case TreeType::Diamond: {
        // One tall crystal and two leaning ones.
        b.Prism(6, 0.0f, 0.42f, -0.5f, 0.0f);
        // Same side count and radius as the prism below, so the two cones meet at y 0 as one
        // crystal.
        b.Prism(6, 0.42f, 0.0f, 0.0f, 0.62f);
        MeshBuilder shard;
        shard.Prism(5, 0.0f, 0.17f, -0.2f, 0.0f);
        shard.Prism(5, 0.17f, 0.0f, 0.0f, 0.32f);
        // Append rotates before it offsets, so each shard tilts about its own widest point and
        // leans outwards, this one towards +x.
        b.Append(shard, {0.36f, 0.05f, 0.0f}, glm::angleAxis(-0.6f, glm::vec3(0, 0, 1)));
        b.Append(shard, {-0.3f, 0.0f, 0.2f}, glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 0, 1))));
        break;
    }
    case TreeType::Eggplant:
        b.Ball({0.0f, -0.05f, 0.0f}, {0.55f, 0.32f, 0.55f}, 8, 4);
        for (int i = 0; i < 3; ++i) {
            const float longitude = glm::two_pi<float>() * static_cast<float>(i) / 3.0f;
            b.Ball({std::sin(longitude) * 0.25f, 0.18f, std::cos(longitude) * 0.25f}, glm::vec3(0.22f), 6, 4);
        }
        break;
    case TreeType::Tomato:
        b.Ball({0.0f, 0.05f, 0.0f}, {0.36f, 0.6f, 0.36f}, 7, 6);
        for (int i = 0; i < 4; ++i) {
            // Each lump is a quarter turn on and 0.22 higher than the last, climbing from -0.3 to
            // 0.36 as a spiral.
            const float longitude = glm::two_pi<float>() * static_cast<float>(i) / 4.0f + 0.4f;
            b.Ball({std::sin(longitude) * 0.28f, -0.3f + 0.22f * static_cast<float>(i),
                    std::cos(longitude) * 0.28f},
                   glm::vec3(0.17f), 6, 4);
        }
        break;
    case TreeType::Peach:
        b.Ball({0.0f, 0.12f, 0.0f}, {0.62f, 0.3f, 0.62f}, 10, 4);
        b.Ball({0.0f, 0.34f, 0.0f}, {0.3f, 0.16f, 0.3f}, 8, 3);
        break;
    case TreeType::None:
        b.Ball({0.0f, 0.0f, 0.0f}, glm::vec3(0.5f));
        break;
    }
    return b.Build();
}

engine::gles3::MeshData BuildMoneyNotes() {
    MeshBuilder b;
    // Staggered rings of notes standing out from the crown, each tilted away from it.
    for (int ring = 0; ring < 3; ++ring) {
        const float height = -0.4f + 0.42f * static_cast<float>(ring);
        for (int i = 0; i < 6; ++i) {
            // Each ring is shifted half a slot (30 degrees) from the one below, so ring 2 lines up
            // with ring 0 again.
            const float longitude = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f * ring) / 6.0f;
            const glm::vec3 out = Around(longitude, height);
            // Leaf uses this direction for position as well as tilt, so the notes also move up:
            // the ring at height -0.4 lands at about y 0.21.
            const glm::vec3 tilt = glm::normalize(out + glm::vec3(0.0f, 0.9f, 0.0f));
            Leaf(b, tilt, 0.44f, {0.3f, 0.03f, 0.17f});
        }
    }
    // 0.52 is the top of the crown's upper ball, 0.3 + 0.22.
    Leaf(b, {0.0f, 1.0f, 0.0f}, 0.52f, {0.3f, 0.03f, 0.17f});
    return b.Build();
}

engine::gles3::MeshData BuildFruit(TreeType type) {
    // Modelled larger than the unit ball the template scales to the fruit's size, so that fruit
    // reads as fruit from the game's camera.
    MeshBuilder b;
    switch (type) {
    case TreeType::Apple:
        b.Ball({0.0f, 0.0f, 0.0f}, {0.5f, 0.45f, 0.5f}, 8, 5);
        b.Box({-0.04f, 0.38f, -0.04f}, {0.04f, 0.62f, 0.04f});
        Leaf(b, glm::normalize(glm::vec3(0.6f, 1.0f, 0.0f)), 0.5f, {0.25f, 0.04f, 0.12f});
        break;
    case TreeType::Tomato:
        b.Ball({0.0f, 0.0f, 0.0f}, {0.5f, 0.38f, 0.5f}, 9, 5);
        for (int i = 0; i < 5; ++i) { // the green star on top
            const float longitude = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
            // The long z side runs down the slope away from the stem, which makes the five leaves
            // a star.
            Leaf(b, Around(longitude, 0.93f), 0.4f, {0.06f, 0.03f, 0.28f});
        }
        break;
    case TreeType::Eggplant:
        b.Ball({0.0f, -0.12f, 0.0f}, {0.28f, 0.5f, 0.28f}, 7, 5);
        // The cap's base at 0.25 is sunk into the ball, whose top is at 0.38.
        b.Prism(5, 0.24f, 0.08f, 0.25f, 0.5f);
        break;
    case TreeType::Peach:
        b.Ball({0.0f, 0.0f, 0.0f}, glm::vec3(0.5f), 8, 5);
        b.Prism(8, 0.2f, 0.0f, 0.4f, 0.58f);
        Leaf(b, glm::normalize(glm::vec3(-0.5f, 1.0f, 0.2f)), 0.5f, {0.28f, 0.04f, 0.14f});
        break;
    case TreeType::Diamond:
        b.Prism(8, 0.0f, 0.5f, -0.5f, 0.1f);
        b.Prism(8, 0.5f, 0.3f, 0.1f, 0.35f);
        break;
    default:
        b.Ball({0.0f, 0.0f, 0.0f}, glm::vec3(0.5f), 8, 5);
        break;
    }
    MeshBuilder scaled;
    // Scales about the origin after all parts are in place, so sizes above are before scaling: a
    // 0.5 radius becomes 0.75.
    scaled.Append(b, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(FRUIT_SIZE));
    return scaled.Build();
}

} // namespace harvest::content
