#include "OffscreenScene.h"

#include "engine/render/MeshEffects.h"
#include "engine/render/Outline.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gles3/PrimitiveMeshes.h"

#include <optional>

using namespace engine;
using namespace engine::gles3;

namespace {

class SceneRender : public gltest::OffscreenScene {
protected:
    MeshRenderer& AddCube(glm::vec4 color, glm::vec3 at = glm::vec3(0.0f), const char* shader = "Standard") {
        GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
        cube.GetTransform().SetPosition(at);
        auto* renderer = cube.GetComponent<MeshRenderer>();
        renderer->SetSharedMaterial(Material::Create("Cube", shader));
        renderer->SharedMaterial()->SetColor(color);
        return *renderer;
    }
    glm::u8vec4 Centre(const PixelImage& image) const { return image.AtScreen(WIDTH / 2, HEIGHT / 2); }
    // A sun travelling along (1, 0, 1), an ambient of 0.2 and a wall facing the camera at z 2:
    // what stands at z 0 throws its shadow 2 units to the right on the wall.
    Light& AddSunAndWall() {
        renderer->AmbientColor = glm::vec3(0.2f);
        Light& sun = AddSun(glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)));
        GameObject& wall = CreatePrimitive(PrimitiveType::Quad);
        wall.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
        wall.GetTransform().SetLocalScale({20.0f, 20.0f, 1.0f});
        return sun;
    }
};

TEST_F(SceneRender, ACubeInFrontOfTheCameraCoversTheMiddleAndNothingElse) {
    AddSun({0.0f, 0.0f, 1.0f}); // straight onto the face the camera sees
    AddCube({1.0f, 0.0f, 0.0f, 1.0f});
    const PixelImage image = Frame();
    ASSERT_EQ(image.width, WIDTH);
    ASSERT_EQ(image.height, HEIGHT);
    EXPECT_TRUE(Near(Centre(image), {1.0f, 0.0f, 0.0f}, 8.0f)) << Str(Rgb(Centre(image)));
    // A unit cube 5 units away under a 60 degree view spans about 1/5.8 of the frame's height.
    const float halfSide = 0.5f / (4.5f * std::tan(glm::radians(30.0f))) * 0.5f * HEIGHT;
    for (glm::ivec2 inside : {glm::ivec2(-1, -1), glm::ivec2(1, 1), glm::ivec2(-1, 1)}) {
        const glm::ivec2 p = glm::ivec2(WIDTH / 2, HEIGHT / 2) + inside * static_cast<int>(halfSide * 0.8f);
        EXPECT_TRUE(Near(image.AtScreen(p.x, p.y), {1.0f, 0.0f, 0.0f}, 8.0f)) << p.x << "," << p.y;
    }
    for (glm::ivec2 outside : {glm::ivec2(0, 2), glm::ivec2(2, 0), glm::ivec2(-2, -2)}) {
        const glm::ivec2 p = glm::ivec2(WIDTH / 2, HEIGHT / 2) + outside * static_cast<int>(halfSide * 1.3f);
        EXPECT_TRUE(IsBackground(image.AtScreen(p.x, p.y))) << p.x << "," << p.y;
    }
    EXPECT_TRUE(IsBackground(image.AtScreen(2, 2)));
    EXPECT_TRUE(IsBackground(image.AtScreen(WIDTH - 3, HEIGHT - 3)));
}

