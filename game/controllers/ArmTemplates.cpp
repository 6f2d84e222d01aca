/*
 * Turns the arm's data file into an ArmSettings value and, from it, into the two templates the arm
 * is built from: a piece and a tool tip. Loading reads and checks the whole document before the
 * caller's settings change. Registering stores two builder functions that hold a copy of the
 * settings and one shared set of materials, and the builders assemble the child objects, colliders
 * and effects when a template is copied. The apply functions write the remaining tuning onto an
 * existing arm, chain solver and tank. Registration has to come before the arm copies a template,
 * since ArmController skips names that are not registered.
 */
#include "game/controllers/ArmTemplates.h"

// Sections: reading the data file | building the piece and heads | loading and registering

#include "game/controllers/ArmController.h"
#include "game/controllers/ArmPieceController.h"
#include "game/controllers/ChainIK.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/VacuumEffectsController.h"
#include "game/controllers/WaterFlowEffectsController.h"
#include "game/controllers/tip/GameLayers.h"
#include "game/controllers/tip/SawBladeController.h"
#include "game/controllers/tip/VacuumController.h"
#include "game/controllers/tip/WaterPipeController.h"

#include "engine/core/Template.h"
#include "engine/data/Document.h"
#include "engine/data/Files.h"
#include "engine/data/Readers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <fmt/format.h>

#include <memory>
#include <string_view>

