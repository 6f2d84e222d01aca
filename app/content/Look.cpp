#include "app/content/Look.h"

// Sections: registering the meshes | the renderer | dressing the world

#include "app/Game.h"
#include "app/content/ArmMeshes.h"
#include "app/content/CollectableMeshes.h"
#include "app/content/FieldMeshes.h"
#include "app/content/Palette.h"
#include "app/content/SoilMeshes.h"
#include "app/content/TreeMeshes.h"
#include "app/content/UiArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshEffects.h"
#include "engine/render/MeshVariants.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/PlanesController.h"
#include "game/economy/BriefCase.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/GrassFieldController.h"
#include "game/farm_land/Plant.h"
#include "game/farm_land/Trees.h"

#include <map>
#include <memory>
#include <string_view>

namespace harvest::content {

using Pelloria::FarmLand::TreeType;

// ---------------------------------------------------------------------------- registering the meshes

namespace {

// Records every name registered, so the list of names cannot drift from what is built.
class NameRecorder {
public:
    // The registry may be null, and then Add only collects names.
    explicit NameRecorder(engine::gles3::MeshRegistry* registry) : _registry(registry) {}
    void Add(const std::string& name, const engine::gles3::MeshData& data) {
        names.push_back(name);
        if (_registry) {
            _registry->Register(name, data);
        }
    }
    std::vector<std::string> names;

private:
    engine::gles3::MeshRegistry* _registry;
};

void RegisterAll(NameRecorder& out) {
    for (const SoilVariant& v : DrySoilVariants()) {
        out.Add(std::string(v.name), BuildSoilMesh(v.picture, DRY_SOIL_SHAPE));
    }
    for (const SoilVariant& v : WetSoilVariants()) {
        out.Add(std::string(v.name), BuildSoilMesh(v.picture, WET_SOIL_SHAPE));
    }
    for (TreeType type : {TreeType::Money, TreeType::Apple, TreeType::Diamond, TreeType::Eggplant,
                          TreeType::Tomato, TreeType::Peach}) {
        out.Add(TrunkMeshName(type), BuildTrunk(type));
        out.Add(CrownMeshName(type), BuildCrown(type));
        out.Add(FruitMeshName(type), BuildFruit(type));
    }
    out.Add("MoneyNotes", BuildMoneyNotes());
    out.Add("GroundTile", BuildGroundTile());
    out.Add("GroundPatch", BuildGroundPatch());
    out.Add("PlayAreaPlane", BuildPlayAreaPlane());
    out.Add("Bush", BuildBush(0));
    out.Add("Shrub", BuildBush(1));
    out.Add("GrassTuft", BuildGrassTuft());
    out.Add("ArmBase", BuildArmBase());
    out.Add("MoneyBundle", BuildMoneyBundle());
    out.Add("BriefCaseShell", BuildBriefCaseShell());
    out.Add("BriefCaseTrim", BuildBriefCaseTrim());
    out.Add("GoldBar", BuildGoldBar());
    out.Add("DiamondRing", BuildDiamondRing());
    out.Add("ArmSegment", BuildArmSegment());
    out.Add("Hose", BuildHose());
    out.Add("SawBlade", BuildSawBlade());
    out.Add("SprinklerHead", BuildSprinklerHead());
    out.Add("VacuumNozzle", BuildVacuumNozzle());
}

} // namespace

void RegisterMeshes(engine::gles3::MeshRegistry& registry) {
    NameRecorder recorder(&registry);
    RegisterAll(recorder);
}

// Runs the whole build with a null registry and throws the geometry away, so a call costs as much
// building as RegisterMeshes.
std::vector<std::string> MeshNames() {
    NameRecorder recorder(nullptr);
    RegisterAll(recorder);
    return recorder.names;
}

// ---------------------------------------------------------------------------- the renderer

namespace {

// The water's flow: lighter bands, four to a uv unit, scroll over the water's uvs at its input's
// x and y (uv units a second), fading in with the speed; none at 0.
constexpr const char* FLOW_BANDS_VERTEX = R"(out vec2 vFlowUv;
out float vFlowShade;
void MeshVariantVertex(inout vec3 position) {
    vFlowUv = aUv - iVariantInput.xy * uTime;
    vFlowShade = clamp(length(iVariantInput.xy) * 4.0, 0.0, 1.0);
}
)";
constexpr const char* FLOW_BANDS_FRAGMENT = R"(in vec2 vFlowUv;
in float vFlowShade;
vec3 MeshVariantColor(vec3 base) {
    float band = 0.5 + 0.5 * sin(6.2831853 * 4.0 * (vFlowUv.x + vFlowUv.y));
    return mix(base, min(base * 1.35 + 0.08, vec3(1.0)), vFlowShade * band);
}
)";

