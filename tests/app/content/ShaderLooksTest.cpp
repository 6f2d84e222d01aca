// The looks the game drives through shader properties, as the content declares them: the trees'
// growth ("_Growth", "_GrowthEnabled"), the hoses' ripple ("_Displacement") and the water's
// flowing bands ("_WaterFlowSpeed", drawn with the content's own mesh variant).
#include "tests/engine/render/gles3/OffscreenScene.h"

#include "app/content/Look.h"
#include "engine/render/MeshEffects.h"
#include "engine/render/MeshVariants.h"

#include "engine/render/PropertySet.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

class ShaderLooks : public gltest::OffscreenScene {
protected:
    void SetUp() override {
        OffscreenScene::SetUp();
        harvest::content::ConfigureRenderer(*renderer);
    }
    void TearDown() override {
        engine::MeshEffects::Clear();
        engine::MeshVariants::Clear();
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

TEST_F(ShaderLooks, TheWatersBandsScrollAtItsFlowSpeedAndStandStillAtZero) {
    AddSun({0.0f, 0.0f, 1.0f}, 0.5f); // lit, not past white: the bands' lighter shade shows
    engine::GameObject& water = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    water.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& renderer = *water.GetComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(engine::Material::Create("Water", harvest::content::WATER_SHADER));
    auto& material = *renderer.SharedMaterial();
    material.SetColor({0.1f, 0.3f, 0.8f, 1.0f});
    const int speed = engine::ShaderProperty::ToId("_WaterFlowSpeed");
    // The green of the front face down its middle column, where its uvs run across the bands.
    auto column = [&] {
        const engine::gles3::PixelImage image = Frame();
        std::vector<int> out;
        for (float y = -0.9f; y <= 0.9f; y += 0.05f) {
            const glm::vec3 p = camera->WorldToScreenPoint({0.0f, y, -1.0f});
            out.push_back(image.AtScreen(static_cast<int>(p.x), static_cast<int>(p.y)).g);
        }
        return out;
    };

    material.SetVector(speed, glm::vec4(0.0f));
    const std::vector<int> still = column();
    engine->Run(10);
    EXPECT_EQ(column(), still) << "speed 0 stands still";
    EXPECT_EQ(std::set<int>(still.begin(), still.end()).size(), 1u) << "and shows one plain colour";

    material.SetVector(speed, {0.0f, 0.5f, 0.0f, 0.0f});
    const std::vector<int> a = column();
    std::set<int> shades;
    for (int g : a) {
        shades.insert(g / 8);
    }
    EXPECT_GE(shades.size(), 3u) << "bands of lighter and plain colour";
    EXPECT_GE(*std::max_element(a.begin(), a.end()), still.front() + 20) << "lighter than the plain colour";
    engine->Run(15); // a quarter of a second: half a band at 0.5 uv a second
    const std::vector<int> b = column();
    int changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        changed += std::abs(a[i] - b[i]) > 8;
    }
    EXPECT_GT(changed, static_cast<int>(a.size()) / 3) << "the bands have moved";
}

} // namespace
