// What a shader's declaration does to the meshes drawn with it (MeshEffects.h): the lean away
// from a point, and the program variant the application registers (MeshVariants.h), its hooks,
// defines and input, and one whose GLSL does not compile.
#include "OffscreenScene.h"

#include "engine/render/MeshEffects.h"
#include "engine/render/MeshVariants.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::gles3;

namespace {

int EffectorId() {
    return ShaderProperty::ToId("_LeanFrom");
}
int StrengthId() {
    return ShaderProperty::ToId("_LeanStrength");
}
int TintId() {
    return ShaderProperty::ToId("_Tint");
}

class MeshEffectsDraw : public gltest::OffscreenScene {
protected:
    void SetUp() override {
        OffscreenScene::SetUp();
        MeshEffectProperties declared;
        declared.leanFrom = EffectorId();
        declared.leanStrength = StrengthId();
        MeshEffects::Declare("Unlit", declared);
    }
    void TearDown() override {
        MeshEffects::Clear();
        MeshVariants::Clear();
        OffscreenScene::TearDown();
    }
    // A red unlit stalk facing the camera, 0.3 wide and 2 tall, its origin in its middle, in
    // rows of vertices every 0.25 so a bend shows along its height; uv v runs up it.
    MeshRenderer& AddPost(const char* shader = "Unlit") {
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
        if (!renderer->Meshes().Find("Stalk")) {
            EXPECT_TRUE(renderer->Meshes().Register("Stalk", stalk));
        }
        GameObject& post = CreatePrimitive(PrimitiveType::Cube);
        auto* renderer = post.GetComponent<MeshRenderer>();
        renderer->SetMesh("Stalk");
        renderer->SetSharedMaterial(Material::Create("Post", shader));
        renderer->SharedMaterial()->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        return *renderer;
    }
    glm::ivec2 OnScreen(glm::vec3 world) const {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    glm::u8vec4 At(const PixelImage& image, glm::vec3 world) const {
        const glm::ivec2 p = OnScreen(world);
        return image.AtScreen(p.x, p.y);
    }
    bool Red(const PixelImage& image, glm::vec3 world) const {
        return Near(At(image, world), {1.0f, 0.0f, 0.0f}, 10.0f);
    }
};

TEST_F(MeshEffectsDraw, AMeshLeansAwayFromThePointMoreAtTheTopAndNotAtStrengthZero) {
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

// The test's variant: its vertex part moves the stalk up by the input's w and hands the input's
// colour on; its fragment part shows that colour, scaled by a define.
MeshVariant Tinting() {
    MeshVariant v;
    v.name = "Tinting";
    v.defines = "#define TINT_SCALE 0.5\n";
    v.vertex = R"(flat out vec3 vTint;
void MeshVariantVertex(inout vec3 position) {
    vTint = iVariantInput.rgb;
    position.y += iVariantInput.w;
})";
    v.fragment = R"(flat in vec3 vTint;
vec3 MeshVariantColor(vec3 base) { return vTint * TINT_SCALE * 2.0; })";
    return v;
}

TEST_F(MeshEffectsDraw, AMeshIsDrawnWithTheVariantItsShaderDeclaresAndTheOthersPlain) {
    MeshEffectProperties tinted;
    tinted.variant = MeshVariants::Register(Tinting());
    tinted.variantInput = TintId();
    MeshEffects::Declare("Tinted", tinted);
    // Lit, so the program is made for the light's hard shadows; the light comes from the camera,
    // so the facing stalks are lit fully (ambient and sun add up past 1).
    AddSun({0.0f, 0.0f, 1.0f}).Shadows = LightShadows::Hard;
    MeshRenderer& plain = AddPost("Unlit");
    plain.GetTransform().SetPosition({-0.6f, 0.0f, 0.0f});
    MeshRenderer& variant = AddPost("Tinted");
    variant.GetTransform().SetPosition({0.6f, 0.0f, 0.0f});

    struct Case {
        const char* what;
        glm::vec4 input;
        float alpha;
        bool green;  // drawn with the variant: the input's colour, else the material's red
        bool raised; // moved up by the input's w
    };
    const Case cases[] = {
        {"an opaque mesh", {0.0f, 1.0f, 0.0f, 0.0f}, 1.0f, true, false},
        {"the vertex part moves it", {0.0f, 1.0f, 0.0f, 0.5f}, 1.0f, true, true},
        {"a transparent mesh", {0.0f, 1.0f, 0.0f, 0.0f}, 0.5f, true, false},
        {"a zero input still runs the variant", {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PropertySet block;
        block.SetVector(TintId(), c.input);
        block.SetFloat(ShaderProperty::ToId("_Alpha"), c.alpha);
        variant.SetPropertyBlock(block);
        const PixelImage image = Frame();
        EXPECT_TRUE(Red(image, {-0.6f, 0.0f, 0.0f})) << "the undeclared shader draws plain";
        const glm::u8vec4 middle = At(image, {0.6f, 0.0f, 0.0f});
        const glm::u8vec4 top = At(image, {0.6f, 1.3f, 0.0f});
        if (c.green) {
            EXPECT_GT(middle.g, middle.r + 80) << Str(Rgb(middle));
        } else {
            EXPECT_TRUE(Near(middle, {0.0f, 0.0f, 0.0f}, 10.0f)) << Str(Rgb(middle));
        }
        if (c.alpha < 1.0f) {
            EXPECT_GT(middle.b, 100) << "blended over the sky";
        }
        EXPECT_EQ(!IsBackground(top), c.raised) << Str(Rgb(top));
    }

    // Registered as idle at a zero input, the variant leaves such instances to the plain program.
    MeshVariant idle = Tinting();
    idle.idleAtZeroInput = true;
    EXPECT_EQ(MeshVariants::Register(idle), tinted.variant);
    PropertySet zero;
    zero.SetVector(TintId(), glm::vec4(0.0f));
    variant.SetPropertyBlock(zero);
    EXPECT_TRUE(Red(Frame(), {0.6f, 0.0f, 0.0f}));
}

TEST_F(MeshEffectsDraw, AVariantThatDoesNotCompileIsReportedOnceByNameAndItsMeshesDrawPlain) {
    std::vector<std::string> errors;
    auto previous = Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) {
            errors.emplace_back(message);
        }
    });
    MeshVariant broken;
    broken.name = "Broken";
    broken.fragment = "vec3 MeshVariantColor(vec3 base) { return base * undeclaredShade; }";
    MeshEffectProperties declared;
    declared.variant = MeshVariants::Register(broken);
    MeshEffects::Declare("Unlit", declared);
    AddPost();

