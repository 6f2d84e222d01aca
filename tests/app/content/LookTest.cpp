// The look on the real game: the whole game composed from this checkout's assets, drawn
// offscreen by the GLES 3 renderer, and read back by meaning (which colour is where), not by
// exact pixels.
#include "app/content/Look.h"
#include "app/Bot.h"
#include "app/Game.h"
#include "app/content/Palette.h"
#include "app/content/UiArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/render/gles3/PixelImage.h"
#include "game/controllers/ArmController.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/GrassFieldController.h"
#include "game/farm_land/Trees.h"
#include "tests/app/DrawnGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>

using namespace harvest;

namespace {

std::string OutputPath(const std::string& name) {
    const char* root = std::getenv("HARVEST_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(root && *root ? root : "/tmp") / "look";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Whether a lit pixel shows `color`: the same hue and saturation, whatever the light's strength
// (lighting scales the channels, so their shares of the sum stay).
bool SameChroma(glm::u8vec4 pixel, glm::vec4 color, float tolerance = 0.05f) {
    const glm::vec3 p(pixel);
    const glm::vec3 c(color);
    const float ps = p.x + p.y + p.z, cs = c.x + c.y + c.z;
    if (ps < 30.0f || cs <= 0.0f) {
        return false;
    }
    const glm::vec3 d = glm::abs(p / ps - c / cs);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// How many pixels in a square of `radius` round `centre` show `color`.
int CountNear(const engine::gles3::PixelImage& image, glm::ivec2 centre, int radius, glm::vec4 color) {
    int count = 0;
    for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            count += SameChroma(image.AtScreen(x, y), color);
        }
    }
    return count;
}

class LookedGame : public ::testing::Test {
protected:
    void SetUp() override {
        drawn = std::make_unique<app_test::DrawnGame>(level);
        ASSERT_TRUE(drawn->Ok());
        game = &drawn->Get();
        renderer = &drawn->Renderer();
        Draw(true);
    }
    void TearDown() override { drawn.reset(); }

    // Attaches or detaches the renderer: waits that need no picture run faster without it.
    void Draw(bool on) { drawn->Draw(on); }
    void Run(double seconds) {
        for (int frames = static_cast<int>(seconds * 60.0); frames > 0; --frames) {
            game->Tick(1.0 / 60.0);
        }
    }
    glm::ivec2 OnScreen(glm::vec3 world) const {
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    std::vector<Pelloria::FarmLand::Trees*> Trees() const {
        return engine::World::Current()->FindObjectsOfType<Pelloria::FarmLand::Trees>();
    }

    int level = 0; // the level's index the game opens on (DrawnGame)
    std::unique_ptr<app_test::DrawnGame> drawn;
    Game* game = nullptr;
    engine::gles3::Gles3Renderer* renderer = nullptr;
};

TEST_F(LookedGame, EveryMeshTheTemplatesAndTheSceneNameIsRegistered) {
    Run(0.1);
    // A built copy of every template, dressed like the scene, besides the scene itself.
    for (const std::string& name : engine::Templates::Names()) {
        ASSERT_NE(engine::Templates::Library(name), nullptr) << name;
    }
    content::ApplyLook(*engine::World::Current());
    std::set<std::string> named;
    engine::World& world = *engine::World::Current();
    for (auto* r : world.FindObjectsOfType<engine::MeshRenderer>(true)) {
        named.insert(r->Mesh());
    }
    for (auto* r : world.FindObjectsOfType<engine::SkinnedMeshRenderer>(true)) {
        named.insert(r->Mesh());
    }
    for (auto* r : world.FindObjectsOfType<engine::ParticleSystemRenderer>(true)) {
        if (r->RenderMode == engine::ParticleRenderMode::Mesh) {
            named.insert(r->Mesh);
        }
    }
    // Every tree type's parts, the soil variants and the collectables must be among them.
    for (const char* expected : {"Crown_Money", "Crown_Peach", "Fruit_Eggplant", "Soil_C4", "Soil_Wet_C2_OP2",
                                 "MoneyBundle", "GoldBar", "DiamondRing", "SawBlade", "VacuumNozzle",
                                 "ArmSegment", "GroundTile", "GroundPatch", "ArmBase", "PlayAreaPlane"}) {
        EXPECT_TRUE(named.count(expected)) << expected << " is drawn by nothing";
    }
    for (const std::string& name : named) {
        EXPECT_NE(renderer->Meshes().Find(name), nullptr) << "no mesh \"" << name << "\"";
    }
    for (const std::string& name : content::MeshNames()) {
        EXPECT_NE(renderer->Meshes().Find(name), nullptr) << name << " was refused";
    }
    // The vacuum's skinned nozzle widens through the blend shape its renderer names.
    for (auto* nozzle : world.FindObjectsOfType<engine::SkinnedMeshRenderer>(true)) {
        const auto* mesh = renderer->Meshes().Find(nozzle->Mesh());
        ASSERT_NE(mesh, nullptr);
        for (int i = 0; i < nozzle->BlendShapeCount(); ++i) {
            EXPECT_EQ(
                std::count(mesh->blendShapes.begin(), mesh->blendShapes.end(), nozzle->GetBlendShapeName(i)),
                1)
                << nozzle->Mesh() << " has no shape " << nozzle->GetBlendShapeName(i);
        }
    }
}

TEST_F(LookedGame, TheFieldShowsSoilAndAWateredTreeGrowsInItsCrownColour) {
    Run(0.5);
    const std::vector<Pelloria::FarmLand::Trees*> trees = Trees();
    ASSERT_FALSE(trees.empty());
    Pelloria::FarmLand::Trees* tree = trees.front();
    // The one nearest the camera shows best: an apple tree of the front row, the middlemost.
    // (A money tree's pale crown is lit past its material colour on its upper faces.)
    auto rank = [](const Pelloria::FarmLand::Trees* t) {
        const glm::vec3 p = t->GetTransform().Position();
        return std::tuple(p.z, t->m_TreeType != Pelloria::FarmLand::TreeType::Apple, std::fabs(p.x));
    };
    for (Pelloria::FarmLand::Trees* t : trees) {
        if (rank(t) < rank(tree)) {
            tree = t;
        }
    }
    const glm::vec3 cell = tree->GetTransform().Position();
    game->Tick(1.0 / 60.0);
    engine::gles3::PixelImage before = renderer->ReadPixels();
    ASSERT_FALSE(before.Empty());
    renderer->SaveScreenshot(OutputPath("screenshot-field.png"));
    const glm::ivec2 soilAt = OnScreen(cell + glm::vec3(0.0f, 0.05f, 0.0f));
    EXPECT_GT(CountNear(before, soilAt, 3, content::Palette::DRY_SOIL), 20)
        << "no soil at " << soilAt.x << ", " << soilAt.y;

    // Water every tree fully through the field's own watering, then wait out the growth.
    for (Pelloria::FarmLand::Trees* t : trees) {
        t->FillUpWater(t->MaxRange());
    }
    Draw(false);
    Run(7.0);
    Draw(true);
    game->Tick(1.0 / 60.0);
    engine::gles3::PixelImage after = renderer->ReadPixels();
    renderer->SaveScreenshot(OutputPath("screenshot-grown.png"));
    ASSERT_EQ(tree->CurrentTreeState(), Pelloria::FarmLand::TreeState::FullyGrown);

    engine::MeshRenderer* crown = nullptr;
    for (auto* r : tree->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        crown = r->GetGameObject().Name() == "Crown" ? r : crown;
    }
    ASSERT_NE(crown, nullptr);
    const glm::vec4 crownColor = crown->SharedMaterial()->Color();
    const glm::ivec2 crownAt = OnScreen(crown->GetTransform().Position());
    EXPECT_GT(CountNear(after, crownAt, 3, crownColor), 20)
        << "no crown at " << crownAt.x << ", " << crownAt.y;
    EXPECT_LT(CountNear(before, crownAt, 3, crownColor), 5) << "the crown showed before the tree grew";
    // Around the watered tree the soil is wet now.
    EXPECT_GT(CountNear(after, soilAt + glm::ivec2(0, -8), 6, content::Palette::WET_SOIL), 10);
}

// Level 16 grows every tree type (the saw on every cycle); each must read apart from the others by
// its fruit or crown.
class MixedField : public LookedGame {
protected:
    void SetUp() override {
        level = 15;
        LookedGame::SetUp();
    }
};

TEST_F(MixedField, EveryTreeTypeShowsItsOwnColoursAndTheArmComesOutInItsToolsColour) {
    Run(0.5);
    for (Pelloria::FarmLand::Trees* t : Trees()) {
        t->FillUpWater(t->MaxRange());
    }
    Draw(false);
    Run(7.0);
    Draw(true);
    game->Tick(1.0 / 60.0);
    const engine::gles3::PixelImage image = renderer->ReadPixels();
    renderer->SaveScreenshot(OutputPath("screenshot-orchard.png"));

    using Pelloria::FarmLand::TreeType;
    struct Look {
        TreeType type;
        glm::vec4 color; // the fruit's, or the crown's where the tree has no fruit
    };
    const Look looks[] = {
        {TreeType::Apple, content::Palette::APPLE},      {TreeType::Eggplant, content::Palette::EGGPLANT},
        {TreeType::Tomato, content::Palette::TOMATO},    {TreeType::Peach, content::Palette::PEACH},
        {TreeType::Money, content::Palette::MONEY_LEAF}, {TreeType::Diamond, glm::vec4(0.0f)}};
    for (const Look& look : looks) {
        int seen = 0, trees = 0;
        for (Pelloria::FarmLand::Trees* t : Trees()) {
            if (t->m_TreeType != look.type) {
                continue;
            }
            ++trees;
            glm::vec4 color = look.color;
            glm::vec3 at = t->GetTransform().Position() + glm::vec3(0.0f, 1.3f, 0.0f);
            for (auto* r : t->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
                if (r->GetGameObject().Name() == "Crown") {
                    at = r->GetTransform().Position();
                    color = look.type == TreeType::Diamond ? r->SharedMaterial()->Color() : color;
                }
            }
            const glm::ivec2 p = OnScreen(at);
            if (p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height) {
                seen += CountNear(image, p, 24, color) > 0;
            }
        }
        ASSERT_GT(trees, 0) << static_cast<int>(look.type);
        EXPECT_GT(seen, trees / 2) << "tree type " << static_cast<int>(look.type) << " shows its colour on "
                                   << seen << " of " << trees << " trees";
    }

    // Play a while: the bot takes the first-play hint and steers the water pipe over the field.
    Bot bot(game->Finger(), 1);
    Draw(false);
    for (int frame = 0; frame < 600; ++frame) {
        bot.Step();
        game->Tick(1.0 / 60.0);
    }
    Draw(true);
    bot.Step();
    game->Tick(1.0 / 60.0);
    renderer->SaveScreenshot(OutputPath("screenshot-play.png"));
    auto* arm = Pelloria::Controllers::ArmController::Instance.Get();
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->Tip(), nullptr);
    using Pelloria::Controllers::ArmType;
    const ArmType tool = arm->ActiveArm();
    const glm::vec4 toolColor = tool == ArmType::SawBlade     ? content::Palette::ARM_BODY
                                : tool == ArmType::VacuumPipe ? content::Palette::VACUUM_HOSE
                                                              : content::Palette::WATER_HOSE;
    const glm::ivec2 tip = OnScreen(arm->Tip()->Position());
    EXPECT_GT(CountNear(renderer->ReadPixels(), tip, 14, toolColor), 10)
        << "no arm in the colour of tool " << static_cast<int>(tool) << " near the tip at " << tip.x << ", "
        << tip.y;
}

// Level 12 is the grass level: its field is a carpet of tufts the saw mows.
class GrassField : public LookedGame {
protected:
    void SetUp() override {
        level = 11;
        LookedGame::SetUp();
    }
};

TEST_F(GrassField, TheGrassCarpetShowsAsTuftsOverTheField) {
    Run(0.5);
    auto grass = engine::World::Current()->FindObjectsOfType<Pelloria::Controllers::GrassFieldController>();
    ASSERT_EQ(grass.size(), 1u);
    game->Tick(1.0 / 60.0);
    const engine::gles3::PixelImage image = renderer->ReadPixels();
    renderer->SaveScreenshot(OutputPath("screenshot-grass.png"));
    const glm::ivec2 at = OnScreen(grass.front()->GetTransform().Position());
    const int withCarpet = CountNear(image, at, 20, content::Palette::GRASS_BLADE);
    // The same view with the carpet hidden: the turf under it must read differently.
    auto* carpet = grass.front()->GetGameObject().GetComponent<engine::ParticleSystemRenderer>();
    ASSERT_NE(carpet, nullptr);
    carpet->SetEnabled(false);
    game->Tick(1.0 / 60.0);
    const int without = CountNear(renderer->ReadPixels(), at, 20, content::Palette::GRASS_BLADE);
    EXPECT_GT(withCarpet, 400) << "no grass round " << at.x << ", " << at.y;
    EXPECT_LT(without * 4, withCarpet) << "the bare turf already reads as grass blades";
}

} // namespace
