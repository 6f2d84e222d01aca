// Level files as the game and the authoring tool read them: any text gives a readable level, or
// faults that name the file and a JSON path — never a crash, and never a level without trees
// that passes. The project's field templates are registered once, as at start-up.
#include "fuzz/FuzzTarget.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/data/Document.h"
#include "game/core/LevelFileRules.h"
#include "game/farm_land/FarmLand.h"
#include "game/farm_land/FieldTemplates.h"

#include <cstdlib>
#include <memory>
#include <string>

#ifndef HARVEST_SOURCE_DIR
#define HARVEST_SOURCE_DIR "."
#endif

namespace {
std::unique_ptr<engine::Engine> g_engine; // the world the templates' library copies live in
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    g_engine = std::make_unique<engine::Engine>();
    std::vector<std::string> errors;
    if (!Pelloria::FarmLand::RegisterFieldTemplates(HARVEST_SOURCE_DIR, &errors, nullptr)) {
        FuzzFault("the project's field templates do not load");
    }
    // The templates' copies go before the world they live in (and before the template registry,
    // made by the registration above, whose end follows this handler's).
    std::atexit([] {
        engine::Templates::Clear();
        g_engine.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::data::Document document = engine::data::Document::Parse(text, "level.json");
    const engine::data::Node root = document.Root();
    using namespace Pelloria::Level::LevelFileRules;
    const int trees = CheckBuiltField(root["field"], root["layout"]);
    CheckLevelMembers(root, trees, root["field"]);
    (void)Pelloria::FarmLand::FarmLand::FromData(root["layout"]);
    if (document.Ok()) {
        // Accepted: a level the player can win.
        FUZZ_EXPECT(trees > 0 || root.Has("grass"));
    } else {
        FUZZ_EXPECT(document.FirstError().rfind("level.json", 0) == 0);
    }
    return 0;
}