namespace Pelloria::Controllers {

namespace {

using engine::data::Node;
using engine::data::ReadName;
using engine::data::ReadRange;
using engine::data::ReadVec2;
using engine::data::ReadVec3;
using Pelloria::Constants::GameLayers;

// ---------------------------------------------------------------------------- reading the data file

ToolSounds ReadSounds(const Node& node) {
    // The start and stop sounds are optional: an absent entry becomes an empty name, and the two
    // flags are derived from that. With start "SawOn" and no stop, hasLoopStart is true and
    // hasLoopStop is false.
    ToolSounds sounds;
    sounds.loop = ReadName(node["loop"], "a sound group name");
    sounds.start = node.String("start", "");
    sounds.stop = node.String("stop", "");
    sounds.hasLoopStart = !sounds.start.empty();
    sounds.hasLoopStop = !sounds.stop.empty();
    return sounds;
}

// Goes through every section without stopping at a bad value. Problems collect in the document
// behind the nodes, so one load can report several of them, and ReadDocument decides afterwards
// whether the result may be used.
void Read(Node root, ArmSettings& s) {
    s.pieceTemplate = ReadName(root["templates"]["piece"], "a template name");
    s.tipTemplate = ReadName(root["templates"]["tip"], "a template name");
    // Both names become keys in the same template registry, so piece and tip must differ. The
    // empty check keeps two unnamed templates from also being reported as a clash.
    if (!s.pieceTemplate.empty() && s.pieceTemplate == s.tipTemplate) {
        root["templates"]["tip"].Report(
            fmt::format("expected a name other than the piece's, found \"{}\"", s.tipTemplate));
    }

    const Node arm = root["arm"];
    s.pieceLength = arm["pieceLength"].Float(0.01f, 100.0f);
    s.pieceWidth = arm["pieceWidth"].Float(0.01f, 10.0f);
    // The bounds are the ones InitialGenerateArm clamps to (3 to 20), so an accepted count passes
    // through that clamp unchanged.
    s.authoredPieces = arm["authoredPieces"].Int(ArmController::MIN_ARM_PIECE, ArmController::MAX_ARM_PIECE);

    const Node chain = root["chain"];
    s.iteration = chain["iteration"].Int(1, 10);
    s.retractAngle = ReadVec2(chain["retractAngle"]);
    s.moveInsideDuration = chain["moveInsideDuration"].Float(0.0f, 10.0f);
    s.moveOutsideDuration = chain["moveOutsideDuration"].Float(0.0f, 10.0f);
    s.tipAngleLimit = ReadRange(chain["tipAngleLimit"]);
    s.tipRotateSpeed = chain["tipRotateSpeed"].Float(0.0f, 1000.0f);
    s.stretchedPercentageMin = chain["stretchedPercentageMin"].Float(0.01f, 0.5f);
    s.stretchedPercentageMax = chain["stretchedPercentageMax"].Float(0.0f, 100.0f);
    s.stretchRadiusRange = ReadRange(chain["stretchRadiusRange"]);
    s.stretchBackSpeed = chain["stretchBackSpeed"].Float(0.0f, 1000.0f);

    const Node tank = root["tank"];
    s.waterPipeConsumptionRate = tank["waterPipeRate"].Float(0.0f, 1000.0f);
    s.sawBladeConsumptionRate = tank["sawBladeRate"].Float(0.0f, 1000.0f);
    s.vacuumConsumptionRate = tank["vacuumRate"].Float(0.0f, 1000.0f);

    const Node saw = root["sawBlade"];
    s.maxBladeSize = saw["maxBladeSize"].Float(1.0f, 100.0f);
    // The length is tested only when the three numbers were read, so a malformed axis does not get
    // a second message. An all-zero axis is refused because it gives no direction to turn about;
    // other lengths are accepted and are not normalised here.
    if (engine::data::ReadNumbers(saw["rotationAxis"], "3 numbers [x, y, z]", s.rotationAxis) &&
        glm::length(s.rotationAxis) == 0.0f) {
        saw["rotationAxis"].Report("expected an axis other than [0, 0, 0]");
    }
    // Negative speeds are within the range, so the file can choose the direction of the spin as
    // well as its speed.
    s.rotateSpeed = saw["rotateSpeed"].Float(-100000.0f, 100000.0f);
    s.bladeColliderRadius = saw["colliderRadius"].Float(0.01f, 100.0f);
    s.sawSounds = ReadSounds(saw["sounds"]);

    const Node water = root["waterPipe"];
    s.sprinklerHeadSizeLimit = ReadRange(water["sprinklerHeadSizeLimit"]);
    s.boxColliderPos = ReadVec2(water["boxColliderPos"]);
    s.boxColliderWidthMin = ReadVec3(water["boxColliderWidthMin"]);
    s.boxColliderWidthMax = ReadVec3(water["boxColliderWidthMax"]);
    s.jetStartSpeedMin = ReadVec2(water["jetStartSpeedMin"]);
    s.jetStartSpeedMax = ReadVec2(water["jetStartSpeedMax"]);
    s.jetRateOverTime = ReadVec2(water["jetRateOverTime"]);
    s.waterSounds = ReadSounds(water["sounds"]);

    s.vacuumSounds = ReadSounds(root["vacuum"]["sounds"]);
}

// Fills a fresh ArmSettings and moves it into the caller's only when the document has no errors.
// On failure the caller's settings keep their earlier values and the messages go to the error
// list.
bool ReadDocument(engine::data::Document document, ArmSettings& settings, std::vector<std::string>* errors) {
    ArmSettings read;
    Read(document.Root(), read);
    if (!document.Ok()) {
        document.AppendErrorsTo(errors);
        return false;
    }
    settings = std::move(read);
    return true;
}

// ---------------------------------------------------------------------------- building the piece and heads

// The materials every piece and the tip share, so that the effects show on the whole hose.
struct ArmMaterials {
    std::shared_ptr<engine::Material> sawArm = engine::Material::Create("ArmSawBlade");
    std::shared_ptr<engine::Material> blade = engine::Material::Create("SawBlade");
    // The water hose and the vacuum hose are created with the same second argument but stay two
    // materials, so a flow effect that changes one does not show on the other.
    std::shared_ptr<engine::Material> hose = engine::Material::Create("WaterPipe", "WaterHose");
    std::shared_ptr<engine::Material> water = engine::Material::Create("WaterFlow", "WaterFlow");
    std::shared_ptr<engine::Material> vacuumHose = engine::Material::Create("VacuumPipe", "WaterHose");
    std::shared_ptr<engine::Material> nozzle = engine::Material::Create("VacuumNozzle");
    std::shared_ptr<engine::Material> particles = engine::Material::Create("ArmParticles", "Particles");
};

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.GetTransform());
}

// Adds a child that carries only a mesh, with its own offset and scale, so shaping the look leaves
// the parent's transform alone. The material is set as shared rather than copied per object, which
// lets one change to it reach all the looks that use it.
engine::MeshRenderer& AddLook(engine::GameObject& parent, const char* name, const char* mesh,
                              const std::shared_ptr<engine::Material>& material, glm::vec3 position,
                              glm::vec3 scale) {
    engine::GameObject& look = Child(parent, name);
    look.GetTransform().SetLocalPosition(position);
    look.GetTransform().SetLocalScale(scale);
    auto& renderer = look.AddComponent<engine::MeshRenderer>(mesh);
    renderer.SetSharedMaterial(material);
    return renderer;
}