// What the game's shader properties do to its meshes. Every shader: a tree's parts swell out of
// the ground as "_Growth" runs while "_GrowthEnabled" is on, and plants and grass lean away from
// "_EffectorPosition" by "_EffectStrength". The hoses ripple by "_Displacement" (0.3 mesh units
// per unit of its length); the water inside them ripples too, and is drawn with the flow bands,
// scrolling at "_WaterFlowSpeed" (the plain program while it stands still).
void DeclareMeshEffects() {
    using engine::ShaderProperty;
    engine::MeshEffectProperties plants;
    plants.swellOn = ShaderProperty::ToId("_GrowthEnabled");
    plants.swell = ShaderProperty::ToId("_Growth");
    plants.leanFrom = ShaderProperty::ToId("_EffectorPosition");
    plants.leanStrength = ShaderProperty::ToId("_EffectStrength");
    engine::MeshEffects::DeclareDefault(plants);

    engine::MeshEffectProperties hose;
    hose.ripple = ShaderProperty::ToId("_Displacement");
    hose.rippleScale = 0.3f;
    engine::MeshEffects::Declare(HOSE_SHADER, hose);
    engine::MeshEffectProperties water = hose;
    engine::MeshVariant flow;
    flow.name = FLOW_BANDS_VARIANT;
    flow.vertex = FLOW_BANDS_VERTEX;
    flow.fragment = FLOW_BANDS_FRAGMENT;
    flow.idleAtZeroInput = true;
    water.variant = engine::MeshVariants::Register(flow);
    water.variantInput = ShaderProperty::ToId("_WaterFlowSpeed");
    engine::MeshEffects::Declare(WATER_SHADER, water);
}

// The scene transition's cover: a hole of "_Radius" (1 open, 0 closed) times half of "_RadiusMax"
// (the screen's diagonal).
void DeclareImageEffects() {
    engine::ImageEffects::DeclareHoleMask(TRANSITION_SHADER, {engine::ShaderProperty::ToId("_Radius"),
                                                              engine::ShaderProperty::ToId("_RadiusMax")});
}

} // namespace

void ConfigureRenderer(engine::gles3::Gles3Renderer& renderer) {
    renderer.ClearColor = Palette::SKY;
    renderer.AmbientColor = glm::vec3(0.42f, 0.44f, 0.5f); // a cool sky fill, so shade is never grey
    DeclareMeshEffects();
    DeclareImageEffects();
}

// ---------------------------------------------------------------------------- dressing the world
// The materials by name, the trees, the collectables, the plants and grass, the bare objects.

namespace {

constexpr float SUN_INTENSITY = 0.72f;
// Doubles as the mark that a base exists: DressBareObjects searches the world for this name before
// it creates one.
constexpr const char* ARM_BASE_NAME = "ArmBaseLook";

// The palette colour of the shared materials the templates create white, by material name.
const std::map<std::string, glm::vec4, std::less<>>& MaterialColors() {
    static const std::map<std::string, glm::vec4, std::less<>> colors = {
        {"Soil", Palette::DRY_SOIL},          {"WetSoil", Palette::WET_SOIL},
        {"Ground", Palette::GRASS},           {"Trunk", Palette::TRUNK},
        {"ArmSawBlade", Palette::ARM_BODY},   {"SawBlade", Palette::STEEL},
        {"WaterPipe", Palette::WATER_HOSE},   {"WaterFlow", Palette::WATER},
        {"VacuumPipe", Palette::VACUUM_HOSE}, {"VacuumNozzle", Palette::NOZZLE},
        {"ArmParticles", Palette::SPRAY},
    };
    return colors;
}

glm::vec4 FruitColor(TreeType type) {
    switch (type) {
    case TreeType::Apple:
        return Palette::APPLE;
    case TreeType::Eggplant:
        return Palette::EGGPLANT;
    case TreeType::Tomato:
        return Palette::TOMATO;
    case TreeType::Peach:
        return Palette::PEACH;
    case TreeType::Diamond:
        return Palette::DIAMOND;
    default:
        return Palette::MONEY_LEAF;
    }
}

// Materials made here, shared by every object they dress, for the life of the program.
struct LookMaterials {
    std::shared_ptr<engine::Material> mound = Colored("Mound", Palette::MOUND);
    std::shared_ptr<engine::Material> meadow = Colored("Meadow", Palette::MEADOW);
    std::shared_ptr<engine::Material> bush = Colored("Bush", Palette::BUSH);
    std::shared_ptr<engine::Material> grass = Colored("GrassBlade", Palette::GRASS_BLADE);
    std::shared_ptr<engine::Material> base = Colored("ArmBase", Palette::BASE);
    std::shared_ptr<engine::Material> bundle = Colored("BriefCaseBundle", Palette::MONEY_LEAF);
    std::shared_ptr<engine::Material> notes = Colored("MoneyNotes", Palette::MONEY_LEAF);
    std::shared_ptr<engine::Material> caseLeather = Colored("BriefCaseLeather", Palette::CASE_LEATHER);
    std::shared_ptr<engine::Material> caseTrim = Colored("BriefCaseTrim", Palette::CASE_TRIM);

