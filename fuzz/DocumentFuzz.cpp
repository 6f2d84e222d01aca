// The data reader every file of assets/ goes through: any text parses into a document or a
// message, and every read of its nodes gives a value or a recorded fault, never a crash.
#include "fuzz/FuzzTarget.h"

#include "engine/base/Log.h"
#include "engine/data/Document.h"

#include <string>
#include <string_view>

namespace {

using engine::data::Node;

// Reads every node the way the game's readers do: each kind of value, with and without ranges.
void Walk(const Node& node, int depth) {
    if (depth > 64) {
        return;
    }
    (void)node.Int();
    (void)node.Int(-5, 5);
    (void)node.Float(0.0f, 1.0f);
    (void)node.Bool();
    (void)node.String();
    (void)node.OneOf({"Default", "SawMode", "VacuumMode"});
    (void)node.Floats(-1000.0f, 1000.0f);
    (void)node.Ints();
    (void)node.Strings();
    (void)node.Int("rows", 3);
    (void)node.String("name", "none");
    if (node.IsArray()) {
        std::size_t seen = 0;
        for (const Node child : node) {
            Walk(child, depth + 1);
            ++seen;
        }
        FUZZ_EXPECT(seen == node.Size());
        (void)node[node.Size()]; // one past the end is a fault, not a crash
    }
    if (node.IsObject()) {
        for (const std::string& key : node.Keys()) {
            Walk(node[key], depth + 1);
        }
        (void)node["no such member"].Int();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::data::Document document = engine::data::Document::Parse(text, "fuzz.json");
    Walk(document.Root(), 0);
    // A document that failed says why.
    FUZZ_EXPECT(document.Ok() || !document.FirstError().empty());
    return 0;
}