// A particle system that waits for its effect to start it.
engine::ParticleSystem& AddParticles(engine::GameObject& parent, const char* name, float rate,
                                     const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& go = Child(parent, name);
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    particles.Main.PlayOnAwake = false;
    particles.Main.StartLifetime = engine::ParticleValue::Constant(0.6f);
    // With a lifetime of 0.6 s, a steady rate of 40 per second keeps about 24 particles alive, far
    // below the cap of 256. The cap starts to cut emission at roughly 427 per second.
    particles.Emission.RateOverTime = rate;
    particles.SetMaxParticles(256);
    if (auto* renderer = go.GetComponent<engine::Renderer>()) {
        renderer->SetSharedMaterial(material);
    }
    return particles;
}

template <class Collider> Collider& AddTrigger(engine::GameObject& go) {
    auto& collider = go.AddComponent<Collider>();
    collider.SetIsTrigger(true);
    return collider;
}

void SetSounds(Tip::TipControllerBase& tip, const ToolSounds& sounds) {
    tip.m_HasLoopStart = sounds.hasLoopStart;
    tip.m_StartSFX = sounds.start;
    tip.m_LoopSFX = sounds.loop;
    tip.m_HasLoopStop = sounds.hasLoopStop;
    tip.m_StopSFX = sounds.stop;
}

// One piece: three segments reaching from the piece toward the next one along its forward axis
// (the chain solver turns every node to look at the next).
void BuildPiece(engine::GameObject& root, const ArmSettings& s, const ArmMaterials& m) {
    auto& piece = root.AddComponent<ArmPieceController>();
    const float w = s.pieceWidth;
    // Looks are centred on their own origin, so a segment is moved forward by half its length. For
    // a piece length of 2 the centre lies at 1, and a mesh one unit long then spans 0 to 2, where
    // the next piece begins.
    const glm::vec3 middle{0.0f, 0.0f, s.pieceLength * 0.5f};
    piece.m_SawBladeArm =
        &AddLook(root, "SawBladeArm", "ArmSegment", m.sawArm, middle, {w, w, s.pieceLength}).GetTransform();
    // The renderer is kept because the water is parented to the hose and inherits its scale. A
    // width of 0.5 makes the water 0.4 wide and as long as the hose.
    engine::MeshRenderer& hose = AddLook(root, "WaterPipe", "Hose", m.hose, middle, {w, w, s.pieceLength});
    // The water inside the hose, in the hose's own (scaled) space.
    AddLook(hose.GetGameObject(), "Water", "Hose", m.water, glm::vec3(0.0f), glm::vec3(0.8f, 0.8f, 1.0f));
    piece.m_WaterPipe = &hose.GetTransform();
    piece.m_VacuumPipe =
        &AddLook(root, "VacuumPipe", "Hose", m.vacuumHose, middle, {w * 1.2f, w * 1.2f, s.pieceLength})
             .GetTransform();
}

// The saw head: a horizontal disc in front of the tip, spun about its own z axis.
engine::GameObject& BuildSawHead(engine::GameObject& root, const ArmSettings& s, const ArmMaterials& m) {
    engine::GameObject& head = Child(root, "SawBlade");
    // The layer goes on the head itself because the trigger collider and the tool component sit
    // there too; the blade child is only a look.
    head.SetLayer(GameLayers::FINS);
    auto& saw = head.AddComponent<Tip::SawBladeController>();
    SetSounds(saw, s.sawSounds);
    saw.m_MaxBladeSize = s.maxBladeSize;
    saw.m_RotationAxis = s.rotationAxis;
    saw.m_RotateSpeed = s.rotateSpeed;

    // The flattening and the tilt are applied to the child. On the head they would also affect the
    // cutter's sphere, which is added there.
    engine::MeshRenderer& blade =
        AddLook(head, "Blade", "SawBlade", m.blade, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.05f});
    blade.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f}); // the disc lies flat
    saw.m_Blade = &blade.GetTransform();

    auto& cutter = AddTrigger<engine::SphereCollider>(head);
    cutter.SetRadius(s.bladeColliderRadius);
    saw.m_SphereCollider = &cutter;
    return head;
}

