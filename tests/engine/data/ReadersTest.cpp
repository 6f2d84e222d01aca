/*
 * Feeds short JSON literals to the vector, colour, range and name readers and checks both the
 * values they give back and the error text they leave behind. A test parses a document, takes
 * nodes from its root and passes them to readers; a fault lands in the error list of the document
 * the node came from, so the tests look there after the call. Errors stay in that list, which
 * makes the order of reads and checks matter.
 */
#include "engine/data/Readers.h"

#include "engine/data/Document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::data {
namespace {

struct Bad {
    const char* json; // the member "v"
    std::function<void(Node)> read;
    std::string message; // after "r.json: "
};

// One fault in a shared shape is reported once, at the value's own path, in Node's words.
TEST(ReadersTest, AFaultyShapeIsReportedOnceAtItsPath) {
    const auto vec2 = [](Node v) { ReadVec2(v); };
    const auto vec3 = [](Node v) { ReadVec3(v); };
    const Bad cases[] = {
        {R"({})", vec2, "v: missing (expected 2 numbers [x, y])"},
        {R"({"v": {"x": 1}})", vec2, "v: expected 2 numbers [x, y], found an object"},
        {R"({"v": [60]})", vec2, "v: expected 2 numbers [x, y], found 1 number"},
        {R"({"v": [1, 2]})", vec3, "v: expected 3 numbers [x, y, z], found 2 numbers"},
        // A bad element names the whole value, even where the count is wrong too.
        {R"({"v": [1, "2"]})", vec3, "v: expected 3 numbers [x, y, z]"},
        {R"({"v": [0.5, 0.5, 1.5, 1]})", [](Node v) { ReadColor(v); },
         "v: expected a colour [r, g, b, a] of numbers from 0 to 1"},
        {R"({"v": [45, -45]})", [](Node v) { ReadRange(v); },
         "v: expected [minimum, maximum] with the minimum first, found [45, -45]"},
        {R"({"v": [-1, 5]})", [](Node v) { ReadRange(v, 0.0f, 10.0f); },
         "v: expected [minimum, maximum] from 0 to 10, found [-1, 5]"},
        {R"({"v": [7, 3]})", [](Node v) { ReadRange(v, 0.0f, 10.0f); },
         "v: expected [minimum, maximum] with the minimum first, found [7, 3]"},
        {R"({"v": ""})", [](Node v) { ReadName(v, "a template name"); },
         R"(v: expected a template name, found "")"},
        {R"({"v": 3})", [](Node v) { ReadName(v, "a template name"); },
         "v: expected a template name, found 3"},
        {R"({})", [](Node v) { ReadName(v, "a sound group name"); },
         "v: missing (expected a sound group name)"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.json);
        // Parsed afresh for each row, so the error list starts empty and holds that row's report
        // alone.
        Document document = Document::Parse(bad.json, "r.json");
        // Two rows have no "v" at all: the lookup still gives a node to pass on, and the reader is
        // what reports it missing.
        bad.read(document.Root()["v"]);
        // Comparing the whole list also fails on a second report, not just on wrong words.
        EXPECT_EQ(document.Errors(), std::vector<std::string>{"r.json: " + bad.message});
    }
}

TEST(ReadersTest, GoodValuesReadAsWrittenAndBadOnesLeaveTheTargetAlone) {
    Document document = Document::Parse(
        R"({"at": [1, -2.5, 3], "size": [4, 5], "tint": [0, 0.5, 1, 1], "reach": [2, 2], "name": "Tree/Money",
            "bad": [1, 2, 3]})",
        "g.json");
    const Node root = document.Root();
    EXPECT_EQ(ReadVec3(root["at"]), glm::vec3(1.0f, -2.5f, 3.0f));
    EXPECT_EQ(ReadVec2(root["size"]), glm::vec2(4.0f, 5.0f));
    EXPECT_EQ(ReadColor(root["tint"]), glm::vec4(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(ReadRange(root["reach"], 0.0f, 2.0f), glm::vec2(2.0f)); // both ends are inclusive
    EXPECT_EQ(ReadName(root["name"], "a template name"), "Tree/Money");
    // Has to come before the faulty read below, whose error would stay in the same document.
    EXPECT_TRUE(document.Ok()) << document.FirstError();

    // 9 occurs nowhere in "bad", so even one element copied before the count of 3 is rejected
    // would show.
    glm::vec2 kept(9.0f);
    EXPECT_FALSE(ReadNumbers(root["bad"], "2 numbers [x, y]", kept));
    EXPECT_EQ(kept, glm::vec2(9.0f));
    EXPECT_FALSE(document.Ok());
}

TEST(ReadersTest, NothingMoreIsReportedBelowAFailedParent) {
    Document document = Document::Parse(R"({"arm": 7})", "g.json");
    // "arm" is a number, so the three reads below it cannot succeed. The one report names "arm"
    // itself, not "arm.base" or the others.
    const Node arm = document.Root()["arm"];
    ReadVec3(arm["base"]);
    ReadName(arm["template"], "a template name");
    ReadRange(arm["reach"]);
    EXPECT_EQ(document.Errors(), std::vector<std::string>{"g.json: arm: expected an object, found 7"});
}

} // namespace
} // namespace engine::data