TEST_F(SceneRender, TheFaceTowardsTheLightIsLitAndTheOtherSideGetsAmbientOnly) {
    renderer->AmbientColor = glm::vec3(0.25f);
    Light& sun = AddSun({0.0f, 0.0f, 1.0f});
    AddCube({1.0f, 1.0f, 1.0f, 1.0f});
    struct Case {
        glm::vec3 travel;
        float expected; // brightness of the face the camera sees, 0..1
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, 1.0f},                                     // from behind the camera
        {glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)), 0.25f + 0.7071f}, // at 45 degrees
        {{0.0f, 0.0f, -1.0f}, 0.25f},                                   // from behind the cube
        {{0.0f, -1.0f, 0.001f}, 0.25f},                                 // grazing from above
    };
    for (const Case& c : cases) {
        sun.GetTransform().SetForward(c.travel);
        const glm::u8vec4 p = Centre(Frame());
        EXPECT_NEAR(p.r / 255.0f, std::min(c.expected, 1.0f), 0.03f) << Str(c.travel);
    }
    sun.SetEnabled(false); // no light: ambient only
    EXPECT_NEAR(Centre(Frame()).r / 255.0f, 0.25f, 0.03f);
}

// In every shadow mode, and with the browser's cheaper shadows (a smaller map, Soft drawn as Hard).
TEST_F(SceneRender, ShadowsFallWhereTheLightIsBlockedInEveryShadowMode) {
    Light& sun = AddSunAndWall();
    // A cube between them, whose shadow falls 2 units to the right on the wall.
    AddCube({1, 1, 1, 1}, {-1.0f, 0.0f, 0.0f});
    auto brightness = [&](const PixelImage& image, glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return image.AtScreen(static_cast<int>(p.x), static_cast<int>(p.y)).r / 255.0f;
    };
    const glm::vec3 shaded{1.0f, 0.0f, 2.0f};
    const glm::vec3 open{1.0f, 1.6f, 2.0f};
    const float lit = 0.2f + 0.7071f;
    struct Case {
        LightShadows mode;
        float expectedShaded;
    };
    for (const int size : {1024, 256}) {
        renderer->ShadowMapSize = size;
        renderer->HardShadowsOnly = size < 1024;
        for (const Case& c : {Case{LightShadows::None, lit}, Case{LightShadows::Hard, 0.2f},
                              Case{LightShadows::Soft, 0.2f}}) {
            sun.Shadows = c.mode;
            const PixelImage image = Frame();
            SCOPED_TRACE(testing::Message() << "map " << size << ", mode " << static_cast<int>(c.mode));
            EXPECT_NEAR(brightness(image, shaded), c.expectedShaded, 0.03f);
            EXPECT_NEAR(brightness(image, open), lit, 0.03f) << "no acne on the lit wall";
            EXPECT_NEAR(brightness(image, {-1.0f, 0.0f, -0.5f}), lit, 0.03f) << "nor on the cube's lit face";
        }
    }
}

TEST_F(SceneRender, ASwellingMeshCastsTheShadowOfWhatIsDrawn) {
    AddSunAndWall().Shadows = LightShadows::Hard;
    MeshEffectProperties swelling;
    swelling.swellOn = ShaderProperty::ToId("_SwellOn");
    swelling.swell = ShaderProperty::ToId("_Swell");
    MeshEffects::Declare("Swelling", swelling);
    MeshRenderer& cube = AddCube({1, 1, 1, 1}, {-1.0f, 0.0f, 0.0f}, "Swelling");
    // Inside the whole cube's shadow on the wall, near its top edge.
    const glm::vec3 p = camera->WorldToScreenPoint({1.0f, 0.4f, 2.0f});
    auto shade = [&](float swell) {
        PropertySet overrides;
        overrides.SetFloat(swelling.swellOn, 1.0f);
        overrides.SetFloat(swelling.swell, swell);
        cube.SetPropertyBlock(overrides);
        return Frame().AtScreen(static_cast<int>(p.x), static_cast<int>(p.y)).r / 255.0f;
    };
    const float lit = 0.2f + 0.7071f;
    EXPECT_NEAR(shade(1.0f), 0.2f, 0.03f) << "grown: the whole cube's shadow";
    EXPECT_NEAR(shade(0.0f), lit, 0.03f) << "not yet grown: no shadow";
    EXPECT_NEAR(shade(0.3f), lit, 0.03f) << "a third grown: its shadow is small and misses the point";
    EXPECT_NEAR(shade(0.8f), 0.2f, 0.03f) << "nearly grown: nearly the whole shadow";
    MeshEffects::Clear();
}