    EXPECT_TRUE(Red(Frame(), {0.0f, 0.0f, 0.0f})) << "drawn with the plain program";
    EXPECT_TRUE(Red(Frame(), {0.0f, 0.0f, 0.0f}));
    Log::SetSink(std::move(previous));
    EXPECT_TRUE(renderer->IsReady());
    std::string joined;
    for (const std::string& e : errors) {
        joined += e + "\n";
    }
    EXPECT_NE(joined.find("\"Broken\""), std::string::npos) << joined;
    EXPECT_NE(joined.find("undeclaredShade"), std::string::npos) << "the compiler's log: " << joined;
    const auto failures = std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("did not compile") != std::string::npos;
    });
    EXPECT_EQ(failures, 1) << "once, not every frame: " << joined;
}

TEST_F(MeshEffectsDraw, AVariantNoDrawNeedsYetIsCompiledAfterTheSecondFrameNotTheFirst) {
    // A broken variant shows when it is compiled: it reports itself.
    int reports = 0;
    auto previous = Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error && message.find("\"Unused\"") != std::string_view::npos &&
            message.find("did not compile") != std::string_view::npos) {
            ++reports;
        }
    });
    MeshVariant unused;
    unused.name = "Unused";
    unused.fragment = "vec3 MeshVariantColor(vec3 base) { return base * undeclaredShade; }";
    MeshVariants::Register(unused);
    AddPost(); // drawn plain: no declaration names the variant

    Frame();
    const int afterFirst = reports;
    Frame();
    const int afterSecond = reports;
    Frame();
    Log::SetSink(std::move(previous));
    EXPECT_EQ(afterFirst, 0) << "the first frame waits for no variant";
    EXPECT_EQ(afterSecond, 1) << "warmed after the second frame";
    EXPECT_EQ(reports, 1) << "and only once";
}

} // namespace
