// The looks the game drives through shader properties, as the content declares them: the trees'
// growth ("_Growth", "_GrowthEnabled") and the hoses' ripple ("_Displacement").
#include "tests/engine/render/gles3/OffscreenScene.h"

#include "app/content/Look.h"
#include "engine/render/MeshEffects.h"

#include "engine/render/PropertySet.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"

namespace {

class ShaderLooks : public gltest::OffscreenScene {
protected:
    void SetUp() override {
        OffscreenScene::SetUp();
        harvest::content::ConfigureRenderer(*renderer);
    }
    void TearDown() override {
        engine::MeshEffects::Clear();
        OffscreenScene::TearDown();
    }
};

TEST_F(ShaderLooks, ASurfaceSwellsOutOfItsOriginAsItGrowsAndIsWholeOnceTheLookIsOff) {
    AddSun({0.0f, 0.0f, 1.0f});
    engine::GameObject& cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    auto& renderer = *cube.GetComponent<engine::MeshRenderer>();
    renderer.SharedMaterial()->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    // Half a unit cube's edge, 4.5 units in front of a 60 degree view, in pixels.
    const float halfSide = 0.5f / (4.5f * std::tan(glm::radians(30.0f))) * 0.5f * HEIGHT;
    auto covered = [&](float fraction) {
        const engine::gles3::PixelImage image = Frame();
        return !IsBackground(image.AtScreen(WIDTH / 2 + static_cast<int>(halfSide * fraction), HEIGHT / 2));
    };
    struct Case {
        float enabled, growth;
        bool centre, nearEdge; // whether the middle and a point at 80 % of the half edge are covered
    };
    const Case cases[] = {
        {1.0f, 0.0f, false, false}, // not grown yet: nothing shows
        {1.0f, 0.5f, true, false},  // half grown: a smaller cube
        {1.0f, 1.0f, true, true},   // grown
        {0.0f, 0.0f, true, true},   // the look off: the plain surface whatever "_Growth" says
    };
    for (const Case& c : cases) {
        engine::PropertySet block;
        block.SetFloat(engine::ShaderProperty::ToId("_GrowthEnabled"), c.enabled);
        block.SetFloat(engine::ShaderProperty::ToId("_Growth"), c.growth);
        renderer.SetPropertyBlock(block);
        EXPECT_EQ(covered(0.0f), c.centre) << c.enabled << " " << c.growth;
        EXPECT_EQ(covered(0.8f), c.nearEdge) << c.enabled << " " << c.growth;
    }
}

TEST_F(ShaderLooks, AHoseRipplesWhileItsMaterialHasADisplacementAndIsStillWithout) {
    AddSun({0.0f, 0.0f, 1.0f});
    engine::GameObject& hose = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    hose.GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f}); // its sides show, and its z runs across
    auto& renderer = *hose.GetComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(engine::Material::Create("Hose", harvest::content::HOSE_SHADER));
    auto& material = *renderer.SharedMaterial();
    material.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    auto changes = [&] {
        const engine::gles3::PixelImage a = Frame();
        engine->Tick(0.1); // a frame a little later
        const engine::gles3::PixelImage b = Frame();
        return a.rgba != b.rgba;
    };
    EXPECT_FALSE(changes()) << "a still hose moved";
    material.SetVector(engine::ShaderProperty::ToId("_Displacement"), {0.05f, 0.3f, 0.0f, 0.0f});
    EXPECT_TRUE(changes()) << "a running hose stood still";
    material.SetVector(engine::ShaderProperty::ToId("_Displacement"), glm::vec4(0.0f));
    EXPECT_FALSE(changes());
}

} // namespace