TEST_F(SceneRender, MarkedMeshesGetARimWhileTheCamerasOutlineEffectIsOn) {
    MeshRenderer& cube = AddCube({1, 0, 0, 1}, glm::vec3(0.0f), "Unlit");
    auto& outline = cube.GetGameObject().AddComponent<Outline>();
    outline.Color = {1, 1, 0, 1};
    outline.Width = 6.0f;
    ASSERT_TRUE(OutlineEffect::SetOnMainCamera(true));
    // The cube's top edge on screen, and a point 3 pixels above it.
    const int top = static_cast<int>(camera->WorldToScreenPoint({0.0f, 0.5f, -0.5f}).y);
    const glm::ivec2 rim{WIDTH / 2, top + 3};
    struct Case {
        const char* what;
        bool effect;
        bool outlineOn;
        bool rim;
    };
    for (const Case& c : {Case{"on", true, true, true}, Case{"effect off", false, true, false},
                          Case{"outline off", true, false, false}, Case{"both on again", true, true, true}}) {
        OutlineEffect::SetOnMainCamera(c.effect);
        outline.SetEnabled(c.outlineOn);
        const PixelImage image = Frame();
        EXPECT_TRUE(Near(Centre(image), {1, 0, 0})) << c.what << ": the cube is drawn over its rim";
        if (c.rim) {
            EXPECT_TRUE(Near(image.AtScreen(rim.x, rim.y), {1, 1, 0})) << c.what;
        } else {
            EXPECT_TRUE(IsBackground(image.AtScreen(rim.x, rim.y))) << c.what;
        }
        EXPECT_TRUE(IsBackground(image.AtScreen(rim.x, top + 12))) << c.what << ": no wider than its width";
    }
}

TEST_F(SceneRender, PerRendererOverridesWinOverTheMaterialUntilCleared) {
    static const int color = ShaderProperty::ToId("_Color");
    static const int alpha = ShaderProperty::ToId("_Alpha");
    MeshRenderer& cube = AddCube({1.0f, 0.0f, 0.0f, 1.0f}, glm::vec3(0.0f), "Unlit");
    const glm::vec3 red{1, 0, 0};
    const glm::vec3 sky = glm::vec3(renderer->ClearColor);
    struct Case {
        const char* what;
        std::optional<glm::vec4> overrideColor;
        std::optional<float> overrideAlpha;
        std::optional<float> materialAlpha;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"material only", {}, {}, {}, red},
        {"colour override", glm::vec4(0, 1, 0, 1), {}, {}, {0, 1, 0}},
        {"alpha override hides", {}, 0.0f, {}, sky},
        {"alpha override half", {}, 0.5f, {}, 0.5f * red + 0.5f * sky},
        {"material alpha hides", {}, {}, 0.0f, sky},
        {"override shows what the material hides", {}, 1.0f, 0.0f, red},
        {"material alpha back to 1", {}, {}, 1.0f, red},
    };
    for (const Case& c : cases) {
        PropertySet block;
        if (c.overrideColor) {
            block.SetColor(color, *c.overrideColor);
        }
        if (c.overrideAlpha) {
            block.SetFloat(alpha, *c.overrideAlpha);
        }
        cube.SetPropertyBlock(block);
        if (c.materialAlpha) {
            cube.SharedMaterial()->SetFloat(alpha, *c.materialAlpha);
        }
        EXPECT_TRUE(Near(Centre(Frame()), c.expected, 8.0f)) << c.what << ": " << Str(Rgb(Centre(Frame())));
    }
    cube.ClearPropertyBlock();
    EXPECT_TRUE(Near(Centre(Frame()), red, 8.0f));
}