// The sprinkler head: the spray areas hang below it, sized for the smallest tool size until the
// size upgrade is applied.
engine::GameObject& BuildWaterHead(engine::GameObject& root, const ArmSettings& s, const ArmMaterials& m) {
    engine::GameObject& head = Child(root, "WaterPipe");
    head.SetLayer(GameLayers::HUSH_PIPE);
    auto& pipe = head.AddComponent<Tip::WaterPipeController>();
    SetSounds(pipe, s.waterSounds);
    pipe.m_SprinklerHeadSizeLimit = s.sprinklerHeadSizeLimit;
    // The x of the limit is the smallest head size. The tool's size field and the scale of the
    // visible head both start from it, so they agree before an upgrade is applied.
    pipe.m_HushPipeSize = s.sprinklerHeadSizeLimit.x;
    pipe.m_BoxColliderPos = s.boxColliderPos;
    pipe.m_BoxColliderWidthMin = s.boxColliderWidthMin;
    pipe.m_BoxColliderWidthMax = s.boxColliderWidthMax;
    pipe.m_HushPipe = &AddLook(head, "SprinklerHead", "SprinklerHead", m.hose, glm::vec3(0.0f),
                               glm::vec3(s.sprinklerHeadSizeLimit.x))
                           .GetTransform();

    auto& sphere = AddTrigger<engine::SphereCollider>(head);
    sphere.SetRadius(Tip::WaterPipeController::SP_COLLIDER_MIN_RADIUS);
    pipe.m_SphereCollider = &sphere;
    auto& box = AddTrigger<engine::BoxCollider>(head);
    box.SetSize(s.boxColliderWidthMin);
    // The height uses the x of boxColliderPos, paired with the minimum box size set just above;
    // both belong to the smallest tool.
    box.SetCenter({0.0f, s.boxColliderPos.x, 0.0f});
    pipe.m_BoxCollider = &box;

    auto& effects = head.AddComponent<WaterFlowEffectsController>();
    // These are the same material objects BuildPiece puts on the hoses and the water inside them,
    // so a change made by the effect on the tip appears along the whole arm.
    effects.m_WaterFlowMaterial = m.water;
    effects.m_WaterPipeMaterial = m.hose;
    effects.m_StartSpeedMin = s.jetStartSpeedMin;
    effects.m_StartSpeedMax = s.jetStartSpeedMax;
    effects.m_RateOverTime = s.jetRateOverTime;
    effects.m_WaterFlowParticle = &AddParticles(head, "Spray", 40.0f, m.particles);
    auto& jet = AddParticles(head, "InnerJet", s.jetRateOverTime.x, m.particles);
    jet.Main.StartSpeed = engine::ParticleValue::Between(s.jetStartSpeedMin.x, s.jetStartSpeedMax.x);
    effects.m_WaterFlowParticleInner = &jet;
    // The inner jet is referenced twice, as the inner particle and in this list, while the main
    // spray is left out of the list.
    effects.m_DeactivatableParticles = {&jet, &AddParticles(head, "Droplets", 15.0f, m.particles)};
    pipe.m_WaterFlowEffectsController = &effects;
    return head;
}

// The vacuum nozzle: its local y runs along the tip's forward axis, so the suction box reaches
// ahead of the nozzle.
engine::GameObject& BuildVacuumHead(engine::GameObject& root, const ArmSettings& s, const ArmMaterials& m) {
    using Tip::VacuumController;
    engine::GameObject& head = Child(root, "Vacuum");
    head.SetLayer(GameLayers::VACUUM);
    head.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& vacuum = head.AddComponent<VacuumController>();
    SetSounds(vacuum, s.vacuumSounds);

    engine::GameObject& nozzle = Child(head, "Nozzle");
    auto& skin =
        nozzle.AddComponent<engine::SkinnedMeshRenderer>("VacuumNozzle", std::vector<std::string>{"Widen"});
    skin.SetSharedMaterial(m.nozzle);
    vacuum.m_SkinnedMeshRenderer = &skin;

    constexpr float BOX_LENGTH = 5.58f;
    auto& box = AddTrigger<engine::BoxCollider>(head);
    // The box starts at its minimum width. Its centre is half its length ahead, at 2.79, so it
    // covers 0 to 5.58 along the local y axis and begins at the nozzle instead of reaching back
    // over the arm.
    box.SetSize({VacuumController::MIN_X_SIZE, BOX_LENGTH, 2.2f});
    box.SetCenter({0.0f, BOX_LENGTH * 0.5f, 0.0f});
    vacuum.m_BoxCollider = &box;

    auto& effects = head.AddComponent<VacuumEffectsController>();
    // Shared with the vacuum look of every piece, so the flow effect runs along the hose and not
    // just at the nozzle.
    effects.m_VacuumFlowMaterial = m.vacuumHose;
    auto& air = AddParticles(head, "Air", static_cast<float>(VacuumController::PARTICLE_MIN_EMISSION_RATE),
                             m.particles);
    air.Shape.Radius = VacuumController::PARTICLE_MIN_RADIUS;
    air.Shape.Scale = {1.0f, VacuumController::PARTICLE_MAX_Y_SCALE, 1.0f};
    vacuum.m_AirParticle = &air;
    effects.m_DeactivatableParticles = {&air, &AddParticles(head, "Dust", 10.0f, m.particles)};
    vacuum.m_VacuumEffectsController = &effects;
    return head;
}