    static std::shared_ptr<engine::Material> Colored(const char* name, glm::vec4 color) {
        auto material = engine::Material::Create(name);
        material->SetColor(color);
        return material;
    }
};

LookMaterials& Materials() {
    static LookMaterials materials;
    return materials;
}

// Starts at the object itself and climbs parent by parent, so the nearest Trees component wins.
// Null means the object belongs to no tree.
const Pelloria::FarmLand::Trees* TreeAbove(const engine::Transform& transform) {
    for (const engine::Transform* t = &transform; t; t = t->Parent()) {
        if (const auto* trees = t->GetGameObject().GetComponent<Pelloria::FarmLand::Trees>()) {
            return trees;
        }
    }
    return nullptr;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The money tree's notes: a renderer of their own under the crown, so they grow with it.
void AddNotes(engine::GameObject& crown) {
    // A child named Notes from an earlier run ends the work here; without this check each
    // ApplyLook would add another renderer to the same crown.
    for (const engine::Transform* child : crown.GetTransform().Children()) {
        if (child->GetGameObject().Name() == "Notes") {
            return;
        }
    }
    engine::GameObject& notes = engine::GameObject::Create("Notes", &crown.GetTransform());
    notes.AddComponent<engine::MeshRenderer>("MoneyNotes").SetSharedMaterial(Materials().notes);
}

// The object's name decides what is changed and the tree's type picks the mesh. Objects with other
// names stay as they are, and a mound gets a new material but keeps its mesh.
void DressTreePart(engine::MeshRenderer& renderer, const Pelloria::FarmLand::Trees& tree) {
    const std::string& name = renderer.GetGameObject().Name();
    const TreeType type = tree.m_TreeType;
    if (name == "Trunk") {
        renderer.SetMesh(TrunkMeshName(type));
    } else if (name == "Crown") {
        renderer.SetMesh(CrownMeshName(type));
        if (type == TreeType::Money) {
            AddNotes(renderer.GetGameObject());
        }
    } else if (StartsWith(name, "Fruit (")) {
        renderer.SetMesh(FruitMeshName(type));
        // The colour goes on the shared material, so it shows on every renderer that holds it, not
        // on this fruit alone.
        if (const auto& material = renderer.SharedMaterial()) {
            material->SetColor(FruitColor(type));
        }
    } else if (name == "Mound") {
        renderer.SetSharedMaterial(Materials().mound);
    }
}

// A renderer without a material is skipped, and a material whose name is not in the table keeps
// its colour.
void DressMaterial(const engine::Renderer& renderer) {
    if (const auto& material = renderer.SharedMaterial()) {
        const auto color = MaterialColors().find(material->Name());
        if (color != MaterialColors().end()) {
            material->SetColor(color->second);
        }
    }
}

// The mesh name is a cheap filter before the climb through the parents. Plain names such as Cube
// may occur anywhere, so TreeAbove has the last word: a cube outside a tree is not touched. Mound
// gets in by its object name, whatever mesh it has.
void DressRenderer(engine::MeshRenderer& renderer) {
    engine::GameObject& object = renderer.GetGameObject();
    if (renderer.Mesh() == "Trunk" || renderer.Mesh() == "Cube" || renderer.Mesh() == "Sphere" ||
        StartsWith(renderer.Mesh(), "Trunk_") || StartsWith(renderer.Mesh(), "Crown_") ||
        StartsWith(renderer.Mesh(), "Fruit_") || object.Name() == "Mound") {
        if (const auto* tree = TreeAbove(object.GetTransform())) {
            DressTreePart(renderer, *tree);
        }
    }
}

// Collectables fly with a short tapering streak of their own colour.
void DressTrail(engine::TrailRenderer& trail) {
    trail.PointLifetime = 0.3f;
    trail.StartWidth = 0.14f;
    trail.EndWidth = 0.0f;
    trail.MinVertexDistance = 0.05f;
}

// The index counts plants, not renderers, so all renderers on one plant get the same mesh. Plants
// 0 and 1 become bushes and 2 a shrub, then 3 and 4 bushes and 5 a shrub, in the order the world
// returns them.
void DressPlants(engine::World& world) {
    int index = 0;
    for (Plant* plant : world.FindObjectsOfType<Plant>(true)) {
        for (auto* renderer : plant->GetGameObject().GetComponents<engine::MeshRenderer>()) {
            renderer->SetMesh(index % 3 == 2 ? "Shrub" : "Bush");
            renderer->SetSharedMaterial(Materials().bush);
        }
        ++index;
    }
}

void DressGrass(engine::World& world) {
    for (auto* grass : world.FindObjectsOfType<Pelloria::Controllers::GrassFieldController>(true)) {
        for (auto* renderer : grass->GetGameObject().GetComponents<engine::ParticleSystemRenderer>()) {
            renderer->RenderMode = engine::ParticleRenderMode::Mesh;
            renderer->Mesh = "GrassTuft";
            renderer->SetSharedMaterial(Materials().grass);
        }
    }
}

// The tools' and the trees' particles as what they are: water as translucent droplets that fade,
// the vacuum's air and the chopping dust as soft puffs that swell and fade, sparkles as glows.
void DressParticles(engine::World& world) {
    struct ParticleLook {
        std::string_view name;
        const char* sprite;
        float sizeScale;
        float grow;
        glm::vec4 tint;
        float gravity; // water falls; a share of the world's gravity
    };
    static const ParticleLook looks[] = {
        {"Spray", sprites::DROPLET, 0.30f, 0.0f, {0.72f, 0.92f, 1.0f, 0.75f}, 0.9f},
        {"InnerJet", sprites::DROPLET, 0.24f, 0.0f, {0.78f, 0.95f, 1.0f, 0.85f}, 0.6f},
        {"Droplets", sprites::DROPLET, 0.18f, 0.0f, {0.55f, 0.82f, 1.0f, 0.8f}, 1.0f},
        {"Air", sprites::PUFF, 0.45f, 0.8f, {1.0f, 1.0f, 1.0f, 0.28f}, 0.0f},
        {"Dust", sprites::PUFF, 0.40f, 1.0f, {0.86f, 0.78f, 0.62f, 0.45f}, 0.0f},
        {"CuttingParticles", sprites::PUFF, 0.65f, 1.2f, {0.96f, 0.92f, 0.84f, 0.75f}, 0.0f},
        {"Sparkles", sprites::GLOW, 0.5f, 0.0f, {1.0f, 0.96f, 0.7f, 0.9f}, 0.0f},
    };
    static const int colorId = engine::ShaderProperty::ToId("_Color");
    for (auto* renderer : world.FindObjectsOfType<engine::ParticleSystemRenderer>(true)) {
        const std::string& name = renderer->GetGameObject().Name();
        for (const ParticleLook& look : looks) {
            if (name == look.name) {
                renderer->Sprite = look.sprite;
                renderer->SizeScale = look.sizeScale;
                renderer->GrowOverLife = look.grow;
                renderer->FadeOut = true;
                engine::PropertySet block = renderer->Overrides();
                block.SetVector(colorId, look.tint);
                renderer->SetPropertyBlock(block);
                if (look.gravity > 0.0f) {
                    // Only where these particles fly: nothing in play reads their places.
                    if (auto* system = renderer->GetGameObject().GetComponent<engine::ParticleSystem>()) {
                        system->Main.GravityModifier = look.gravity;
                    }
                }
            }
        }
    }
}

void DressBareObjects(engine::World& world) {
    for (auto* planes : world.FindObjectsOfType<Pelloria::Controllers::PlanesController>(true)) {
        for (engine::Transform* plane : planes->GetTransform().Children()) {
            auto* renderer = plane->GetGameObject().GetComponent<engine::MeshRenderer>();
            if (!renderer) {
                renderer = &plane->GetGameObject().AddComponent<engine::MeshRenderer>("PlayAreaPlane");
            }
            renderer->SetSharedMaterial(Materials().meadow);
        }
    }
    // The base is an object of its own beside the arm: every child of the arm is a link of its
    // chain.
    for (auto* arm : world.FindObjectsOfType<Pelloria::Controllers::ArmController>(true)) {
        if (world.Find(ARM_BASE_NAME)) {
            break;
        }
        engine::GameObject& base = engine::GameObject::Create(ARM_BASE_NAME);
        base.GetTransform().SetPosition(arm->GetTransform().Position());
        base.AddComponent<engine::MeshRenderer>("ArmBase").SetSharedMaterial(Materials().base);
    }
    for (auto* briefCase : world.FindObjectsOfType<BriefCase>(true)) {
        // The case the bundles stack in, so the stack reads as money put away, not as stray
        // blocks: a renderer-only child, made once.
        engine::Transform& caseTransform = briefCase->GetTransform();
        bool hasShell = false;
        for (const engine::Transform* child : caseTransform.Children()) {
            hasShell = hasShell || child->GetGameObject().Name() == "CaseShell";
        }
        if (!hasShell) {
            engine::GameObject& shell = engine::GameObject::Create("CaseShell", &caseTransform);
            shell.GetTransform().SetLocalPosition({0.0f, -0.08f, 0.0f});
            shell.GetTransform().SetLocalScale(glm::vec3(0.5f));
            shell.AddComponent<engine::MeshRenderer>("BriefCaseShell")
                .SetSharedMaterial(Materials().caseLeather);
            engine::GameObject& trim = engine::GameObject::Create("CaseTrim", &shell.GetTransform());
            trim.AddComponent<engine::MeshRenderer>("BriefCaseTrim").SetSharedMaterial(Materials().caseTrim);
        }
        for (const auto& bundle : briefCase->m_Money) {
            if (engine::GameObject* go = bundle.Get()) {
                for (auto* renderer : go->GetComponents<engine::MeshRenderer>()) {
                    renderer->SetMesh("MoneyBundle");
                    renderer->SetSharedMaterial(Materials().bundle);
                }
            }
        }
    }
}

} // namespace

void ApplyLook(engine::World& world) {
    // Every kind of renderer: the vacuum's nozzle is skinned, the tools' particles have their own.
    for (auto* renderer : world.FindObjectsOfType<engine::Renderer>(true)) {
        DressMaterial(*renderer);
    }
    DressParticles(world);
    for (auto* renderer : world.FindObjectsOfType<engine::MeshRenderer>(true)) {
        DressRenderer(*renderer);
    }
    for (auto* trail : world.FindObjectsOfType<engine::TrailRenderer>(true)) {
        if (trail->GetGameObject().GetComponent<::Collectable>()) {
            DressTrail(*trail);
        }
    }
    DressPlants(world);
    DressGrass(world);
    DressBareObjects(world);
    // A softer sun than the engine's default, so bright colours keep their hue on lit faces.
    for (auto* light : world.FindObjectsOfType<engine::Light>(true)) {
        light->Intensity = SUN_INTENSITY;
    }
}

namespace {

// Dresses the scene it belongs to once everything in it has woken: a composition's objects build
// their parts (the field, the arm) in their creation steps, after the composition returns.
class LookDresser final : public engine::Component {
public:
    void Start() override {
        if (engine::World* world = engine::World::Current()) {
            ApplyLook(*world);
        }
    }
};

} // namespace

void InstallLook(Game& game) {
    // The lambda captures nothing, so it can be kept and called after InstallLook has returned. It
    // only creates the dresser; ApplyLook waits for Start.
    game.OnLevelSceneComposed([] { engine::GameObject::Create("LookDresser").AddComponent<LookDresser>(); });
    if (engine::World* world = engine::World::Current()) {
        ApplyLook(*world);
    }
}

} // namespace harvest::content