TEST_F(SceneRender, TransparentMeshesBlendFarToNearWhateverTheirOrder) {
    // The near one is made first, so drawing in creation order would put the far one on top.
    AddCube({0.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, -1.0f}, "Unlit");
    AddCube({1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, "Unlit");
    AddCube({0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 3.0f}, "Unlit"); // opaque, behind both
    const glm::vec3 expected =
        0.5f * glm::vec3(0, 0, 1) + 0.25f * glm::vec3(1, 0, 0) + 0.25f * glm::vec3(0, 1, 0);
    EXPECT_TRUE(Near(Centre(Frame()), expected, 8.0f)) << Str(Rgb(Centre(Frame())));
}

TEST_F(SceneRender, RenderersOfOneMeshShareOneInstancedDraw) {
    for (int i = 0; i < 300; ++i) {
        AddCube({0.2f, 0.8f, 0.2f, 1.0f},
                {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 7.0f, 20.0f});
    }
    GameObject& ball = CreatePrimitive(PrimitiveType::Sphere);
    ball.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    Frame();
    // The grid is wider than the view: the cubes outside it are culled, not drawn.
    const int inView = renderer->LastFrame().meshInstances;
    EXPECT_GT(renderer->LastFrame().culledInstances, 0);
    EXPECT_EQ(inView + renderer->LastFrame().culledInstances, 301);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 2);
    ball.SetActive(false);
    Frame();
    EXPECT_EQ(renderer->LastFrame().meshInstances, inView - 1);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
}

TEST_F(SceneRender, MeshesOutsideTheViewAreCulledButTheirShadowsStillFallIntoIt) {
    AddSunAndWall().Shadows = LightShadows::Hard;
    struct Case {
        glm::vec3 at;
        bool drawn;
        bool casts; // into the view
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true, true},    // in the middle
        {{1.9f, 0.0f, 0.0f}, true, true},    // across the right edge
        {{6.0f, 0.0f, 0.0f}, false, false},  // right of the view, shadow thrown further right
        {{0.0f, 0.0f, -8.0f}, false, false}, // behind the camera
        {{-4.0f, -1.0f, 0.0f}, false, true}, // left of the view, shadow thrown onto the wall
    };
    int drawn = 1, casts = 1; // the wall
    for (const Case& c : cases) {
        AddCube({1, 1, 1, 1}, c.at);
        drawn += c.drawn ? 1 : 0;
        casts += c.casts ? 1 : 0;
    }
    const PixelImage image = Frame();
    EXPECT_EQ(renderer->LastFrame().meshInstances, drawn);
    EXPECT_EQ(renderer->LastFrame().culledInstances, static_cast<int>(std::size(cases)) + 1 - drawn);
    EXPECT_EQ(renderer->LastFrame().shadowCasters, casts);
    auto brightness = [&](glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return image.AtScreen(static_cast<int>(p.x), static_cast<int>(p.y)).r / 255.0f;
    };
    // The culled cube's shadow, 2 units to the right of it on the wall; open wall above it.
    EXPECT_NEAR(brightness({-2.0f, -1.0f, 2.0f}), 0.2f, 0.03f);
    EXPECT_NEAR(brightness({-2.0f, 1.2f, 2.0f}), 0.2f + 0.7071f, 0.03f);
}