// The tip carries the same component as a piece, with whole tool heads in place of hose segments.
// It therefore follows tool changes like the pieces do, and UpdateChain collects it along with
// them.
void BuildTip(engine::GameObject& root, const ArmSettings& s, const ArmMaterials& m) {
    auto& tip = root.AddComponent<ArmPieceController>();
    tip.m_SawBladeArm = &BuildSawHead(root, s, m).GetTransform();
    tip.m_WaterPipe = &BuildWaterHead(root, s, m).GetTransform();
    tip.m_VacuumPipe = &BuildVacuumHead(root, s, m).GetTransform();
}

} // namespace

// ---------------------------------------------------------------------------- loading and registering

bool LoadArmSettings(const std::string& root, ArmSettings& settings, std::vector<std::string>* errors) {
    return ReadDocument(engine::data::Document::Load(engine::data::PathUnder(root, ARM_SETTINGS_FILE)),
                        settings, errors);
}

bool ParseArmSettings(const std::string& text, const std::string& fileName, ArmSettings& settings,
                      std::vector<std::string>* errors) {
    return ReadDocument(engine::data::Document::Parse(text, fileName), settings, errors);
}

// Both builders capture the settings by value and share ownership of one material set, so they
// stay valid after the caller's settings are gone, and later edits to those settings do not reach
// the templates. Each call makes a new material set; objects built from an earlier registration
// keep the old one.
void RegisterArmTemplates(const ArmSettings& settings) {
    auto materials = std::make_shared<const ArmMaterials>();
    engine::Templates::Register(settings.pieceTemplate, [settings, materials](engine::GameObject& root) {
        BuildPiece(root, settings, *materials);
    });
    engine::Templates::Register(settings.tipTemplate, [settings, materials](engine::GameObject& root) {
        BuildTip(root, settings, *materials);
    });
}

// Loads and registers in one step. If loading fails, nothing is registered and the optional output
// is left untouched.
bool RegisterArmTemplates(const std::string& assetsRoot, std::vector<std::string>* errors,
                          ArmSettings* loaded) {
    ArmSettings settings;
    if (!LoadArmSettings(assetsRoot, settings, errors)) {
        return false;
    }
    RegisterArmTemplates(settings);
    // Handing the settings over comes last because it moves them out; the builders already hold
    // their own copies by then.
    if (loaded) {
        *loaded = std::move(settings);
    }
    return true;
}

// Use the same settings that were registered. The piece length given to the arm sets the spacing,
// while the templates have the segment length built in: a spacing of 1 with segments of 0.8 would
// leave gaps of 0.2. Pieces that already exist are not moved here, and authoredPieces is not
// applied, so the caller passes it to the generator.
void ApplyArmSettings(const ArmSettings& settings, ArmController& arm, ChainIK& chain) {
    arm.m_ArmPieceTemplate = settings.pieceTemplate;
    arm.m_ArmTipBlade = settings.tipTemplate;
    arm.m_ArmPieceLength = settings.pieceLength;
    chain.m_Iteration = settings.iteration;
    chain.m_RetractAngle = settings.retractAngle;
    chain.m_MoveInsideDuration = settings.moveInsideDuration;
    chain.m_MoveOutsideDuration = settings.moveOutsideDuration;
    chain.m_TipAngleLimit = settings.tipAngleLimit;
    chain.m_TipRotateSpeed = settings.tipRotateSpeed;
    chain.m_StretchedPercentageMin = settings.stretchedPercentageMin;
    chain.m_StretchedPercentageMax = settings.stretchedPercentageMax;
    chain.m_StretchRadiusRange = settings.stretchRadiusRange;
    chain.m_StretchBackSpeed = settings.stretchBackSpeed;
}

// Sets only the three consumption rates, each read within 0 to 1000, so a tool can be made free to
// use but cannot refill the tank through a negative rate.
void ApplyTankSettings(const ArmSettings& settings, EnergyController& tank) {
    tank.m_WaterPipeEnergyConsumptionRate = settings.waterPipeConsumptionRate;
    tank.m_SawBladeEnergyConsumptionRate = settings.sawBladeConsumptionRate;
    tank.m_VacuumEnergyConsumptionRate = settings.vacuumConsumptionRate;
}

} // namespace Pelloria::Controllers
