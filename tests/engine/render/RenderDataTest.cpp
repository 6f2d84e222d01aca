/*
 * Checks the data behind rendering without looking at a pixel: material values and their
 * overrides, effect declarations, the variant registry, the choice of main camera, viewport
 * conversion and button clicks. Tests about game objects first create a local Engine, while the
 * declaration and registry tests work on static state alone. That static state is not tied to a
 * test's scope, so those tests clear it at both ends. Most checks follow one pattern: read a
 * value, change its source, then read again through the same object to catch a stale answer.
 */
#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshEffects.h"
#include "engine/render/MeshVariants.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace engine;

namespace {

MeshVariant Variant(std::string name, std::string fragment = "") {
    MeshVariant variant;
    variant.name = std::move(name);
    variant.fragment = std::move(fragment);
    return variant;
}

TEST(RenderData, OverridesWinOverTheSharedMaterialForOneRendererOnly) {
    Engine engine;
    const int alpha = ShaderProperty::ToId("_Alpha");
    // Asking twice for one name must give one id, because materials and property blocks are both
    // addressed by it.
    EXPECT_EQ(ShaderProperty::ToId("_Alpha"), alpha);
    EXPECT_EQ(ShaderProperty::NameOf(alpha), "_Alpha");
    auto shared = Material::Create("soil");
    shared->SetFloat(alpha, 0.25f);
    auto& a = CreatePrimitive(PrimitiveType::Cube, "a").GetComponent<MeshRenderer>()->GetGameObject();
    auto& b = CreatePrimitive(PrimitiveType::Cube, "b").GetComponent<MeshRenderer>()->GetGameObject();
    auto* ra = a.GetComponent<MeshRenderer>();
    auto* rb = b.GetComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    // The override is read out, edited and handed back through a local block, so the shared
    // material is never written here and the second renderer still reads 0.25.
    PropertySet block;
    ra->GetPropertyBlock(block);
    block.SetFloat(alpha, 0.9f);
    ra->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(ra->EffectiveFloat(alpha), 0.9f);
    EXPECT_FLOAT_EQ(rb->EffectiveFloat(alpha), 0.25f);

    shared->SetFloat(alpha, 0.5f); // a shared change reaches every user without an override
    EXPECT_FLOAT_EQ(rb->EffectiveFloat(alpha), 0.5f);
    // Without its override the renderer reads the material's present 0.5, not the 0.25 that held
    // when the override was set.
    ra->ClearPropertyBlock();
    EXPECT_FLOAT_EQ(ra->EffectiveFloat(alpha), 0.5f);
    EXPECT_EQ(shared->Color(), glm::vec4(1.0f));
}

// The main camera is read from the cameras' own list: it must follow every switch-off, every
// deactivation and every destruction, whichever list entry moves to fill the gap.
TEST(RenderData, AMaterialReadsItsShadersEffectDeclarationAndFollowsALaterOne) {
    MeshEffects::Clear();
    auto plain = Material::Create("plain", "Plain");
    auto water = Material::Create("water", "Water");
    EXPECT_EQ(water->Effects().variantInput, 0) << "nothing declared: every effect off";

    MeshEffectProperties swaying;
    swaying.leanFrom = ShaderProperty::ToId("_Wind");
    MeshEffects::DeclareDefault(swaying);
    MeshEffectProperties flowing;
    flowing.variantInput = ShaderProperty::ToId("_Flow");
    // This declaration sets the variant input alone. Its lean input stays 0 instead of being
    // filled in from the default, so a declaration replaces the default as a whole.
    MeshEffects::Declare("Water", flowing);
    EXPECT_EQ(plain->Effects().leanFrom, swaying.leanFrom) << "the default";
    EXPECT_EQ(water->Effects().leanFrom, 0) << "a shader's own declaration replaces the default";
    EXPECT_EQ(water->Effects().variantInput, flowing.variantInput);

    flowing.variantInput = ShaderProperty::ToId("_Stream"); // read before: no stale answer after
    MeshEffects::Declare("Water", flowing);
    EXPECT_EQ(water->Effects().variantInput, flowing.variantInput);
    MeshEffects::Clear();
    EXPECT_EQ(plain->Effects().leanFrom, 0);
}

TEST(RenderData, AVariantRegisteredAgainUnderItsNameKeepsItsIdAndTheRegistryMovesOn) {
    MeshVariants::Clear();
    // Taken after the clear and later compared for growth only, so the test does not depend on the
    // number the counter starts from.
    const unsigned before = MeshVariants::Generation();
    const int waves = MeshVariants::Register(Variant("Waves", "vec3 MeshVariantColor(vec3 c) { return c; }"));
    const int glow = MeshVariants::Register(Variant("Glow"));
    EXPECT_NE(waves, 0);
    EXPECT_NE(glow, waves);
    // Same name, different fragment: the id must stay, so that whoever holds it finds the new text
    // under it.
    EXPECT_EQ(MeshVariants::Register(Variant("Waves", "vec3 MeshVariantColor(vec3 c) { return c * 0.5; }")),
              waves);
    ASSERT_NE(MeshVariants::Find(waves), nullptr);
    EXPECT_EQ(MeshVariants::Find(waves)->fragment, "vec3 MeshVariantColor(vec3 c) { return c * 0.5; }");
    EXPECT_EQ(MeshVariants::IdOf("Glow"), glow);
    EXPECT_GT(MeshVariants::Generation(), before) << "a back end must drop what it compiled";
    EXPECT_EQ(MeshVariants::Find(0), nullptr) << "0 is the plain program";
    MeshVariants::Clear();
    EXPECT_EQ(MeshVariants::Find(waves), nullptr);
    // An unknown name gives 0, the id of the plain program, which is why a registered variant may
    // not get 0.
    EXPECT_EQ(MeshVariants::IdOf("Glow"), 0);
}

TEST(RenderData, MainCameraFollowsEnablingActivationAndDestruction) {
    Engine engine;
    auto make = [](const char* name, bool tagged) -> Camera& {
        GameObject& go = GameObject::Create(name);
        if (tagged) {
            go.SetTag("MainCamera");
        }
        return go.AddComponent<Camera>();
    };
    // Created first and without the tag, so picking simply the first camera would fail the next
    // check.
    Camera& untagged = make("overlay", false);
    Camera& first = make("first", true);
    Camera& second = make("second", true);
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Both ways of switching off now apply at once: the first camera is disabled as a component,
    // the second through its object.
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);
    Object::Destroy(&untagged.GetGameObject()); // the list's first entry goes
    Object::Destroy(&first.GetGameObject());
    // Checked with no tick in between, so a destroyed camera must stop being the main one at once.
    // The references to the two destroyed cameras are not used again.
    EXPECT_EQ(Camera::Main(), nullptr);
    second.GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &second);
}