// Opaque draws skip the inside faces of closed meshes only; whatever can show its back still
// shows it: an open quad seen from behind, a cube placed mirrored, a mesh wound inside out. Lit
// from behind the camera, a near face shows bright and an inside face dark (ambient only).
TEST_F(SceneRender, OnlyClosedOutwardMeshesLoseTheirBackFaces) {
    AddSun({0.0f, 0.0f, 1.0f});
    MeshData open = BuildPrimitive("Cube");
    for (std::size_t t = 0; t < open.indices.size(); t += 3) { // one triangle short, at the back
        if (open.vertices[open.indices[t]].normal.z > 0.5f) {
            open.indices.erase(open.indices.begin() + static_cast<std::ptrdiff_t>(t),
                               open.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
            break;
        }
    }
    MeshData insideOut = BuildPrimitive("Cube");
    for (std::size_t t = 0; t < insideOut.indices.size(); t += 3) {
        std::swap(insideOut.indices[t + 1], insideOut.indices[t + 2]);
    }
    ASSERT_TRUE(renderer->Meshes().Register("OpenCube", open));
    ASSERT_TRUE(renderer->Meshes().Register("InsideOutCube", insideOut));
    const glm::vec3 lit{1, 0, 1};
    const glm::vec3 back = lit * renderer->AmbientColor;
    const struct {
        const char* mesh;
        bool closed;
        glm::vec3 scale;
        glm::vec3 centre;
    } cases[] = {
        {"Cube", true, {1, 1, 1}, lit},      {"Sphere", true, {1, 1, 1}, lit},
        {"Cube", true, {-1, 1, 1}, lit},     {"Quad", false, {1, 1, -1}, back}, // turned away
        {"OpenCube", false, {1, 1, 1}, lit}, {"InsideOutCube", false, {1, 1, 1}, lit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + (c.scale.x < 0 ? ", mirrored" : ""));
        EXPECT_EQ(renderer->Meshes().Find(c.mesh)->closed, c.closed);
        MeshRenderer& shape = AddCube({1, 0, 1, 1});
        shape.SetMesh(c.mesh);
        shape.GetTransform().SetLocalScale(c.scale);
        const glm::u8vec4 centre = Centre(Frame());
        EXPECT_TRUE(Near(centre, c.centre, 8.0f)) << Str(Rgb(centre));
        Object::Destroy(&shape.GetGameObject());
    }
}

TEST_F(SceneRender, ProceduralMeshesDrawByNameAndBadDataIsRefused) {
    MeshData triangle;
    triangle.vertices = {
        {{-1, -1, 0}, {0, 0, -1}, {}}, {{0, 1, 0}, {0, 0, -1}, {}}, {{1, -1, 0}, {0, 0, -1}, {}}};
    triangle.indices = {0, 1, 2};
    ASSERT_TRUE(renderer->Meshes().Register("Wedge", triangle));
    MeshRenderer& shape = AddCube({1, 1, 0, 1}, glm::vec3(0.0f), "Unlit");
    shape.SetMesh("Wedge");
    PixelImage image = Frame();
    EXPECT_TRUE(Near(Centre(image), {1, 1, 0}));
    // The triangle's upper corners are empty, where the cube would have drawn.
    EXPECT_TRUE(IsBackground(image.AtScreen(WIDTH / 2 - 40, HEIGHT / 2 + 40)));

    Log::SetEcho(false);
    MeshData broken = triangle;
    broken.indices = {0, 1, 7};
    EXPECT_FALSE(renderer->Meshes().Register("Wedge", broken));
    EXPECT_TRUE(Near(Centre(Frame()), {1, 1, 0})) << "the old mesh stays";
    shape.SetMesh("NoSuchMesh");
    EXPECT_TRUE(IsBackground(Centre(Frame())));
    Log::SetEcho(true);
}

// Meshes draw by the order their names were first registered, the latest first, not by where
// they lie in memory: of two surfaces in one plane the earlier registered shows (the depth test
// lets the last drawn through), in every run and build. A name registered anew after removal
// counts as the latest; new data under a name keeps its place.
TEST_F(SceneRender, CoplanarMeshesShowByTheOrderTheirNamesWereRegistered) {
    const MeshData quad = BuildPrimitive("Quad");
    // Names registered and removed first leave free memory behind, which the next registrations
    // tend to take in the reverse order: the later a mesh, the lower its address.
    for (const char* name : {"Gone0", "Gone1", "Gone2", "Gone3"}) {
        ASSERT_TRUE(renderer->Meshes().Register(name, quad));
    }
    for (const char* name : {"Gone0", "Gone1", "Gone2", "Gone3"}) {
        ASSERT_TRUE(renderer->Meshes().Remove(name));
    }
    ASSERT_TRUE(renderer->Meshes().Register("Red", quad));
    ASSERT_TRUE(renderer->Meshes().Register("Green", quad));
    AddCube({1, 0, 0, 1}, glm::vec3(0.0f), "Unlit").SetMesh("Red");
    AddCube({0, 1, 0, 1}, glm::vec3(0.0f), "Unlit").SetMesh("Green");
    EXPECT_TRUE(Near(Centre(Frame()), {1, 0, 0})) << "red was registered before green";

    ASSERT_TRUE(renderer->Meshes().Remove("Red"));
    ASSERT_TRUE(renderer->Meshes().Register("Red", quad)); // likely where the old red lay
    EXPECT_TRUE(Near(Centre(Frame()), {0, 1, 0})) << "red, registered again, is now the latest";

    ASSERT_TRUE(renderer->Meshes().Register("Green", quad));
    EXPECT_TRUE(Near(Centre(Frame()), {0, 1, 0})) << "green's new data keeps its place";
}

TEST_F(SceneRender, ParticlesDrawAsCameraFacingQuadsInOneDraw) {
    GameObject& emitter = GameObject::Create("Spray");
    auto& system = emitter.AddComponent<ParticleSystem>();
    system.Main.PlayOnAwake = false;
    system.Main.StartSpeed = ParticleValue::Constant(0.0f);
    system.Main.StartSize = ParticleValue::Constant(1.0f);
    system.Main.StartColor = ParticleColor::Constant({0.0f, 1.0f, 0.0f, 1.0f});
    system.Emission.RateOverTime = 0.0f;
    system.Shape.Enabled = false;
    system.Emit(20);
    const PixelImage image = Frame();
    EXPECT_EQ(renderer->LastFrame().particles, 20);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
    EXPECT_TRUE(Near(Centre(image), {0, 1, 0}, 8.0f)) << Str(Rgb(Centre(image)));
    // The particle's footprint is round: a unit quad's corner stays background.
    const int half = static_cast<int>(0.5f / (5.0f * std::tan(glm::radians(30.0f))) * 0.5f * HEIGHT);
    EXPECT_TRUE(IsBackground(image.AtScreen(WIDTH / 2 + half - 2, HEIGHT / 2 + half - 2)));

    emitter.GetComponent<ParticleSystemRenderer>()->SetEnabled(false);
    EXPECT_TRUE(IsBackground(Centre(Frame())));
    EXPECT_EQ(renderer->LastFrame().drawCalls, 0);
}

TEST_F(SceneRender, ATrailDrawsARibbonThroughItsPoints) {
    GameObject& tip = GameObject::Create("Tip");
    auto& trail = tip.AddComponent<TrailRenderer>();
    trail.Emitting = false;
    trail.StartWidth = trail.EndWidth = 0.4f;
    trail.SetSharedMaterial(Material::Create("Trail", "Unlit"));
    trail.SharedMaterial()->SetColor({1.0f, 0.0f, 1.0f, 1.0f});
    for (float x = -1.0f; x <= 1.01f; x += 0.5f) {
        trail.AddPosition({x, 0.0f, 0.0f});
    }
    const PixelImage image = Frame();
    EXPECT_EQ(renderer->LastFrame().trailSegments, 4);
    EXPECT_TRUE(Near(Centre(image), {1, 0, 1}));
    EXPECT_TRUE(Near(image.AtScreen(WIDTH / 2 + 30, HEIGHT / 2), {1, 0, 1})) << "along the trail";
    EXPECT_TRUE(IsBackground(image.AtScreen(WIDTH / 2, HEIGHT / 2 + 30))) << "across it, beyond its width";
}

TEST_F(SceneRender, TheFrameFollowsTheContextSizeAndTheScreen) {
    context->SetSize(200, 100);
    AddCube({1, 0, 0, 1});
    const PixelImage image = Frame();
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 100);
    EXPECT_FALSE(IsBackground(image.AtScreen(100, 50)));
}

} // namespace
