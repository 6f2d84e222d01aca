// A skinned renderer's blend-shape weights deform its mesh towards the mesh's shapes of the same
// names; plain mesh renderers of that mesh, and shapes the renderer does not name, stay put.
#include "OffscreenScene.h"

#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;
using namespace engine::gles3;

namespace {

class BlendShapes : public gltest::OffscreenScene {
protected:
    // A unit square facing the camera whose "Widen" shape doubles its width and whose "Lift"
    // shape moves it up by 2.
    void SetUp() override {
        OffscreenScene::SetUp();
        MeshData square;
        for (glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f),
                            glm::vec2(0.5f, 0.5f)}) {
            square.vertices.push_back({{c.x, c.y, 0.0f}, {0, 0, -1}, {}});
        }
        square.indices = {0, 2, 1, 1, 2, 3};
        BlendShapeTarget lift{"Lift", {}}, widen{"Widen", {}};
        for (const MeshVertex& v : square.vertices) {
            lift.positions.push_back(v.position + glm::vec3(0.0f, 2.0f, 0.0f));
            widen.positions.push_back({v.position.x * 2.0f, v.position.y, 0.0f});
        }
        square.blendShapes = {lift, widen};
        ASSERT_TRUE(renderer->Meshes().Register("Square", square));
    }
    bool Green(const PixelImage& image, glm::vec3 world) const {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return Near(image.AtScreen(static_cast<int>(p.x), static_cast<int>(p.y)), {0.0f, 1.0f, 0.0f}, 10.0f);
    }
    template <typename R, typename... Args> R& Add(Args&&... args) {
        auto& r = GameObject::Create("Square").AddComponent<R>(std::forward<Args>(args)...);
        r.SetSharedMaterial(Material::Create("Green", "Unlit"));
        r.SharedMaterial()->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
        return r;
    }
};

TEST_F(BlendShapes, WeightsBlendTheMeshTowardsTheShapesOfTheirNames) {
    // The renderer names its shapes in another order than the mesh, and one the mesh lacks.
    auto& skin = Add<SkinnedMeshRenderer>("Square", std::vector<std::string>{"Widen", "Missing", "Lift"});
    const glm::vec3 edge(0.75f, 0.0f, 0.0f); // outside the square, inside the widened one
    EXPECT_FALSE(Green(Frame(), edge));

    struct Case {
        float widen, lift;
        bool atEdge, atCentre, lifted;
    };
    for (const Case& c :
         {Case{100, 0, true, true, false}, Case{40, 0, false, true, false}, Case{60, 0, true, true, false},
          Case{0, 100, false, false, true}, Case{0, 0, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "widen " << c.widen << ", lift " << c.lift);
        skin.SetBlendShapeWeight(0, c.widen);
        skin.SetBlendShapeWeight(1, 100.0f); // "Missing": no shape of the mesh, no effect
        skin.SetBlendShapeWeight(2, c.lift);
        const PixelImage image = Frame();
        EXPECT_EQ(Green(image, edge), c.atEdge); // the edge moves out to 0.5 + 0.5 * weight
        EXPECT_EQ(Green(image, {0.0f, 0.0f, 0.0f}), c.atCentre);
        EXPECT_EQ(Green(image, {0.0f, 2.0f, 0.0f}), c.lifted);
    }

    // A plain renderer of the same mesh beside it is drawn as the base mesh.
    skin.SetBlendShapeWeight(0, 100.0f);
    auto& plain = Add<MeshRenderer>("Square");
    plain.GetTransform().SetPosition({0.0f, -1.5f, 0.0f});
    const PixelImage both = Frame();
    EXPECT_TRUE(Green(both, edge));
    EXPECT_FALSE(Green(both, edge + glm::vec3(0.0f, -1.5f, 0.0f)));
    EXPECT_TRUE(Green(both, {0.0f, -1.5f, 0.0f}));
}

TEST_F(BlendShapes, AShapeThatDoesNotFitItsMeshIsRefused) {
    MeshData bad;
    bad.vertices = {{{0, 0, 0}, {0, 0, -1}, {}}, {{1, 0, 0}, {0, 0, -1}, {}}, {{0, 1, 0}, {0, 0, -1}, {}}};
    bad.indices = {0, 1, 2};
    bad.blendShapes = {{"Short", {glm::vec3(0.0f)}}};
    EXPECT_NE(bad.Problem().find("\"Short\" has 1 positions for 3 vertices"), std::string::npos)
        << bad.Problem();
    bad.blendShapes.assign(MeshData::MAX_BLEND_SHAPES + 1,
                           {"Many", {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)}});
    EXPECT_NE(bad.Problem(), "");
    bad.blendShapes.resize(MeshData::MAX_BLEND_SHAPES);
    EXPECT_EQ(bad.Problem(), "");
}

} // namespace
