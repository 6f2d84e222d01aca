// The mesh effects that move vertices and colours, fed by the properties a shader declares
// (MeshEffects.h): the lean away from a point and the scrolling bands.
#include "OffscreenScene.h"

#include "engine/render/MeshEffects.h"
#include "engine/render/Renderer.h"

#include <set>

using namespace engine;
using namespace engine::gles3;

namespace {

int EffectorId() {
    return ShaderProperty::ToId("_LeanFrom");
}
int StrengthId() {
    return ShaderProperty::ToId("_LeanStrength");
}
int FlowId() {
    return ShaderProperty::ToId("_Bands");
}

class SwayAndFlow : public gltest::OffscreenScene {
protected:
    void SetUp() override {
        OffscreenScene::SetUp();
        MeshEffectProperties declared;
        declared.leanFrom = EffectorId();
        declared.leanStrength = StrengthId();
        declared.bands = FlowId();
        MeshEffects::Declare("Unlit", declared);
    }
    void TearDown() override {
        MeshEffects::Clear();
        OffscreenScene::TearDown();
    }
    // A red unlit stalk facing the camera, 0.3 wide and 2 tall, its origin in its middle, in
    // rows of vertices every 0.25 so a bend shows along its height; uv v runs up it.
    MeshRenderer& AddPost() {
        MeshData stalk;
        for (int row = 0; row <= 8; ++row) {
            const float y = -1.0f + 0.25f * static_cast<float>(row);
            const float v = static_cast<float>(row) / 8.0f;
            stalk.vertices.push_back({{-0.15f, y, 0.0f}, {0, 0, -1}, {0.0f, v}});
            stalk.vertices.push_back({{0.15f, y, 0.0f}, {0, 0, -1}, {1.0f, v}});
            if (row > 0) {
                const auto b = static_cast<std::uint32_t>(2 * row);
                stalk.indices.insert(stalk.indices.end(), {b - 2, b, b - 1, b - 1, b, b + 1});
            }
        }
        EXPECT_TRUE(renderer->Meshes().Register("Stalk", stalk));
        GameObject& post = CreatePrimitive(PrimitiveType::Cube);
        auto* renderer = post.GetComponent<MeshRenderer>();
        renderer->SetMesh("Stalk");
        renderer->SetSharedMaterial(Material::Create("Post", "Unlit"));
        renderer->SharedMaterial()->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        return *renderer;
    }
    glm::ivec2 OnScreen(glm::vec3 world) const {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    bool Red(const PixelImage& image, glm::vec3 world) const {
        const glm::ivec2 p = OnScreen(world);
        return Near(image.AtScreen(p.x, p.y), {1.0f, 0.0f, 0.0f}, 10.0f);
    }
};

TEST_F(SwayAndFlow, AMeshLeansAwayFromThePointMoreAtTheTopAndNotAtStrengthZero) {
    MeshRenderer& post = AddPost();
    const PixelImage still = Frame();
    ASSERT_TRUE(Red(still, {0.0f, 0.8f, 0.0f}));
    ASSERT_FALSE(Red(still, {0.5f, 0.8f, 0.0f}));

    PropertySet overrides;
    overrides.SetVector(EffectorId(), {-1.0f, 0.0f, 0.0f, 0.0f});
    overrides.SetFloat(StrengthId(), 0.0f);
    post.SetPropertyBlock(overrides);
    const PixelImage zero = Frame();
    EXPECT_EQ(zero.rgba, still.rgba) << "strength 0 must leave the mesh as it is";

    // Effector on the left (-x): the top leans right; on the right: left. The lower half, below
    // the origin, stays put either way.
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        overrides.SetVector(EffectorId(), {side, 0.0f, 0.0f, 0.0f});
        overrides.SetFloat(StrengthId(), 1.5f);
        post.SetPropertyBlock(overrides);
        const PixelImage bent = Frame();
        EXPECT_TRUE(Red(bent, {-side * 0.7f, 0.95f, 0.0f})) << "the top leans away";
        EXPECT_FALSE(Red(bent, {0.0f, 0.95f, 0.0f}));
        EXPECT_FALSE(Red(bent, {side * 0.5f, 0.95f, 0.0f})) << "never towards";
        EXPECT_FALSE(Red(bent, {-side * 0.7f, 0.2f, 0.0f})) << "less near the origin";
        EXPECT_TRUE(Red(bent, {0.0f, -0.8f, 0.0f}));
        EXPECT_FALSE(Red(bent, {-side * 0.3f, -0.8f, 0.0f}));
    }

    // The same overrides under a shader that declares other properties: upright.
    MeshEffectProperties other;
    other.leanFrom = ShaderProperty::ToId("_Elsewhere");
    other.leanStrength = ShaderProperty::ToId("_ElsewhereStrength");
    MeshEffects::Declare("Unlit", other);
    EXPECT_EQ(Frame().rgba, still.rgba) << "a property the shader does not declare does nothing";
}

TEST_F(SwayAndFlow, BandsScrollAtTheirSpeedAndStandStillAtZero) {
    MeshRenderer& water = AddPost();
    water.SetSharedMaterial(Material::Create("Water", "Unlit"));
    water.SharedMaterial()->SetColor({0.1f, 0.3f, 0.8f, 1.0f});
    // Colours down the front face's middle column.
    auto column = [&](const PixelImage& image) {
        std::vector<glm::u8vec4> out;
        for (float y = -0.9f; y <= 0.9f; y += 0.05f) {
            const glm::ivec2 p = OnScreen({0.0f, y, 0.0f});
            out.push_back(image.AtScreen(p.x, p.y));
        }
        return out;
    };

    water.SharedMaterial()->SetVector(FlowId(), glm::vec4(0.0f));
    const auto still = column(Frame());
    engine->Run(10);
    EXPECT_EQ(column(Frame()), still) << "speed 0 stands still";
    for (glm::u8vec4 p : still) {
        EXPECT_TRUE(Near(p, {0.1f, 0.3f, 0.8f})) << "and shows the plain colour";
    }

    water.SharedMaterial()->SetVector(FlowId(), {0.0f, 0.5f, 0.0f, 0.0f});
    const auto a = column(Frame());
    std::set<int> shades;
    for (glm::u8vec4 p : a) {
        shades.insert(p.r / 16);
    }
    EXPECT_GE(shades.size(), 3u) << "bands of lighter and plain colour";
    engine->Run(15); // a quarter of a second: half a band at 0.5 uv a second
    const auto b = column(Frame());
    int changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        changed += std::abs(int(a[i].r) - int(b[i].r)) > 8;
    }
    EXPECT_GT(changed, static_cast<int>(a.size()) / 3) << "the bands have moved";
}

} // namespace