TEST(RenderData, MainCameraViewportRoundTrip) {
    Engine engine;
    // The screen size is set by a static call, not on the engine object, so the test sets another
    // size at its end for whatever runs next.
    Screen::Set(1080, 2400, 440);
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& go = GameObject::Create("cam");
    go.SetTag("MainCamera");
    auto& cam = go.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &cam);
    go.GetTransform().SetPosition({0, 10, -5});
    go.GetTransform().SetEulerAngles({45, 0, 0});

    // A point 7 units along the view axis lands at the centre, (0.5, 0.5), whatever the field of
    // view or aspect, and z is that distance in world units rather than a 0 to 1 depth.
    const glm::vec3 ahead = go.GetTransform().Position() + go.GetTransform().Forward() * 7.0f;
    const glm::vec3 v = cam.WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, 7.0f, 1e-4f);
    const glm::vec3 p{1.5f, 2.0f, 3.0f};
    // The way back needs the distance kept in z, since x and y alone fix a ray and not a point.
    const glm::vec3 back = cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p));
    EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    // Something above the view's centre is in the upper half of the viewport.
    EXPECT_GT(cam.WorldToViewportPoint(ahead + go.GetTransform().Up()).y, 0.5f);
    Screen::Set(1080, 1920, 440);
}

TEST(UIData, ButtonsClickOnlyWhenInteractableAndActive) {
    Engine engine;
    GameObject& go = CreateUIObject("button");
    auto& button = go.AddComponent<Button>();
    int clicks = 0;
    // Declared after the counter, so it goes out of scope first; the handler holds the counter by
    // reference.
    ScopedConnection c = button.OnClick.Subscribe([&] { ++clicks; });
    button.Click();
    button.SetInteractable(false);
    button.Click();
    // Made interactable again so that the third click can be stopped by the inactive object alone.
    // Of three clicks, the first counts.
    button.SetInteractable(true);
    go.SetActive(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(go.GetComponent<RectTransform>(), nullptr);
}

} // namespace
